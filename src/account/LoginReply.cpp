#include "LoginReply.h"

namespace {

bool isPresent(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it != map.constEnd() && it->isValid() && !it->isNull();
}

LoginReply fromValue(const QVariant &value, const QString &where)
{
    LoginReply result;
    if (value.typeId() != QMetaType::QString) {
        result.outcome = LoginReply::Outcome::Malformed;
        result.error = QStringLiteral("the %1 in the sign-in reply is not text").arg(where);
        return result;
    }
    // An empty token authorises nothing; treat it as no token at all.
    result.token = value.toString();
    result.outcome =
        result.token.isEmpty() ? LoginReply::Outcome::Missing : LoginReply::Outcome::Found;
    return result;
}

} // namespace

LoginReply LoginReply::read(const QVariantMap &reply)
{
    if (isPresent(reply, QStringLiteral("token")))
        return fromValue(reply.value(QStringLiteral("token")), QStringLiteral("token"));

    const QVariant data = reply.value(QStringLiteral("data"));
    if (data.typeId() == QMetaType::QVariantMap) {
        const QVariantMap object = data.toMap();
        if (isPresent(object, QStringLiteral("token")))
            return fromValue(object.value(QStringLiteral("token")), QStringLiteral("data.token"));
        if (isPresent(object, QStringLiteral("Token")))
            return fromValue(object.value(QStringLiteral("Token")), QStringLiteral("data.Token"));
    } else if (data.typeId() == QMetaType::QString) {
        return fromValue(data, QStringLiteral("data"));
    }
    return {};
}

QVariantMap LoginReply::userRecord(const QVariantMap &reply)
{
    return reply.value(QStringLiteral("data")).toMap();
}

bool LoginReply::hasUserRecord(const QVariantMap &reply)
{
    return reply.value(QStringLiteral("data")).typeId() == QMetaType::QVariantMap;
}
