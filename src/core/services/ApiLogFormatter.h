#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

// Describes cloud requests and replies for the debug log with every secret
// masked: the headers that carry credentials (`token`, `Authorization`,
// `Cookie`, `Set-Cookie`) and, at any depth of a JSON body, every field whose
// name holds "token", "password", "pwd" or "secret" in any letter case.
namespace ApiLogFormatter {

inline constexpr const char *Mask = "***";

using Headers = QList<QPair<QByteArray, QByteArray>>;

// How a body goes into the log.
enum class Body {
    Masked,   // secret fields masked
    SizeOnly, // only its size: the sign-in reply, whose token may sit in any field
};

QString describeRequest(const QString &method, const QString &url, const Headers &headers,
                        const QByteArray &body);
QString describeReply(int status, const Headers &headers, const QByteArray &body,
                      Body policy = Body::Masked);
QString describeError(const QString &method, const QString &url, const QString &error);

// The body with secret fields masked at any depth; a body that is not JSON is
// described by its size only, since it may be binary or hold anything.
QString maskedBody(const QByteArray &body);

bool isSecretHeader(const QByteArray &name);
bool isSecretKey(const QString &key);

Headers requestHeaders(const QNetworkRequest &request);
Headers replyHeaders(const QNetworkReply *reply);

} // namespace ApiLogFormatter
