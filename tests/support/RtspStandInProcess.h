#pragma once

#include <QProcess>
#include <QString>

// Runs the tests' RTSP stand-in server (rtsp_standin) and stops it when it goes out of
// scope. The server picks a free port and says which on its first line.
class RtspStandInProcess {
public:
    RtspStandInProcess() = default;
    ~RtspStandInProcess();
    RtspStandInProcess(const RtspStandInProcess &) = delete;
    RtspStandInProcess &operator=(const RtspStandInProcess &) = delete;

    // Starts `program` (stopping a server this object still runs) and waits for its port.
    // False, with the reason in error(), when it did not come up.
    bool start(const QString &program);
    // Kills the server at once, as a server that goes away mid-stream would.
    void stop();

    int port() const { return m_port; }
    // "rtsp://127.0.0.1:<port>/<path>".
    QString url(const QString &path) const;
    QString error() const { return m_error; }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
