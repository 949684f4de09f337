#pragma once

#include <QImage>
#include <QSGSimpleTextureNode>
#include <memory>

class MpvCore;
class QQuickWindow;
struct mpv_render_context;

// The fallback for a scene graph that is not OpenGL: mpv's software render
// API draws each frame into an image, which the node shows as a texture.
// Owned by the scene graph; frees its render context before it lets go of the
// core.
class MpvSoftwareNode : public QSGSimpleTextureNode {
public:
    MpvSoftwareNode(std::shared_ptr<MpvCore> core, QQuickWindow *window);
    ~MpvSoftwareNode() override;

    // Shows the picture over `rect`, drawing it at `pixelSize` when mpv has a
    // new frame (or the size changed), once the core allows a render context
    // for this node.
    void renderFrame(const QSize &pixelSize, const QRectF &rect);

private:
    void createContext();

    std::shared_ptr<MpvCore> m_core;
    QQuickWindow *m_window;
    mpv_render_context *m_context = nullptr;
    QImage m_image;
};
