#include "CloudReply.h"

namespace CloudReply {

bool isSuccess(const QVariantMap &reply)
{
    const QVariant code = reply.value(QStringLiteral("code"));
    switch (code.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return code.toDouble() == 200.0;
    default:
        return false;
    }
}

QString codeText(const QVariantMap &reply)
{
    const QVariant code = reply.value(QStringLiteral("code"));
    if (!code.isValid())
        return QStringLiteral("null");
    if (code.typeId() == QMetaType::Double && code.toDouble() == double(code.toLongLong()))
        return QString::number(code.toLongLong());
    return code.toString();
}

QString message(const QVariantMap &reply, const QString &fallback)
{
    const QVariant msg = reply.value(QStringLiteral("msg"));
    if (msg.typeId() == QMetaType::QString && !msg.toString().isEmpty())
        return msg.toString();
    return fallback;
}

} // namespace CloudReply
