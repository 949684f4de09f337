#include "ApiLogFormatter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
namespace ApiLogFormatter {

bool isSecretHeader(const QByteArray &name)
{
    for (const char *secret : {"token", "authorization", "cookie", "set-cookie"}) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isSecretKey(const QString &key)
{
    // By part of the name, so that accessToken, oldPassword, newPwd or
    // clientSecret are caught as well as the fields the service has today.
    for (const char *secret : {"token", "password", "pwd", "secret"}) {
        if (key.contains(QLatin1String(secret), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretKey(it.key()))
                it.value() = QString::fromLatin1(Mask);
            else
                it.value() = masked(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = masked(array.at(i));
        return array;
    }
    return value;
}

QString describeHeaders(const Headers &headers)
{
    QStringList lines;
    for (const auto &[name, value] : headers) {
        const bool secret = isSecretHeader(name);
        lines << QStringLiteral("  %1: %2")
                     .arg(QString::fromLatin1(name),
                          secret ? QString::fromLatin1(Mask) : QString::fromUtf8(value));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString maskedBody(const QByteArray &body)
{
    if (body.isEmpty())
        return QString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("<%1 bytes>").arg(body.size());
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonValue clean = masked(root);
    const QJsonDocument out =
        clean.isObject() ? QJsonDocument(clean.toObject()) : QJsonDocument(clean.toArray());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

QString describeRequest(const QString &method, const QString &url, const Headers &headers,
                        const QByteArray &body)
{
    QString text = QStringLiteral("--> %1 %2").arg(method, url);
    if (!headers.isEmpty())
        text += QLatin1Char('\n') + describeHeaders(headers);
    const QString described = maskedBody(body);
    if (!described.isEmpty())
        text += QStringLiteral("\n  body: ") + described;
    return text;
}

QString describeReply(int status, const Headers &headers, const QByteArray &body, Body policy)
{
    QString text = QStringLiteral("<-- %1").arg(status);
    if (!headers.isEmpty())
        text += QLatin1Char('\n') + describeHeaders(headers);
    const QString described = policy == Body::SizeOnly
                                  ? QStringLiteral("<%1 bytes, not logged>").arg(body.size())
                                  : maskedBody(body);
    if (!described.isEmpty())
        text += QStringLiteral("\n  body: ") + described;
    return text;
}

QString describeError(const QString &method, const QString &url, const QString &error)
{
    return QStringLiteral("<-- %1 %2 failed: %3").arg(method, url, error);
}

Headers requestHeaders(const QNetworkRequest &request)
{
    Headers headers;
    for (const QByteArray &name : request.rawHeaderList())
        headers.append({name, request.rawHeader(name)});
    return headers;
}

Headers replyHeaders(const QNetworkReply *reply)
{
    Headers headers;
    for (const auto &pair : reply->rawHeaderPairs())
        headers.append(pair);
    return headers;
}

} // namespace ApiLogFormatter
