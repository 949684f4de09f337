#pragma once

#include "TileKey.h"
#include "base/CacheLimits.h"

#include <QHash>
#include <QImage>

#include <list>

// Decoded tiles in memory, bounded by the bytes of their pixels. The least recently used tile
// goes first; a pinned tile (one a view shows or wants right now) is never evicted, so a
// view cannot lose the tiles it is drawing and fetch them again in a loop when the bound is
// small. While pins hold more than the bound, the cache stays over it until they are released.
//
// Used on the GUI thread only.
class TileCache {
public:
    static constexpr qint64 DefaultMaxBytes = CacheLimits::TileMemoryBytes;

    explicit TileCache(qint64 maxBytes = DefaultMaxBytes);
    TileCache(const TileCache &) = delete;
    TileCache &operator=(const TileCache &) = delete;

    // The cache the map views of the program share, so a view made again (the home window
    // rebuilds its map) shows the tiles at once.
    static TileCache &shared();

    qint64 maxBytes() const { return m_maxBytes; }
    void setMaxBytes(qint64 maxBytes);
    qint64 usedBytes() const { return m_usedBytes; }
    int count() const { return static_cast<int>(m_index.size()); }

    // Replaces a tile already there, keeping its pins. With `pinned` the tile comes in with
    // one pin, so a cache full of pinned tiles cannot drop it on arrival.
    void insert(const TileKey &key, const QImage &image, bool pinned = false);
    // A null image when absent; a found tile becomes the most recently used.
    QImage find(const TileKey &key);
    bool contains(const TileKey &key) const { return m_index.contains(key); }

    // Pins nest; pinning an absent tile does nothing and returns false.
    bool pin(const TileKey &key);
    void unpin(const TileKey &key);
    bool isPinned(const TileKey &key) const;

    static qint64 costOf(const QImage &image) { return image.sizeInBytes(); }

private:
    struct Entry {
        TileKey key;
        QImage image;
        qint64 cost = 0;
        int pins = 0;
    };
    using List = std::list<Entry>;

    void trim();

    qint64 m_maxBytes;
    qint64 m_usedBytes = 0;
    List m_entries; // most recently used first
    QHash<TileKey, List::iterator> m_index;
};
