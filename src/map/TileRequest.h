#pragma once

#include "TileKey.h"

#include <QByteArray>
#include <QUrl>

// A tile a view wants loaded: where it goes in the tile cache, where it is fetched from, and the
// User-Agent its request carries.
struct TileRequest {
    TileKey key;
    QUrl url;
    QByteArray userAgent;

    friend bool operator==(const TileRequest &, const TileRequest &) = default;
};
