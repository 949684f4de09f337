#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

// Describes cloud requests and replies for the debug log with every secret
// masked: the `token` header, any `token`/`Token` field of a reply, and the
// password fields of a request body.
namespace ApiLogFormatter {

inline constexpr const char *Mask = "***";

using Headers = QList<QPair<QByteArray, QByteArray>>;

QString describeRequest(const QString &method, const QString &url, const Headers &headers,
                        const QByteArray &body);
QString describeReply(int status, const Headers &headers, const QByteArray &body);
QString describeError(const QString &method, const QString &url, const QString &error);

// The body with secret fields masked at any depth; a body that is not JSON is
// described by its size only, since it may be binary or hold anything.
QString maskedBody(const QByteArray &body);

Headers requestHeaders(const QNetworkRequest &request);
Headers replyHeaders(const QNetworkReply *reply);

} // namespace ApiLogFormatter
