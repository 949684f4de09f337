#include "TiandituQuery.h"

#include "GeoText.h"
#include "services/OrderedJson.h"

#include <cmath>

namespace {

// A JSON number in the shortest decimal form that reads back the same double.
QByteArray jsonNumber(double value)
{
    return GeoText::shortest(value).toLatin1();
}

QByteArray encoded(const QByteArray &utf8)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(utf8));
}

} // namespace

QByteArray TiandituQuery::geocoderPostStr(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return QByteArray();
    return QByteArrayLiteral("{\"lon\":") + jsonNumber(longitude) + QByteArrayLiteral(",\"lat\":") +
           jsonNumber(latitude) + QByteArrayLiteral(",\"ver\":1}");
}

QUrl TiandituQuery::geocoderUrl(const QString &host, double latitude, double longitude,
                                const QString &key)
{
    const QByteArray postStr = geocoderPostStr(latitude, longitude);
    if (postStr.isEmpty())
        return QUrl();
    return url(host, GeocoderPath, postStr, "geocode", key);
}

QString TiandituQuery::boundsText(double west, double south, double east, double north)
{
    QStringList parts;
    for (const double bound : {west, south, east, north}) {
        if (!std::isfinite(bound))
            return QString();
        parts.append(GeoText::shortest(bound));
    }
    return parts.join(QLatin1Char(','));
}

QByteArray TiandituQuery::searchPostStr(const QString &keyword, const QString &bounds)
{
    return OrderedJson::encodeObject({{QStringLiteral("keyWord"), keyword},
                                      {QStringLiteral("level"), QStringLiteral("15")},
                                      {QStringLiteral("mapBound"), bounds},
                                      {QStringLiteral("queryType"), QStringLiteral("7")},
                                      {QStringLiteral("start"), QStringLiteral("0")},
                                      {QStringLiteral("count"), QStringLiteral("10")}});
}

QUrl TiandituQuery::searchUrl(const QString &host, const QString &keyword, const QString &bounds,
                              const QString &key)
{
    return url(host, SearchPath, searchPostStr(keyword, bounds), "query", key);
}

QString TiandituQuery::searchLogText(const QString &host, const QString &keyword,
                                     const QString &bounds)
{
    return QStringLiteral("http://") + host + QLatin1String(SearchPath) +
           QStringLiteral("?postStr=") + QString::fromUtf8(searchPostStr(keyword, bounds)) +
           QStringLiteral("&type=query");
}

QUrl TiandituQuery::url(const QString &host, const char *path, const QByteArray &postStr,
                        const char *type, const QString &key)
{
    const QByteArray query = QByteArrayLiteral("postStr=") + encoded(postStr) +
                             QByteArrayLiteral("&type=") + encoded(type) +
                             QByteArrayLiteral("&tk=") + encoded(key.toUtf8());
    QUrl address(QStringLiteral("http://") + host + QLatin1String(path), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return QUrl();
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return address;
}
