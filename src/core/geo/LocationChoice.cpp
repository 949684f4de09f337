#include "LocationChoice.h"

#include "cameras/CameraRecord.h"

#include <QStringList>
#include <QVariantMap>

#include <cmath>

namespace {

QString placeField(const QVariant &place, const QString &key)
{
    if (place.typeId() != QMetaType::QVariantMap)
        return QString();
    return CameraRecord::textOf(place.toMap().value(key)).value_or(QString());
}

std::optional<double> decimal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

LocationChoice::Start LocationChoice::start(double latitude, double longitude)
{
    const bool known =
        std::isfinite(latitude) && std::isfinite(longitude) && latitude != 0.0 && longitude != 0.0;
    if (known)
        return {{latitude, longitude}, true};
    return {{DefaultLatitude, DefaultLongitude}, false};
}

std::optional<LocationChoice::Place> LocationChoice::choose(const QVariant &place)
{
    const QStringList pieces = placeField(place, QStringLiteral("lonlat")).split(QLatin1Char(','));
    if (pieces.size() != 2)
        return std::nullopt;
    return Place{pieces.at(1), pieces.at(0), placeName(place)};
}

std::optional<GeoPoint> LocationChoice::parse(const QString &latitude, const QString &longitude)
{
    const std::optional<double> lat = decimal(latitude);
    const std::optional<double> lon = decimal(longitude);
    if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0)
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

QString LocationChoice::placeName(const QVariant &place)
{
    return placeField(place, QStringLiteral("name"));
}

QString LocationChoice::placeAddress(const QVariant &place)
{
    return placeField(place, QStringLiteral("address"));
}
