#include "MapNode.h"

#include <QQuickWindow>
#include <QSGOpacityNode>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>

namespace {

// Drawn one to one, a piece covers whole screen pixels with whole image pixels (unturned pieces
// are placed on whole pixels, TilePlan), and sampling the nearest texel gives the same picture
// as blending four, for less work per pixel: a software renderer notices.
bool oneToOne(const QRectF &target, const QRectF &source, qreal devicePixelRatio, bool turned)
{
    constexpr double Tolerance = 1e-6;
    return !turned && std::abs(target.width() * devicePixelRatio - source.width()) < Tolerance &&
           std::abs(target.height() * devicePixelRatio - source.height()) < Tolerance;
}

void place(QSGSimpleTextureNode *node, const QRectF &target, const QRectF &source,
           qreal devicePixelRatio, bool turned)
{
    if (node->rect() != target)
        node->setRect(target);
    if (node->sourceRect() != source)
        node->setSourceRect(source);
    const auto filtering = oneToOne(target, source, devicePixelRatio, turned) ? QSGTexture::Nearest
                                                                              : QSGTexture::Linear;
    if (node->filtering() != filtering)
        node->setFiltering(filtering);
}

} // namespace

MapNode::~MapNode()
{
    // The child nodes go with the base class, after this; they do not own their textures.
    for (const Texture &texture : std::as_const(m_textures))
        delete texture.texture;
}

QSGTexture *MapNode::madeTexture(const Piece &piece)
{
    const auto found = m_textures.find(piece.source);
    if (found == m_textures.end() || found->imageKey != piece.image.cacheKey())
        return nullptr;
    found->lastUsed = m_frame;
    return found->texture;
}

QSGTexture *MapNode::makeTexture(QQuickWindow *window, const Piece &piece)
{
    Texture &entry = m_textures[piece.source];
    // A tile whose image was replaced: every place still showing the old texture is pointed at
    // the new one before this frame is drawn (sync), or goes.
    delete entry.texture;
    entry.texture = window->createTextureFromImage(piece.image);
    entry.texture->setFiltering(QSGTexture::Linear);
    entry.imageKey = piece.image.cacheKey();
    entry.lastUsed = m_frame;
    return entry.texture;
}

void MapNode::show(Place &shown, QSGTexture *texture, const Piece &piece, qreal devicePixelRatio,
                   bool turned)
{
    const bool added = !shown.node;
    if (added) {
        shown.node = new QSGSimpleTextureNode;
        shown.node->setOwnsTexture(false);
    }
    // Always set: a new texture can sit at the address of the one it replaced.
    shown.node->setTexture(texture);
    shown.source = piece.source;
    place(shown.node, piece.target, piece.sourceRect, devicePixelRatio, turned);
    // Only now: the software scene graph draws a node the moment it joins the tree, and a
    // texture node without its texture crashes it.
    if (added)
        m_layers.at(piece.slot.layer)->appendChildNode(shown.node);
}

int MapNode::sync(QQuickWindow *window, const QList<Piece> &pieces,
                  const QList<qreal> &layerOpacity, bool turned)
{
    ++m_frame;
    while (m_layers.size() < layerOpacity.size()) {
        auto *layer = new QSGOpacityNode;
        appendChildNode(layer);
        m_layers.append(layer);
    }
    while (m_layers.size() > layerOpacity.size()) {
        QSGOpacityNode *layer = m_layers.takeLast();
        for (auto it = m_places.begin(); it != m_places.end();) {
            if (it.key().layer >= m_layers.size())
                it = m_places.erase(it);
            else
                ++it;
        }
        removeChildNode(layer);
        delete layer; // and its tile nodes
    }
    for (qsizetype i = 0; i < layerOpacity.size(); ++i)
        m_layers.at(i)->setOpacity(layerOpacity.at(i));

    const qreal dpr = window->effectiveDevicePixelRatio();
    qint64 budget = UploadBytesPerFrame;
    bool madeOne = false;
    const auto mayMake = [&](const Piece &piece) {
        const qint64 bytes = piece.image.sizeInBytes();
        if (madeOne && bytes > budget)
            return false;
        budget -= bytes;
        madeOne = true;
        return true;
    };

    int waiting = 0;
    QHash<Slot, Place> kept;
    kept.reserve(pieces.size());
    // Pieces whose texture is not made yet, at places that show a stand-in meanwhile: they get
    // what the budget leaves once every empty place has had its turn.
    QList<std::pair<const Piece *, Place>> replacing;
    for (const Piece &piece : pieces) {
        if (piece.slot.layer < 0 || piece.slot.layer >= m_layers.size() || piece.image.isNull())
            continue;
        Place shown = m_places.take(piece.slot);
        QSGTexture *texture = madeTexture(piece);
        if (!texture && shown.node) {
            replacing.append({&piece, shown});
            continue;
        }
        if (!texture) {
            if (!mayMake(piece)) {
                ++waiting;
                continue;
            }
            texture = makeTexture(window, piece);
        }
        show(shown, texture, piece, dpr, turned);
        kept.insert(piece.slot, shown);
    }
    for (auto &[piece, shown] : replacing) {
        // Made meanwhile for another place that shows the same tile?
        QSGTexture *texture = madeTexture(*piece);
        if (!texture && mayMake(*piece))
            texture = makeTexture(window, *piece);
        if (texture) {
            show(shown, texture, *piece, dpr, turned);
            kept.insert(piece->slot, shown);
            continue;
        }
        ++waiting;
        // The stand-in stays, at the place's position in this frame.
        const auto stays = m_textures.find(shown.source);
        if (stays == m_textures.end()) {
            shown.node->parent()->removeChildNode(shown.node);
            delete shown.node;
            continue;
        }
        stays->lastUsed = m_frame;
        if (shown.node->texture() != stays->texture)
            shown.node->setTexture(stays->texture);
        place(shown.node, piece->target, shown.node->sourceRect(), dpr, turned);
        kept.insert(piece->slot, shown);
    }
    for (const Place &gone : std::as_const(m_places)) {
        gone.node->parent()->removeChildNode(gone.node);
        delete gone.node;
    }
    m_places = std::move(kept);
    dropSpareTextures();
    return waiting;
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
