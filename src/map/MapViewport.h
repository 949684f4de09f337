#pragma once

#include "TileId.h"
#include "geo/GeoPoint.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>

// What a map view shows: the centre in normalised Web Mercator coordinates, a fractional
// zoom, the size in logical pixels and the bearing, the compass direction that points up
// (90 puts east at the top, so the map is drawn turned by -bearing).
//
// "Screen" points are in the view's own coordinates, origin at its top-left corner.
class MapViewport {
public:
    struct Bounds {
        double west = 0;
        double south = 0;
        double east = 0;
        double north = 0;
    };

    struct Tile {
        TileId id;  // column wrapped into the level
        int column; // unwrapped column, which places the tile when the world repeats
        bool inView;
        double distance; // screen pixels from the view's centre to the tile's centre

        int row() const { return id.y; }
    };

    QPointF centre{0.5, 0.5};
    double zoom = 0;
    QSizeF size;
    double bearing = 0;

    // A bearing brought into 0..360.
    static double wrapBearing(double bearing);
    // A length in logical pixels rounded to whole pixels of a screen with the ratio `dpr`.
    static double snap(double value, double dpr) { return std::round(value * dpr) / dpr; }

    double worldSize() const;

    QPointF toNormalised(QPointF screen) const;
    // The copy of the point nearest to the centre, as the world repeats east and west.
    QPointF toScreen(QPointF normalised) const;
    // The centre that puts `normalised` at `screen`, the zoom and bearing staying.
    QPointF centreFor(QPointF normalised, QPointF screen) const;

    // The turned view's bounding box in degrees. Latitudes stop at the Mercator edge. West and
    // east are within -180..180; when the view crosses the antimeridian west is greater than
    // east, and when it shows the whole width they are -180 and 180.
    Bounds bounds() const;

    // The tiles of `level` that cover the view, and `ring` tiles beyond it on every side,
    // nearest to the centre first. Rows outside the world are left out; columns repeat.
    QList<Tile> tiles(int level, int ring) const;

    // Where a tile of `level` lies, in pixels from the view's centre before the bearing turns
    // it.
    QRectF tileRect(int column, int row, int level) const;
};
