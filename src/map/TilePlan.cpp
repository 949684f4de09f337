#include "TilePlan.h"

#include "TileCache.h"
#include "TileMath.h"

TilePlan::TilePlan(const MapViewport &view, int level, const QList<Layer> &layers, TileCache &cache,
                   qreal devicePixelRatio)
    : m_view(view), m_level(level), m_devicePixelRatio(devicePixelRatio)
{
    if (layers.isEmpty())
        return;
    m_tiles = m_view.tiles(level, Ring);

    // When the view is wider than the world, a tile shows more than once; it is asked for once.
    QSet<TileKey> asked;
    for (const MapViewport::Tile &tile : std::as_const(m_tiles)) {
        for (const Layer &layer : layers) {
            if (!isShown(layer))
                continue;
            const TileKey key{layer.urls.pattern(), tile.id};
            if (cache.contains(key))
                m_kept.insert(key);
            else if (!asked.contains(key)) {
                asked.insert(key);
                m_wanted.append({key, layer.urls.url(tile.id), layer.userAgent});
            }
        }
    }
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (isShown(layers.at(i)))
            planLayer(static_cast<int>(i), layers.at(i).urls.pattern(), cache);
    }
}

void TilePlan::addPiece(const Slot &slot, const TileKey &source, const QImage &image, QRectF target,
                        QRectF sourceRect)
{
    m_pieces.append({slot, source, image, target, sourceRect});
    m_kept.insert(source);
}

void TilePlan::planLayer(int layer, const QString &source, TileCache &cache)
{
    const int level = m_level;
    for (const MapViewport::Tile &tile : std::as_const(m_tiles)) {
        if (!tile.inView)
            continue;
        const TileKey key{source, tile.id};
        const Slot whole{layer, level, tile.column, tile.row(), -1};
        if (const QImage image = cache.find(key); !image.isNull()) {
            addPiece(whole, key, image, pieceRect(tile.column, tile.row(), level), image.rect());
            continue;
        }
        TileKey ancestor;
        QImage ancestorImage;
        for (int up = 1; up <= level && ancestorImage.isNull(); ++up) {
            ancestor = {source, tile.id.ancestor(up)};
            ancestorImage = cache.find(ancestor);
        }
        const int up = ancestorImage.isNull() ? 0 : level - ancestor.tile.z;
        // The part of the ancestor that covers tile (x, y) of level z.
        const auto partOf = [&](int x, int y, int z) {
            const int levels = z - ancestor.tile.z;
            const double side = double(ancestorImage.width()) / (1 << levels);
            const int mask = (1 << levels) - 1;
            return QRectF((x & mask) * side, (y & mask) * side, side, side);
        };
        QImage children[4];
        bool anyChild = false;
        if (level < TileMath::MaxLevel) {
            for (int q = 0; q < 4; ++q) {
                children[q] = cache.find({source, tile.id.child(q)});
                anyChild = anyChild || !children[q].isNull();
            }
        }
        if (!anyChild) {
            if (up > 0)
                addPiece(whole, ancestor, ancestorImage, pieceRect(tile.column, tile.row(), level),
                         partOf(tile.id.x, tile.id.y, level));
            continue;
        }
        for (int q = 0; q < 4; ++q) {
            const TileId child = tile.id.child(q);
            const int column = 2 * tile.column + (q & 1);
            const Slot part{layer, level, tile.column, tile.row(), q};
            const QRectF target = pieceRect(column, child.y, level + 1);
            if (!children[q].isNull())
                addPiece(part, {source, child}, children[q], target, children[q].rect());
            else if (up > 0)
                addPiece(part, ancestor, ancestorImage, target,
                         partOf(child.x, child.y, level + 1));
        }
    }
}

QRectF TilePlan::pieceRect(int column, int row, int level) const
{
    const QRectF rect = m_view.tileRect(column, row, level);
    if (m_view.bearing != 0)
        return rect;
    // Neighbours compute a shared edge from the same numbers, so snapped tiles still meet.
    const double dpr = m_devicePixelRatio;
    const double cx = m_view.size.width() / 2, cy = m_view.size.height() / 2;
    const double left = MapViewport::snap(cx + rect.left(), dpr) - cx;
    const double top = MapViewport::snap(cy + rect.top(), dpr) - cy;
    const double right = MapViewport::snap(cx + rect.right(), dpr) - cx;
    const double bottom = MapViewport::snap(cy + rect.bottom(), dpr) - cy;
    return {left, top, right - left, bottom - top};
}
