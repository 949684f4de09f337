#include "TileMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double TileMath::worldSize(double zoom)
{
    return TileSize * std::exp2(zoom);
}

QPointF TileMath::project(GeoPoint point)
{
    const double latitude = std::clamp(point.latitude, -MaxLatitude, MaxLatitude);
    const double phi = latitude * std::numbers::pi / 180.0;
    const double x = (point.longitude + 180.0) / 360.0;
    const double y =
        0.5 - std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0)) / (2.0 * std::numbers::pi);
    return {x, std::clamp(y, 0.0, 1.0)};
}

GeoPoint TileMath::unproject(QPointF normalised)
{
    const double longitude = normalised.x() * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * normalised.y());
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

double TileMath::wrapLongitude(double longitude)
{
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

QPointF TileMath::wrapNormalised(QPointF normalised)
{
    double x = normalised.x() - std::floor(normalised.x());
    if (x >= 1.0) // a tiny negative x rounds up to exactly 1
        x = 0.0;
    return {x, std::clamp(normalised.y(), 0.0, 1.0)};
}

int TileMath::wrapColumn(int column, int level)
{
    const int count = tileCount(level);
    const int wrapped = column % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

TileId TileMath::tileAt(QPointF normalised, int level)
{
    const int count = tileCount(level);
    const int column = static_cast<int>(std::floor(normalised.x() * count));
    const int row = std::clamp(static_cast<int>(std::floor(normalised.y() * count)), 0, count - 1);
    return {wrapColumn(column, level), row, level};
}

int TileMath::levelForZoom(double zoom, int maxLevel)
{
    return std::clamp(static_cast<int>(std::lround(zoom)), 0, std::max(0, maxLevel));
}
