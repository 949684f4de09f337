#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The wait before another verification code may be requested: 60 seconds
// from each successful request, counted down by one repeating ticker (a new
// start replaces the running one). The send button shows `label`: the
// string table's "send" while nothing is left, else the seconds left and "s".
class CodeCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seconds READ seconds NOTIFY secondsChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    // The ticker is running (it stops on the first firing after reaching 0).
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    // The ticker's period; one second but for tests.
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged)
public:
    static constexpr int StartSeconds = 60;

    explicit CodeCountdown(QObject *parent = nullptr);

    int seconds() const { return m_seconds; }
    QString label() const;
    bool isRunning() const { return m_ticker.isActive(); }
    int intervalMs() const { return m_ticker.interval(); }
    void setIntervalMs(int intervalMs);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void secondsChanged();
    void labelChanged();
    void runningChanged();
    void intervalMsChanged();

private:
    void tick();
    void setSeconds(int seconds);

    QTimer m_ticker;
    int m_seconds = 0;
};
