#include "FakePortalProcess.h"

#include "TestChildProcess.h"

#include <QCoreApplication>

namespace {
// Generous bounds for a loaded machine; they only stop a broken run from hanging.
constexpr int StartWaitMs = 60000;
} // namespace

FakePortalProcess::~FakePortalProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(StartWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(StartWaitMs);
    }
}

QString FakePortalProcess::freshServiceName()
{
    static int counter = 0;
    return QStringLiteral("org.zeroziz.test.Portal%1.n%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

bool FakePortalProcess::start(const QString &service, const QString &shape, uint value)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(m_process);
    m_process.start(QStringLiteral(ZZ_FAKE_PORTAL_PATH), {service, shape, QString::number(value)});
    if (!m_process.waitForStarted(StartWaitMs)) {
        m_error = m_process.errorString();
        return false;
    }
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(StartWaitMs)) {
            m_error = QStringLiteral("the fake portal did not come up (exit code %1)")
                          .arg(m_process.exitCode());
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (line != "ready") {
        m_error = QStringLiteral("the fake portal said '%1'").arg(QString::fromUtf8(line));
        return false;
    }
    return true;
}

void FakePortalProcess::emitSetting(const QString &nameSpace, const QString &key, uint value)
{
    m_process.write(QStringLiteral("emit %1 %2 %3\n").arg(nameSpace, key).arg(value).toUtf8());
    m_process.waitForBytesWritten(StartWaitMs);
}

void FakePortalProcess::emitColorScheme(uint value)
{
    emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                value);
}
