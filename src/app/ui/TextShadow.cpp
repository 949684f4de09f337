#include "ui/TextShadow.h"

#include "ui/ImageBlur.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

TextShadow::TextShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{}

void TextShadow::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    changed();
}

void TextShadow::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    changed();
}

void TextShadow::setHorizontalAlignment(int alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    changed();
}

void TextShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    changed();
}

void TextShadow::setRadius(qreal radius)
{
    if (m_radius == radius || !(radius >= 0))
        return;
    m_radius = radius;
    Q_EMIT extentChanged();
    changed();
}

void TextShadow::setOffset(const QPointF &offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    Q_EMIT extentChanged();
    changed();
}

qreal TextShadow::sigma() const
{
    return m_radius > 0 ? (m_radius + 1) / 3.3333 : 0;
}

qreal TextShadow::extent() const
{
    // Three deviations hold all of the blur that shows.
    return std::ceil(3 * sigma() + std::max(std::abs(m_offset.x()), std::abs(m_offset.y())));
}

void TextShadow::changed()
{
    m_shadow = QImage();
    Q_EMIT shadowChanged();
    update();
}

void TextShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_shadow = QImage();
        update();
    }
}

QImage TextShadow::shadowImage(qreal devicePixelRatio) const
{
    const QSize pixels(int(std::ceil(width() * devicePixelRatio)),
                       int(std::ceil(height() * devicePixelRatio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!m_text.isEmpty() && m_color.alpha() > 0) {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        p.setFont(m_font);
        p.setPen(m_color);
        // The text's box, moved by the offset.
        const qreal e = extent();
        const QRectF box(e + m_offset.x(), e + m_offset.y(), width() - 2 * e, height() - 2 * e);
        const int horizontal = m_alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        p.drawText(box,
                   (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                   m_text);
    }
    image = ImageBlur::gaussian(image, sigma() * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void TextShadow::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (m_shadow.isNull() || m_shadow.devicePixelRatio() != dpr)
        m_shadow = shadowImage(dpr);
    if (!m_shadow.isNull())
        painter->drawImage(QPointF(0, 0), m_shadow);
}
