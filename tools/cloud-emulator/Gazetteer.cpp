#include "Gazetteer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <numbers>

namespace {

constexpr double EarthRadiusMetres = 6371000.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

const Gazetteer &Gazetteer::builtIn()
{
    static const Gazetteer gazetteer = [] {
        QFile file(QStringLiteral(":/gazetteer.json"));
        if (!file.open(QIODevice::ReadOnly))
            return Gazetteer();
        return fromJson(QJsonDocument::fromJson(file.readAll()).object());
    }();
    return gazetteer;
}

Gazetteer Gazetteer::fromJson(const QJsonObject &document)
{
    Gazetteer gazetteer;
    const QJsonObject regions = document.value(QStringLiteral("regions")).toObject();
    const QJsonArray places = document.value(QStringLiteral("places")).toArray();
    for (const QJsonValue &entry : places) {
        const QJsonObject object = entry.toObject();
        Place place;
        place.name = object.value(QStringLiteral("name")).toString();
        place.englishName = object.value(QStringLiteral("en")).toString();
        place.lonlat = object.value(QStringLiteral("lonlat")).toString();
        const QStringList pieces = place.lonlat.split(QLatin1Char(','));
        bool lonOk = false;
        bool latOk = false;
        if (pieces.size() == 2) {
            place.longitude = pieces.at(0).toDouble(&lonOk);
            place.latitude = pieces.at(1).toDouble(&latOk);
        }
        place.county = object.value(QStringLiteral("county")).toString();
        const QJsonObject region = regions.value(place.county).toObject();
        if (place.name.isEmpty() || !lonOk || !latOk || region.isEmpty())
            continue;
        place.address = object.value(QStringLiteral("address")).toString();
        place.town = object.value(QStringLiteral("town")).toString();
        place.road = object.value(QStringLiteral("road")).toString();
        place.countyCode = region.value(QStringLiteral("countyCode")).toString();
        place.city = region.value(QStringLiteral("city")).toString();
        place.cityCode = region.value(QStringLiteral("cityCode")).toString();
        place.province = region.value(QStringLiteral("province")).toString();
        place.provinceCode = region.value(QStringLiteral("provinceCode")).toString();
        gazetteer.m_places.append(place);
    }
    return gazetteer;
}

Gazetteer::Nearest Gazetteer::nearest(double latitude, double longitude) const
{
    Nearest best;
    for (const Place &place : m_places) {
        const double metres = distanceMetres(latitude, longitude, place.latitude, place.longitude);
        if (!best.place || metres < best.metres)
            best = {&place, metres};
    }
    return best;
}

QList<const Gazetteer::Place *> Gazetteer::matching(const QString &keyword) const
{
    QList<const Place *> found;
    for (const Place &place : m_places) {
        if (place.name.contains(keyword, Qt::CaseInsensitive) ||
            place.englishName.contains(keyword, Qt::CaseInsensitive) ||
            place.address.contains(keyword, Qt::CaseInsensitive))
            found.append(&place);
    }
    return found;
}

double Gazetteer::distanceMetres(double latitudeA, double longitudeA, double latitudeB,
                                 double longitudeB)
{
    const double dLat = radians(latitudeB - latitudeA);
    const double dLon = radians(longitudeB - longitudeA);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(latitudeA)) * std::cos(radians(latitudeB)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * EarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

QString Gazetteer::direction(double latitudeA, double longitudeA, double latitudeB,
                             double longitudeB)
{
    static const char *const winds[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    const double y = std::sin(radians(longitudeB - longitudeA)) * std::cos(radians(latitudeB));
    const double x = std::cos(radians(latitudeA)) * std::sin(radians(latitudeB)) -
                     std::sin(radians(latitudeA)) * std::cos(radians(latitudeB)) *
                         std::cos(radians(longitudeB - longitudeA));
    const double bearing = std::fmod(std::atan2(y, x) * 180.0 / std::numbers::pi + 360.0, 360.0);
    return QString::fromUtf8(winds[int(std::floor((bearing + 22.5) / 45.0)) % 8]);
}
