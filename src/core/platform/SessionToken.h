#pragma once

#include <QString>

// What a session token may look like, and which server it belongs to.
//
// The token travels as an HTTP header value, so a server that hands out a
// token with a line break in it could make every later request carry headers
// of its choosing, and a huge one would be stored and then break every call.
// A token is therefore accepted only as a short run of visible ASCII, and it
// is sent only to the origin that issued it.
namespace SessionToken {

inline constexpr int MaxLength = 4096;

// True for 1 to MaxLength characters of visible ASCII (0x21 to 0x7E) with
// spaces allowed between them, never at either end.
bool isValid(const QString &token);

// The origin ("https://host[:port]") of a base URL, in the one spelling used
// to compare origins: scheme and host in lower case, the default port left
// out. Empty when `url` is not an absolute http(s) address.
QString originOf(const QString &url);

} // namespace SessionToken
