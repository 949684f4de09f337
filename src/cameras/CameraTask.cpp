#include "CameraTask.h"

#include "app/JsCallback.h"

CameraTask::CameraTask(QObject *parent) : QObject(parent)
{}

void CameraTask::then(const QJSValue &onDone)
{
    m_onDone = onDone;
    if (m_done)
        runHandler();
}

void CameraTask::finish(const QVariant &result)
{
    if (m_done)
        return;
    m_done = true;
    m_result = result;
    Q_EMIT finished(result);
    runHandler();
    deleteLater();
}

void CameraTask::runHandler()
{
    const QJSValue handler = m_onDone;
    m_onDone = QJSValue();
    callJsCallback(this, handler, m_result);
}
