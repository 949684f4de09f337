#pragma once

#include <QHashFunctions>

// One tile of the XYZ pyramid: column x, row y (row 0 at the north edge), level z.
struct TileId {
    int x = 0;
    int y = 0;
    int z = 0;

    friend bool operator==(const TileId &, const TileId &) = default;

    // The tile `levels` levels up that contains this one.
    TileId ancestor(int levels) const { return {x >> levels, y >> levels, z - levels}; }
    // Quadrant 0..3 of this tile one level down: 0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right.
    TileId child(int quadrant) const
    {
        return {2 * x + (quadrant & 1), 2 * y + (quadrant >> 1), z + 1};
    }
};

inline size_t qHash(const TileId &tile, size_t seed = 0)
{
    return qHashMulti(seed, tile.x, tile.y, tile.z);
}
