#pragma once

#include "TileKey.h"
#include "TilePlan.h"
#include "base/CacheLimits.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSGTransformNode>

class QQuickWindow;
class QSGOpacityNode;
class QSGSimpleTextureNode;
class QSGTexture;

// The scene graph side of a MapView: one opacity node per layer holding one texture node per
// piece of its tile plan, all under a transform that puts the view's centre at the origin and turns
// the map by the bearing. Textures are made once per tile and kept while they are drawn (and a
// few more, for tiles that scroll back in); nodes are kept per place, so a still or panning map
// changes only rectangles.
//
// A frame makes textures for at most UploadBytesPerFrame of new tiles (and at least one): a
// burst of tiles arriving together, or a screenful coming back from the cache, would otherwise
// be uploaded in one long frame. A piece left for a later frame keeps showing what its place
// showed before (the stand-in it replaces), or nothing when the place is new; places that show
// nothing get their textures first. sync() says how many pieces wait, and the view asks for
// another frame while any do.
//
// Lives on the render thread; sync() runs while the GUI thread waits.
class MapNode : public QSGTransformNode {
public:
    using Slot = TilePlan::Slot;
    using Piece = TilePlan::Piece;

    // Textures beyond those drawn now that are kept for tiles scrolling back in.
    static constexpr int SpareTextures = CacheLimits::SpareTileTextures;
    // Eight 256-pixel tiles: a few milliseconds of copying even for a software renderer.
    static constexpr qint64 UploadBytesPerFrame = 8 * 256 * 256 * 4;

    ~MapNode() override;

    // `turned`: the map is drawn at a bearing, so no piece meets the screen's pixels one to one.
    // Returns the pieces left for a later frame.
    int sync(QQuickWindow *window, const QList<Piece> &pieces, const QList<qreal> &layerOpacity,
             bool turned);

    int textureCount() const { return static_cast<int>(m_textures.size()); }

private:
    struct Texture {
        QSGTexture *texture = nullptr;
        qint64 imageKey = 0;
        quint64 lastUsed = 0;
    };
    struct Place {
        QSGSimpleTextureNode *node = nullptr;
        TileKey source; // the tile its texture shows
    };

    // The texture of the piece's image made already, or null.
    QSGTexture *madeTexture(const Piece &piece);
    QSGTexture *makeTexture(QQuickWindow *window, const Piece &piece);
    void show(Place &place, QSGTexture *texture, const Piece &piece, qreal devicePixelRatio,
              bool turned);
    void dropSpareTextures();

    QList<QSGOpacityNode *> m_layers;
    QHash<Slot, Place> m_places;
    QHash<TileKey, Texture> m_textures;
    quint64 m_frame = 0;
};
