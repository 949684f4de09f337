#include "LoginReply.h"

#include "platform/SessionToken.h"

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
    const QString token = value.toString();
    if (token.isEmpty())
        return result;
    // A token is sent back as a header value: one that could break the header
    // or every later request is a reply of the wrong shape, and is never
    // stored. The error names the field only, never what it held.
    if (!SessionToken::isValid(token)) {
        result.outcome = LoginReply::Outcome::Malformed;
        result.error = QStringLiteral("the %1 in the sign-in reply is not a valid token (1 to %2 "
                                      "visible ASCII characters)")
                           .arg(where)
                           .arg(SessionToken::MaxLength);
        return result;
    }
    result.token = token;
    result.outcome = LoginReply::Outcome::Found;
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
