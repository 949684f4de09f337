#include "ReplyEnvelope.h"

#include "services/CloudReply.h"

bool ReplyEnvelope::isSuccess(const QVariantMap &reply)
{
    return CloudReply::isSuccess(reply);
}

QString ReplyEnvelope::message(const QVariantMap &reply, const QString &fallback)
{
    return CloudReply::message(reply, fallback);
}
