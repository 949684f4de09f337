#include "MapNode.h"

#include <QQuickWindow>
#include <QSGOpacityNode>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <algorithm>

MapNode::~MapNode()
{
    // The child nodes go with the base class, after this; they do not own their textures.
    for (const Texture &texture : std::as_const(m_textures))
        delete texture.texture;
}

QSGTexture *MapNode::textureFor(QQuickWindow *window, const Piece &piece, bool *made)
{
    *made = false;
    Texture &entry = m_textures[piece.source];
    if (entry.texture && entry.imageKey != piece.image.cacheKey()) {
        delete entry.texture;
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = window->createTextureFromImage(piece.image);
        entry.texture->setFiltering(QSGTexture::Linear);
        entry.imageKey = piece.image.cacheKey();
        *made = true;
    }
    entry.lastUsed = m_frame;
    return entry.texture;
}

void MapNode::sync(QQuickWindow *window, const QList<Piece> &pieces,
                   const QList<qreal> &layerOpacity)
{
    ++m_frame;
    while (m_layers.size() < layerOpacity.size()) {
        auto *layer = new QSGOpacityNode;
        appendChildNode(layer);
        m_layers.append(layer);
    }
    while (m_layers.size() > layerOpacity.size()) {
        QSGOpacityNode *layer = m_layers.takeLast();
        for (auto it = m_nodes.begin(); it != m_nodes.end();) {
            if (it.key().layer >= m_layers.size())
                it = m_nodes.erase(it);
            else
                ++it;
        }
        removeChildNode(layer);
        delete layer; // and its tile nodes
    }
    for (qsizetype i = 0; i < layerOpacity.size(); ++i)
        m_layers.at(i)->setOpacity(layerOpacity.at(i));

    QHash<Slot, QSGSimpleTextureNode *> kept;
    kept.reserve(pieces.size());
    for (const Piece &piece : pieces) {
        if (piece.slot.layer < 0 || piece.slot.layer >= m_layers.size() || piece.image.isNull())
            continue;
        QSGSimpleTextureNode *node = m_nodes.take(piece.slot);
        if (!node) {
            node = new QSGSimpleTextureNode;
            node->setOwnsTexture(false);
            node->setFiltering(QSGTexture::Linear);
            m_layers.at(piece.slot.layer)->appendChildNode(node);
        }
        bool made = false;
        QSGTexture *texture = textureFor(window, piece, &made);
        // A new texture can sit at the address of the one it replaced.
        if (made || node->texture() != texture)
            node->setTexture(texture);
        if (node->rect() != piece.target)
            node->setRect(piece.target);
        if (node->sourceRect() != piece.sourceRect)
            node->setSourceRect(piece.sourceRect);
        kept.insert(piece.slot, node);
    }
    for (QSGSimpleTextureNode *node : std::as_const(m_nodes)) {
        node->parent()->removeChildNode(node);
        delete node;
    }
    m_nodes = std::move(kept);
    dropSpareTextures();
}

void MapNode::dropSpareTextures()
{
    QList<std::pair<quint64, TileKey>> spare;
    for (auto it = m_textures.cbegin(); it != m_textures.cend(); ++it) {
        if (it->lastUsed != m_frame)
            spare.append({it->lastUsed, it.key()});
    }
    if (spare.size() <= SpareTextures)
        return;
    std::sort(spare.begin(), spare.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = SpareTextures; i < spare.size(); ++i) {
        const auto found = m_textures.find(spare.at(i).second);
        delete found->texture;
        m_textures.erase(found);
    }
}
