#include "MapViewport.h"

#include "TileMath.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Turns a screen offset into world axes: the map is drawn turned by -bearing.
QPointF screenToWorld(QPointF offset, double bearing)
{
    return QTransform().rotate(bearing).map(offset);
}

QPointF worldToScreen(QPointF offset, double bearing)
{
    return QTransform().rotate(-bearing).map(offset);
}

} // namespace

double MapViewport::wrapBearing(double bearing)
{
    double wrapped = std::fmod(bearing, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

double MapViewport::worldSize() const
{
    return TileMath::worldSize(zoom);
}

QPointF MapViewport::toNormalised(QPointF screen) const
{
    const QPointF offset = screen - QPointF(size.width() / 2, size.height() / 2);
    return centre + screenToWorld(offset, bearing) / worldSize();
}

QPointF MapViewport::toScreen(QPointF normalised) const
{
    QPointF delta = normalised - centre;
    delta.setX(delta.x() - std::round(delta.x()));
    return QPointF(size.width() / 2, size.height() / 2) +
           worldToScreen(delta * worldSize(), bearing);
}

QPointF MapViewport::centreFor(QPointF normalised, QPointF screen) const
{
    const QPointF offset = screen - QPointF(size.width() / 2, size.height() / 2);
    return normalised - screenToWorld(offset, bearing) / worldSize();
}

MapViewport::Bounds MapViewport::bounds() const
{
    const QPointF corners[] = {toNormalised({0, 0}), toNormalised({size.width(), 0}),
                               toNormalised({0, size.height()}),
                               toNormalised({size.width(), size.height()})};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF &c : corners) {
        minX = std::min(minX, c.x());
        maxX = std::max(maxX, c.x());
        minY = std::min(minY, c.y());
        maxY = std::max(maxY, c.y());
    }
    Bounds b;
    b.north = TileMath::unproject({0, std::clamp(minY, 0.0, 1.0)}).latitude;
    b.south = TileMath::unproject({0, std::clamp(maxY, 0.0, 1.0)}).latitude;
    if (maxX - minX >= 1.0) {
        b.west = -180.0;
        b.east = 180.0;
    } else {
        b.west = TileMath::wrapLongitude(minX * 360.0 - 180.0);
        b.east = TileMath::wrapLongitude(maxX * 360.0 - 180.0);
        // An east edge exactly on the antimeridian reads as 180, not -180.
        if (b.east == -180.0)
            b.east = 180.0;
    }
    return b;
}

QRectF MapViewport::tileRect(int column, int row, int level) const
{
    const double scale = worldSize() / TileMath::worldSize(level);
    const double side = TileMath::TileSize * scale;
    const double left = (column - centre.x() * TileMath::tileCount(level)) * side;
    const double top = (row - centre.y() * TileMath::tileCount(level)) * side;
    return {left, top, side, side};
}

QList<MapViewport::Tile> MapViewport::tiles(int level, int ring) const
{
    QList<Tile> result;
    if (size.isEmpty())
        return result;
    const int count = TileMath::tileCount(level);
    const QPointF corners[] = {toNormalised({0, 0}), toNormalised({size.width(), 0}),
                               toNormalised({0, size.height()}),
                               toNormalised({size.width(), size.height()})};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF &c : corners) {
        minX = std::min(minX, c.x());
        maxX = std::max(maxX, c.x());
        minY = std::min(minY, c.y());
        maxY = std::max(maxY, c.y());
    }
    const int firstColumn = static_cast<int>(std::floor(minX * count)) - ring;
    const int lastColumn = static_cast<int>(std::floor(maxX * count)) + ring;
    const int firstRow = std::max(0, static_cast<int>(std::floor(minY * count)) - ring);
    const int lastRow = std::min(count - 1, static_cast<int>(std::floor(maxY * count)) + ring);

    const QRectF view(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    const double side = TileMath::TileSize * worldSize() / TileMath::worldSize(level);
    const double margin = ring * side;
    const QRectF wanted = view.adjusted(-margin, -margin, margin, margin);
    const QTransform turn = QTransform().rotate(-bearing);

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // The tile's outline on screen is turned; its bounding box decides, which keeps a
            // few corner tiles more than needed at odd bearings and never misses one.
            const QRectF onScreen = turn.mapRect(tileRect(column, row, level));
            if (!onScreen.intersects(wanted))
                continue;
            const QPointF mid = onScreen.center();
            result.append({{TileMath::wrapColumn(column, level), row, level},
                           column,
                           onScreen.intersects(view),
                           std::hypot(mid.x(), mid.y())});
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Tile &a, const Tile &b) { return a.distance < b.distance; });
    return result;
}
