#include "MpvSoftwareNode.h"

#include "MpvCore.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGTexture>
#include <mpv/render.h>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

namespace {

void onUpdate(void *core)
{
    static_cast<MpvCore *>(core)->requestFrame();
}

} // namespace

MpvSoftwareNode::MpvSoftwareNode(std::shared_ptr<MpvCore> core, QQuickWindow *window)
    : m_core(std::move(core)), m_window(window)
{
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int result = mpv_render_context_create(&m_context, m_core->handle(), params);
    if (result < 0) {
        qCDebug(lcVideo) << "no software render context:" << mpv_error_string(result);
        m_context = nullptr;
        m_core->reportRenderer(false);
        return;
    }
    mpv_render_context_set_update_callback(m_context, onUpdate, m_core.get());
    setOwnsTexture(true);
    m_core->reportRenderer(true);
}

MpvSoftwareNode::~MpvSoftwareNode()
{
    if (m_context)
        mpv_render_context_free(m_context);
}

void MpvSoftwareNode::renderFrame(const QSize &pixelSize, const QRectF &rect)
{
    if (!m_context || pixelSize.isEmpty())
        return;
    if (m_image.size() != pixelSize) {
        // "rgb0" is this byte order on every machine.
        m_image = QImage(pixelSize, QImage::Format_RGBX8888);
        m_image.fill(Qt::black);
    }
    int size[2] = {m_image.width(), m_image.height()};
    size_t stride = static_cast<size_t>(m_image.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_image.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    setTexture(m_window->createTextureFromImage(m_image));
    setRect(rect);
    markDirty(QSGNode::DirtyMaterial);
}
