#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What the server writes back for one request.
class HttpReply {
public:
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // Further header lines beside the type, length and connection ones.
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpReply json(const QJsonObject &object, int status = 200);
    // The cloud's refusal envelope, carried with HTTP 200 as the service does.
    static HttpReply refusal(int code, const QString &msg);
    // A short plain-text answer, as the file and tile servers give for errors.
    static HttpReply text(int status, const QString &text);
    static QByteArray reasonPhrase(int status);
    // The status line and header lines, with `contentLength` declared (-1:
    // chunked) and the connection kept or closed.
    QByteArray head(qint64 contentLength, bool close) const;
};
