#include "RtspStandInProcess.h"

#include "TestChildProcess.h"

#include <QDeadlineTimer>

RtspStandInProcess::~RtspStandInProcess()
{
    stop();
}

bool RtspStandInProcess::start(const QString &program)
{
    stop();
    m_error.clear();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(m_process);
    m_process.start(program, {});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("the RTSP stand-in did not start: ") + m_process.errorString();
        return false;
    }
    // GStreamer's first start on a machine builds its plugin registry.
    const QDeadlineTimer deadline(20000);
    while (!m_process.canReadLine() && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    const QByteArray line = m_process.readLine().trimmed();
    const int port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    if (port <= 0) {
        m_error = QStringLiteral("the RTSP stand-in gave no port: ") + QString::fromUtf8(line);
        stop();
        return false;
    }
    m_port = port;
    return true;
}

void RtspStandInProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    m_port = 0;
}

QString RtspStandInProcess::url(const QString &path) const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/%2").arg(m_port).arg(path);
}
