#include "PinPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The shadow falls half the elevation below the pin and is blurred with a spread of half of
// it, which is how a material surface that high casts its key shadow.
qreal shadowDrop(qreal elevation)
{
    return elevation * 0.5;
}

qreal shadowSigma(qreal elevation)
{
    return elevation * 0.5;
}

// One pass of a box blur of `radius` pixels over premultiplied pixels, along rows (or along
// columns when `vertical`); pixels beyond the edge count as transparent.
void boxBlur(QImage &image, int radius, bool vertical)
{
    if (radius <= 0)
        return;
    const int width = image.width();
    const int height = image.height();
    const int lines = vertical ? width : height;
    const int length = vertical ? height : width;
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb & {
            return vertical ? reinterpret_cast<QRgb *>(image.scanLine(i))[l]
                            : reinterpret_cast<QRgb *>(image.scanLine(l))[i];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb p = line[static_cast<size_t>(i)];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

} // namespace

PinPainter::PinPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    updateSize();
}

QPainterPath PinPainter::outline(qreal width, qreal height)
{
    const qreal r = width / 2;
    QPainterPath circle;
    circle.addEllipse(QPointF(r, r), r, r);
    QPainterPath triangle;
    triangle.moveTo(r - 0.7 * r, 1.4 * r);
    triangle.lineTo(r, height);
    triangle.lineTo(r + 0.7 * r, 1.4 * r);
    triangle.closeSubpath();
    return circle.united(triangle);
}

void PinPainter::setPinWidth(qreal width)
{
    if (qFuzzyCompare(m_pinWidth, width) || !(width > 0))
        return;
    m_pinWidth = width;
    updateSize();
}

void PinPainter::setPinHeight(qreal height)
{
    if (qFuzzyCompare(m_pinHeight, height) || !(height > 0))
        return;
    m_pinHeight = height;
    updateSize();
}

void PinPainter::setElevation(qreal elevation)
{
    if (m_elevation == elevation || !(elevation >= 0))
        return;
    m_elevation = elevation;
    updateSize();
}

qreal PinPainter::margin() const
{
    // Three standard deviations hold all of the blur that shows.
    return std::ceil(3 * shadowSigma(m_elevation) + shadowDrop(m_elevation));
}

void PinPainter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void PinPainter::setShadowColor(const QColor &color)
{
    if (m_shadowColor == color)
        return;
    m_shadowColor = color;
    Q_EMIT colorChanged();
    update();
}

void PinPainter::updateSize()
{
    const qreal m = margin();
    setImplicitSize(m_pinWidth + 2 * m, m_pinHeight + 2 * m);
    Q_EMIT pinGeometryChanged();
    update();
}

QPainterPath PinPainter::pinPath() const
{
    const qreal m = margin();
    return outline(m_pinWidth, m_pinHeight).translated(m, m);
}

bool PinPainter::contains(const QPointF &point) const
{
    return pinPath().contains(point);
}

QImage PinPainter::shadowImage(qreal devicePixelRatio) const
{
    const QSize pixels(static_cast<int>(std::ceil(width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        p.translate(0, shadowDrop(m_elevation));
        p.fillPath(pinPath(), m_shadowColor);
    }
    // Three box passes come close to a gaussian of the same spread.
    const int radius = static_cast<int>(std::lround(shadowSigma(m_elevation) * devicePixelRatio));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, radius, false);
        boxBlur(image, radius, true);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void PinPainter::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_elevation > 0 && m_shadowColor.alpha() > 0)
        painter->drawImage(QPointF(0, 0), shadowImage(dpr));
    painter->fillPath(pinPath(), m_color);
}

void PinPainter::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
}

void PinPainter::mousePressEvent(QMouseEvent *event)
{
    setPressed(true);
    event->accept();
}

void PinPainter::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && contains(event->position());
    setPressed(false);
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void PinPainter::mouseUngrabEvent()
{
    setPressed(false);
}
