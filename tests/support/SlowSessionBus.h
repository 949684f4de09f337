#pragma once

#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

// A D-Bus session bus that answers late: a relay in this process between a
// client and the real session bus (DBUS_SESSION_BUS_ADDRESS), which holds
// every byte in either direction for delayMs before passing it on. With it a
// child process meets a real keyring that answers only after its time-out.
// A client that goes away takes what was still held with it, so a request
// held at that moment never reaches the keyring.
class SlowSessionBus : public QObject {
public:
    SlowSessionBus();
    ~SlowSessionBus() override;

    // Starts listening; false with a reason when the session bus's address
    // cannot be relayed.
    bool start(QString *error);
    // The address to give a client as DBUS_SESSION_BUS_ADDRESS.
    QString address() const;
    // 0 passes bytes on at once; applies to bytes that arrive from now on.
    void setDelayMs(int delayMs) { m_delayMs = delayMs; }

private:
    struct Connection;
    void accept();
    void flush();
    void drop(Connection *connection);

    QTemporaryDir m_dir;
    QLocalServer m_server;
    QTimer m_pump;
    QElapsedTimer m_clock;
    QString m_upstream;
    bool m_upstreamAbstract = false;
    int m_delayMs = 0;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
