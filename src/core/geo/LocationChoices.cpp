#include "LocationChoices.h"

#include "GeoText.h"
#include "LocationChoice.h"
#include "TiandituQuery.h"

namespace {

QVariantMap positionMap(const GeoPoint &point)
{
    return {{QStringLiteral("latitude"), point.latitude},
            {QStringLiteral("longitude"), point.longitude}};
}

} // namespace

LocationChoices::LocationChoices(QObject *parent) : QObject(parent)
{}

double LocationChoices::defaultLatitude() const
{
    return LocationChoice::DefaultLatitude;
}

double LocationChoices::defaultLongitude() const
{
    return LocationChoice::DefaultLongitude;
}

int LocationChoices::cameraZoom() const
{
    return LocationChoice::CameraZoom;
}

int LocationChoices::foundZoom() const
{
    return LocationChoice::FoundZoom;
}

QVariantMap LocationChoices::start(double latitude, double longitude) const
{
    const LocationChoice::Start start = LocationChoice::start(latitude, longitude);
    QVariantMap map = positionMap(start.position);
    map.insert(QStringLiteral("known"), start.known);
    return map;
}

QString LocationChoices::coordinatesLine(double latitude, double longitude) const
{
    return GeoText::coordinatesLine(latitude, longitude);
}

QString LocationChoices::boundsText(double west, double south, double east, double north) const
{
    return TiandituQuery::boundsText(west, south, east, north);
}

QVariant LocationChoices::choosePlace(const QVariantMap &place) const
{
    const std::optional<LocationChoice::Place> chosen = LocationChoice::choose(place);
    if (!chosen)
        return QVariant();
    return QVariantMap{{QStringLiteral("latitude"), chosen->latitude},
                       {QStringLiteral("longitude"), chosen->longitude},
                       {QStringLiteral("name"), chosen->name}};
}

QVariant LocationChoices::parsePosition(const QString &latitude, const QString &longitude) const
{
    const std::optional<GeoPoint> point = LocationChoice::parse(latitude, longitude);
    return point ? QVariant(positionMap(*point)) : QVariant();
}

QString LocationChoices::placeName(const QVariantMap &place) const
{
    return LocationChoice::placeName(place);
}

QString LocationChoices::placeAddress(const QVariantMap &place) const
{
    return LocationChoice::placeAddress(place);
}
