#include "ApiCall.h"

ApiCall::ApiCall(QObject *parent) : AsyncResult(parent)
{}

void ApiCall::succeed(const QVariantMap &reply)
{
    settleWithValue(reply);
}

void ApiCall::fail(const QString &error)
{
    settleWithError(error);
}

void ApiCall::emitSucceeded(const QVariant &value)
{
    Q_EMIT finished(value.toMap());
}
