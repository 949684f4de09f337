#include "MpvGlNode.h"

#include "MpvCore.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGTexture>
#include <mpv/render_gl.h>

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvGlNode::MpvGlNode(std::shared_ptr<MpvCore> core, QQuickWindow *window)
    : m_core(std::move(core)), m_window(window)
{
    // One to one: the framebuffer has the item's size in pixels.
    setFiltering(QSGTexture::Nearest);
    setOwnsTexture(true);
    connect(window, &QQuickWindow::beforeRendering, this, &MpvGlNode::render, Qt::DirectConnection);
    createContext();
}

MpvGlNode::~MpvGlNode()
{
    freeContext();
}

void MpvGlNode::createContext()
{
    if (m_context || !m_core || m_refused)
        return;
    mpv_opengl_init_params glInit{glProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context = m_core->createRenderContext(params, &m_refused);
    if (m_refused)
        m_core.reset();
}

void MpvGlNode::freeContext()
{
    if (m_context)
        m_core->freeRenderContext(m_context);
    m_context = nullptr;
    // Only now: the core must outlive its render context.
    m_core.reset();
}

void MpvGlNode::sync(const std::shared_ptr<MpvCore> &core, QSize pixels, const QRectF &rect)
{
    if (!core) {
        // Released: the context goes now, on this thread, before the core can.
        freeContext();
    } else if (!m_core && !m_refused) {
        // Shown before the player had its core.
        m_core = core;
    }
    createContext();

    pixels = pixels.expandedTo(QSize(1, 1));
    if (!m_framebuffer || m_framebuffer->size() != pixels) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        // No alpha channel: opaque. The node owns the texture object, not the OpenGL texture
        // (the framebuffer's); the one it replaces goes here.
        setTexture(QNativeInterface::QSGOpenGLTexture::fromNative(framebuffer->texture(), m_window,
                                                                  pixels, {}));
        m_framebuffer = std::move(framebuffer);
        m_drawn = false;
    }
    if (rect != this->rect())
        setRect(rect);
}

void MpvGlNode::render()
{
    if (!m_context || !m_framebuffer)
        return;
    // Asked after every update callback, as mpv wants; without a new frame the framebuffer
    // still holds the picture it shows.
    const uint64_t flags = mpv_render_context_update(m_context);
    if (m_drawn && !(flags & MPV_RENDER_UPDATE_FRAME))
        return;
    m_window->beginExternalCommands();
    QQuickOpenGLUtils::resetOpenGLState();
    mpv_opengl_fbo fbo{static_cast<int>(m_framebuffer->handle()), m_framebuffer->width(),
                       m_framebuffer->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    // mpv leaves its own OpenGL state behind; the scene graph draws next.
    QQuickOpenGLUtils::resetOpenGLState();
    m_window->endExternalCommands();
    m_drawn = true;
    markDirty(QSGNode::DirtyMaterial);
}
