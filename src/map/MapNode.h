#pragma once

#include "TileKey.h"
#include "TilePlan.h"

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
// Lives on the render thread; sync() runs while the GUI thread waits.
class MapNode : public QSGTransformNode {
public:
    using Slot = TilePlan::Slot;
    using Piece = TilePlan::Piece;

    // Textures beyond those drawn now that are kept for tiles scrolling back in.
    static constexpr int SpareTextures = 48;

    ~MapNode() override;

    void sync(QQuickWindow *window, const QList<Piece> &pieces, const QList<qreal> &layerOpacity);

    int textureCount() const { return static_cast<int>(m_textures.size()); }

private:
    struct Texture {
        QSGTexture *texture = nullptr;
        qint64 imageKey = 0;
        quint64 lastUsed = 0;
    };

    QSGTexture *textureFor(QQuickWindow *window, const Piece &piece, bool *made);
    void dropSpareTextures();

    QList<QSGOpacityNode *> m_layers;
    QHash<Slot, QSGSimpleTextureNode *> m_nodes;
    QHash<TileKey, Texture> m_textures;
    quint64 m_frame = 0;
};
