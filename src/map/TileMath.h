#pragma once

#include "TileId.h"
#include "geo/GeoPoint.h"

#include <QPointF>

// Web Mercator (EPSG:3857) in the XYZ tiling: the world is a square of 256 * 2^zoom pixels,
// row 0 at the north edge. Positions are handled as normalised world coordinates, x and y
// running from 0 to 1 over the whole square, so no zoom level is built into them.
class TileMath {
public:
    static constexpr int TileSize = 256;
    // The latitude at which the Mercator square ends.
    static constexpr double MaxLatitude = 85.051128779806592;
    // The deepest level: its 2^30 columns still fit an int.
    static constexpr int MaxLevel = 30;

    static double worldSize(double zoom);

    // Latitudes beyond the square are clamped to its edge; longitudes outside -180..180 map
    // outside 0..1 in x, which keeps a path across the antimeridian continuous.
    static QPointF project(GeoPoint point);
    static GeoPoint unproject(QPointF normalised);

    static double wrapLongitude(double longitude);
    // Wraps x into [0, 1) and clamps y to [0, 1].
    static QPointF wrapNormalised(QPointF normalised);
    // The column count (and row count) of a level.
    static int tileCount(int level) { return 1 << level; }
    // Wraps a column into the level's range; rows are not wrapped.
    static int wrapColumn(int column, int level);

    // The tile holding a point at a level.
    static TileId tileAt(QPointF normalised, int level);
    // The tile level drawn at a fractional zoom: the nearest level, within 0..maxLevel, so a
    // tile is never shown at less than 0.7 or more than 1.4 times its size before maxLevel.
    static int levelForZoom(double zoom, int maxLevel);
};
