#include "WebAddress.h"

bool WebAddress::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QUrl WebAddress::fromCloud(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxLength)
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

QString WebAddress::textFromCloud(const QString &text)
{
    return fromCloud(text).isEmpty() ? QString() : text.trimmed();
}
