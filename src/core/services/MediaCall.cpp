#include "MediaCall.h"

MediaCall::MediaCall(QObject *parent) : ApiCall(parent)
{}

void MediaCall::cancel()
{
    if (isDone() || m_cancelRequested)
        return;
    m_cancelRequested = true;
    Q_EMIT cancelling();
}

void MediaCall::setProgress(qint64 received, qint64 total)
{
    if (isDone() || (received == m_received && total == m_total))
        return;
    m_received = received;
    m_total = total;
    Q_EMIT progressChanged(received, total);
}

void MediaCall::failCancelled()
{
    if (isDone())
        return;
    m_cancelled = true;
    fail(cancelledError());
}

QString MediaCall::cancelledError()
{
    return QStringLiteral("The download was cancelled");
}
