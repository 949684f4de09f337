#include "MpvGlRenderer.h"

#include "MpvCore.h"
#include "VideoPlayer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <mpv/render_gl.h>

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvGlRenderer::MpvGlRenderer(std::shared_ptr<MpvCore> core) : m_core(std::move(core))
{
    createContext();
}

void MpvGlRenderer::createContext()
{
    if (m_context || !m_core)
        return;
    mpv_opengl_init_params glInit{glProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    bool refused = false;
    m_context = m_core->createRenderContext(params, &refused);
    // Refused for good: no second try with every frame.
    if (refused)
        m_core.reset();
}

MpvGlRenderer::~MpvGlRenderer()
{
    freeContext();
}

void MpvGlRenderer::freeContext()
{
    if (m_context)
        m_core->freeRenderContext(m_context);
    m_context = nullptr;
    // Only now: the core must outlive its render context.
    m_core.reset();
}

void MpvGlRenderer::synchronize(QQuickFramebufferObject *item)
{
    // The GUI thread waits while we synchronise.
    if (m_core && !static_cast<VideoPlayer *>(item)->coreForRenderer())
        freeContext();
    else
        createContext();
}

QOpenGLFramebufferObject *MpvGlRenderer::createFramebufferObject(const QSize &size)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    return new QOpenGLFramebufferObject(size, format);
}

void MpvGlRenderer::render()
{
    QOpenGLFramebufferObject *target = framebufferObject();
    if (!m_context || !target)
        return;
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    // mpv leaves its own OpenGL state behind; the scene graph draws next.
    QQuickOpenGLUtils::resetOpenGLState();
}
