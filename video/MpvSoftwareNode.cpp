#include "MpvSoftwareNode.h"

#include "MpvCore.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <mpv/render.h>

MpvSoftwareNode::MpvSoftwareNode(std::shared_ptr<MpvCore> core, QQuickWindow *window)
    : m_core(std::move(core)), m_window(window)
{
    setOwnsTexture(true);
    // Black until the first frame: the scene graph needs a texture at once.
    QImage black(1, 1, QImage::Format_RGBX8888);
    black.fill(Qt::black);
    setTexture(m_window->createTextureFromImage(black));
    createContext();
}

MpvSoftwareNode::~MpvSoftwareNode()
{
    if (m_context)
        m_core->freeRenderContext(m_context);
}

void MpvSoftwareNode::createContext()
{
    if (m_context || !m_core)
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    bool refused = false;
    m_context = m_core->createRenderContext(params, &refused);
    // Refused for good: no second try with every frame.
    if (refused)
        m_core.reset();
}

void MpvSoftwareNode::renderFrame(const QSize &pixelSize, const QRectF &rect)
{
    createContext();
    if (this->rect() != rect)
        setRect(rect);
    if (!m_context || pixelSize.isEmpty())
        return;
    // Asked after every update callback, as mpv wants; the picture is drawn again only when
    // there is a new frame or a new size, not whenever the item is synchronised.
    const uint64_t flags = mpv_render_context_update(m_context);
    if (m_image.size() == pixelSize && !(flags & MPV_RENDER_UPDATE_FRAME))
        return;
    const bool resized = m_image.size() != pixelSize;
    if (resized || !m_image.isDetached()) {
        // "rgb0" is this byte order on every machine. The last frame's texture may still hold
        // the old image; a new one costs less than copying it to write over it.
        m_image = QImage(pixelSize, QImage::Format_RGBX8888);
        if (resized)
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
    // mpv leaves the fourth byte undefined; the format needs it opaque.
    for (int y = 0; y < m_image.height(); ++y) {
        uchar *line = m_image.scanLine(y);
        for (int x = 0; x < m_image.width(); ++x)
            line[x * 4 + 3] = 0xff;
    }
    setTexture(m_window->createTextureFromImage(m_image));
    markDirty(QSGNode::DirtyMaterial);
}
