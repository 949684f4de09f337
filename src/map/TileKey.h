#pragma once

#include "TileId.h"

#include <QHashFunctions>
#include <QString>

// A tile of one tile source: the source is the layer's URL template, so layers with the same
// template share tiles and a template that comes back finds its tiles still cached.
struct TileKey {
    QString source;
    TileId tile;

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

inline size_t qHash(const TileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.tile);
}
