#include "CameraTask.h"

#include <QJSEngine>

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
    QJSValue handler = m_onDone;
    m_onDone = QJSValue();
    if (!handler.isCallable())
        return;
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return;
    const QJSValue result = handler.call({engine->toScriptValue(m_result)});
    if (result.isError())
        qWarning("CameraTask handler threw: %s", qPrintable(result.toString()));
}
