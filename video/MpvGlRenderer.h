#pragma once

#include <QQuickFramebufferObject>
#include <memory>

class MpvCore;
struct mpv_render_context;

// Draws an mpv core into the item's framebuffer through mpv's OpenGL render
// API. Made, used and destroyed by the scene graph on the render thread with
// the window's OpenGL context current; it frees its render context before it
// lets go of the core, when the player is released or at the latest when the
// scene graph drops it.
class MpvGlRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvGlRenderer(std::shared_ptr<MpvCore> core);
    ~MpvGlRenderer() override;

protected:
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;
    void render() override;

private:
    // Makes the render context once the core allows one.
    void createContext();
    void freeContext();

    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
};
