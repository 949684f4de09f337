#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The rules of the add-camera form that need no window: when it may be sent, and the
// default name a QR scan puts in, today's local date. The clock can be replaced, so that a
// test fixes the day.
class AddCameraForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Clock = std::function<QDateTime()>;

    explicit AddCameraForm(QObject *parent = nullptr);

    // Both texts as typed, not trimmed: only an empty text is missing.
    Q_INVOKABLE static bool isComplete(const QString &imei, const QString &name);
    // Today by the clock, as "yyyy-MM-dd" in local time.
    Q_INVOKABLE QString defaultName() const;

    // `moment`'s local date as "yyyy-MM-dd".
    static QString dateName(const QDateTime &moment);
    // Replaces the system clock; an empty one restores it.
    void setClock(Clock clock);

private:
    Clock m_clock;
};
