#pragma once

#include "MapViewport.h"
#include "TileKey.h"
#include "TileRequest.h"
#include "TileUrlTemplate.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>

class TileCache;

// What a map view draws and loads for one view of its layers, worked out from the view, the tile
// level it draws and what the tile cache holds. Plain data in and out, so every case can be
// checked without a window or a network.
//
// Each tile of the level that lies in the view is drawn from the cache when it is there. While it
// is not, whatever is cached stands in: the part of its nearest cached ancestor that covers it
// (zooming in shows the enlarged parent), and those of its four children that are cached, each
// in its quarter (zooming out shows the shrunk children), the ancestor filling the quarters whose
// child is missing. The missing tiles of the view and of a ring around it are wanted, nearest to
// the view's centre first and, for one place, the layers in their order; every tile that is drawn
// or already cached among those is kept, so the cache cannot drop what the view relies on.
//
// A layer without a template or with no opacity is neither drawn nor loaded.
class TilePlan {
public:
    // Tiles loaded beyond the view on every side, so that a short pan finds them ready.
    static constexpr int Ring = 1;

    struct Layer {
        TileUrlTemplate urls;
        QByteArray userAgent;
        qreal opacity = 1.0;
    };

    // Where a piece is drawn: a tile of the view (with its unwrapped column, which places it when
    // the world repeats) and which part of it.
    struct Slot {
        int layer = 0;
        int level = 0;
        int column = 0;
        int row = 0;
        int part = -1; // -1 the whole tile, 0..3 one quarter in the order of TileId::child

        friend bool operator==(const Slot &, const Slot &) = default;
        friend size_t qHash(const Slot &s, size_t seed = 0)
        {
            return qHashMulti(seed, s.layer, s.level, s.column, s.row, s.part);
        }
    };

    struct Piece {
        Slot slot;
        TileKey source; // the tile the image is: the slot's own, an ancestor or a child
        QImage image;
        QRectF target;     // pixels from the view's centre, before the bearing turns them
        QRectF sourceRect; // pixels of the image
    };

    // Whether a layer is drawn and loaded at all.
    static bool isShown(const Layer &layer) { return !layer.urls.isEmpty() && layer.opacity > 0; }

    // Nothing drawn, nothing wanted.
    TilePlan() = default;
    // Finding a tile in `cache` marks it as recently used. Unturned, piece edges fall on whole
    // pixels of a screen with `devicePixelRatio`, so tiles stay sharp and meet without seams.
    TilePlan(const MapViewport &view, int level, const QList<Layer> &layers, TileCache &cache,
             qreal devicePixelRatio);

    const QList<Piece> &pieces() const { return m_pieces; }
    const QList<TileRequest> &wanted() const { return m_wanted; }
    const QSet<TileKey> &kept() const { return m_kept; }

private:
    void planLayer(int layer, const QString &source, TileCache &cache);
    void addPiece(const Slot &slot, const TileKey &source, const QImage &image, QRectF target,
                  QRectF sourceRect);
    QRectF pieceRect(int column, int row, int level) const;

    MapViewport m_view;
    int m_level = 0;
    qreal m_devicePixelRatio = 1.0;
    QList<MapViewport::Tile> m_tiles;

    QList<Piece> m_pieces;
    QList<TileRequest> m_wanted;
    QSet<TileKey> m_kept;
};
