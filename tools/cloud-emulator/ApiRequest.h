#pragma once

#include "MultipartParser.h"

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QHttpServerRequest;

// One incoming request, copied out of the HTTP server's request object at
// arrival: the server reuses that object for the connection's next request,
// while a delayed reply still needs everything here.
class ApiRequest {
public:
    QString method; // "GET", "POST", ...
    QString path;
    QString rawQuery; // as sent, percent-encoding kept
    QList<QPair<QString, QString>> queryItems;
    QMap<QByteArray, QByteArray> headers; // lower-cased names
    QByteArray body;
    QByteArray contentType;
    bool multipart = false;
    bool multipartValid = false;
    QList<MultipartParser::Part> parts;
    QHostAddress peer;
    // The origin the request arrived at; empty on the tile ports.
    QString origin;
    // Its place among the requests of its connection, counted from 0: the answers go out in
    // this order.
    quint64 sequence = 0;

    static ApiRequest fromHttp(const QHttpServerRequest &request, const QHostAddress &peer);

    QByteArray header(const QByteArray &lowerName) const { return headers.value(lowerName); }
    bool hasQueryItem(const QString &key) const;
    QString queryItem(const QString &key) const;

    // The form the test endpoint reports.
    QJsonObject toJson() const;
};
