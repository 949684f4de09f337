#pragma once

#include <QObject>
#include <QRectF>
#include <QSGSimpleTextureNode>
#include <QSize>
#include <memory>

class MpvCore;
class QOpenGLFramebufferObject;
class QQuickWindow;
struct mpv_render_context;

// Draws an mpv core through mpv's OpenGL render API into a framebuffer of the item's size in
// pixels, which the node shows as an opaque texture drawn one to one.
//
// A video frame is drawn only when mpv says a new one is ready (its update flags, asked for
// before each frame of the window), so frames the window draws for anything else (a control
// that changes, an animation) cost the video nothing; and the picture is opaque, so the scene
// graph draws it without blending and nothing behind it.
//
// Made, used and destroyed by the scene graph on the render thread with the window's OpenGL
// context current. It frees its render context before it lets go of the core, when the player
// is released or at the latest when the scene graph drops the node.
class MpvGlNode : public QObject, public QSGSimpleTextureNode {
    Q_OBJECT
public:
    MpvGlNode(std::shared_ptr<MpvCore> core, QQuickWindow *window);
    ~MpvGlNode() override;

    // While the GUI thread waits: `core` is the player's core (null once released), `pixels`
    // the framebuffer's size, `rect` where the picture goes.
    void sync(const std::shared_ptr<MpvCore> &core, QSize pixels, const QRectF &rect);

private:
    // Before the window draws a frame.
    void render();
    // Makes the render context once the core allows one.
    void createContext();
    void freeContext();

    std::shared_ptr<MpvCore> m_core;
    QQuickWindow *m_window;
    mpv_render_context *m_context = nullptr;
    // mpv refused a context for good: no second try with every frame.
    bool m_refused = false;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    // The framebuffer holds a picture (a new one is black until mpv draws).
    bool m_drawn = false;
};
