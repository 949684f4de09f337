#include "MpvGlRenderer.h"

#include "MpvCore.h"
#include "VideoPlayer.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <mpv/render_gl.h>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

void onUpdate(void *core)
{
    static_cast<MpvCore *>(core)->requestFrame();
}

} // namespace

MpvGlRenderer::MpvGlRenderer(std::shared_ptr<MpvCore> core) : m_core(std::move(core))
{
    createContext();
}

void MpvGlRenderer::createContext()
{
    if (m_context || !m_core || !m_core->claimRenderContext())
        return;
    mpv_opengl_init_params glInit{glProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int result = mpv_render_context_create(&m_context, m_core->handle(), params);
    if (result < 0) {
        qCDebug(lcVideo) << "no OpenGL render context:" << mpv_error_string(result);
        m_context = nullptr;
        m_core->reportRenderer(false);
        m_core.reset();
        return;
    }
    mpv_render_context_set_update_callback(m_context, onUpdate, m_core.get());
    m_core->reportRenderer(true);
}

MpvGlRenderer::~MpvGlRenderer()
{
    freeContext();
}

void MpvGlRenderer::freeContext()
{
    if (m_context) {
        mpv_render_context_free(m_context);
        m_core->releaseRenderContext();
    }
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
