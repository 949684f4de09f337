#pragma once

#include <QtGlobal>

// How much each of the program's caches may hold, in one place, so that what the program
// keeps while it runs adds up to a figure someone chose. (What one picture from the network
// may cost is PictureLimits'.)
struct CacheLimits {
    // Decoded map tiles in memory (TileCache), 256 KiB each. One screen of both layers with
    // the ring the view fetches ahead, at 1920×1080, pins about 54 MiB; the rest of the bound
    // keeps the neighbours a short pan comes back to. What it lets go the disk cache serves
    // again without a request.
    static constexpr qint64 TileMemoryBytes = 64ll * 1024 * 1024;

    // Tile textures the map keeps beyond those it draws (MapNode), for tiles that scroll back
    // in; each is a decoded tile again in the graphics driver's memory (system memory with a
    // software renderer).
    static constexpr int SpareTileTextures = 16;

    // Pictures and map tiles on disk, in one folder (NetworkCacheFactory, PictureDiskCache):
    // thumbnails, previews, avatars, camera pictures and tiles of both layers.
    static constexpr qint64 PictureDiskBytes = 256ll * 1024 * 1024;
};
