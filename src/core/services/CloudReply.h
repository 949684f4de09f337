#pragma once

#include <QVariantMap>

// Reading the service's reply envelope.
namespace CloudReply {

// True when `code` is the number 200; a text "200" is not success.
bool isSuccess(const QVariantMap &reply);
// The `code` as the service sent it, for log lines.
QString codeText(const QVariantMap &reply);
// The `msg` when it is a non-empty text, else `fallback`.
QString message(const QVariantMap &reply, const QString &fallback);

} // namespace CloudReply
