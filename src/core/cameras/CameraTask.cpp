#include "CameraTask.h"

CameraTask::CameraTask(QObject *parent) : AsyncResult(parent)
{}

void CameraTask::finish(const QVariant &result)
{
    settleWithValue(result);
}

void CameraTask::emitSucceeded(const QVariant &value)
{
    Q_EMIT finished(value);
}
