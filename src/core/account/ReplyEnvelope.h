#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The cloud reply envelope as the account screens read it, with the same rules
// as the C++ callers: only the number 200 is success, and `msg` counts only
// when it is a non-empty text.
class ReplyEnvelope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ReplyEnvelope(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool isSuccess(const QVariantMap &reply);
    // The reply's `msg`, or `fallback` when it has none.
    Q_INVOKABLE static QString message(const QVariantMap &reply, const QString &fallback);
};
