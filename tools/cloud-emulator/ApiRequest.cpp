#include "ApiRequest.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QUrlQuery>

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect:
        return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace:
        return QStringLiteral("TRACE");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

} // namespace

ApiRequest ApiRequest::fromHttp(const QHttpServerRequest &request, const QHostAddress &peer)
{
    ApiRequest r;
    r.method = methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path();
    r.rawQuery = url.query(QUrl::FullyEncoded);
    r.queryItems = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    const auto headerList = request.headers();
    for (const auto &[name, value] : headerList) {
        const QByteArray key = name.toLower();
        if (r.headers.contains(key))
            r.headers[key] += ", " + value;
        else
            r.headers.insert(key, value);
    }
    r.body = request.body();
    r.contentType = r.headers.value("content-type");
    r.multipart = !MultipartParser::boundary(r.contentType).isEmpty();
    if (r.multipart)
        r.multipartValid = MultipartParser::parse(r.contentType, r.body, r.parts);
    r.peer = peer;
    return r;
}

bool ApiRequest::hasQueryItem(const QString &key) const
{
    for (const auto &item : queryItems) {
        if (item.first == key)
            return true;
    }
    return false;
}

QString ApiRequest::queryItem(const QString &key) const
{
    for (const auto &item : queryItems) {
        if (item.first == key)
            return item.second;
    }
    return {};
}

QJsonObject ApiRequest::toJson() const
{
    QJsonArray items;
    for (const auto &item : queryItems)
        items.append(QJsonArray{item.first, item.second});
    QJsonObject headerObject;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerObject.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    QJsonArray partArray;
    for (const MultipartParser::Part &part : parts) {
        partArray.append(QJsonObject{{QStringLiteral("name"), part.name},
                                     {QStringLiteral("filename"), part.fileName},
                                     {QStringLiteral("contentType"), part.contentType},
                                     {QStringLiteral("size"), double(part.data.size())}});
    }
    return QJsonObject{
        {QStringLiteral("method"), method},
        {QStringLiteral("path"), path},
        {QStringLiteral("query"), rawQuery},
        {QStringLiteral("queryItems"), items},
        {QStringLiteral("headers"), headerObject},
        {QStringLiteral("body"), QString::fromUtf8(body)},
        {QStringLiteral("bodyBase64"), QString::fromLatin1(body.toBase64())},
        {QStringLiteral("contentType"), QString::fromUtf8(contentType)},
        {QStringLiteral("parts"), partArray},
        {QStringLiteral("origin"), origin},
    };
}
