#include "SessionToken.h"

#include <QUrl>

namespace SessionToken {

bool isValid(const QString &token)
{
    if (token.isEmpty() || token.size() > MaxLength)
        return false;
    for (const QChar c : token) {
        const char16_t unit = c.unicode();
        if (unit != u' ' && (unit < 0x21 || unit > 0x7E))
            return false;
    }
    return token.front() != u' ' && token.back() != u' ';
}

QString originOf(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    QUrl origin = parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                  QUrl::RemoveFragment);
    origin.setScheme(scheme);
    if (origin.port() == (scheme == QLatin1String("https") ? 443 : 80))
        origin.setPort(-1);
    // QUrl already keeps the host in lower case, and brackets an IPv6 address.
    return origin.toString(QUrl::FullyEncoded);
}

} // namespace SessionToken
