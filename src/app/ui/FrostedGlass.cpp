#include "ui/FrostedGlass.h"

#include "ui/AssetImageProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

FrostedGlass::FrostedGlass(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FrostedGlass::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        loadGlass();
}

void FrostedGlass::setPhotoRect(const QRectF &rect)
{
    if (m_photoRect == rect)
        return;
    m_photoRect = rect;
    Q_EMIT photoRectChanged();
    update();
}

void FrostedGlass::setRadius(qreal radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void FrostedGlass::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    Q_EMIT tintChanged();
    update();
}

void FrostedGlass::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    loadGlass();
}

void FrostedGlass::loadGlass()
{
    const bool wasReady = isReady();
    // The program's engine has the provider, with the copy begun ahead; without one (a bare
    // engine), the copy is made here.
    QQmlEngine *engine = qmlEngine(this);
    auto *assets = engine ? dynamic_cast<AssetImageProvider *>(engine->imageProvider(
                                QString::fromLatin1(AssetImageProvider::ProviderId)))
                          : nullptr;
    if (m_source.isEmpty()) {
        m_glass = QImage();
    } else if (assets) {
        m_glass = assets->frosted(m_source, PhotoPointsPerPixel);
    } else {
        AssetImageProvider own;
        m_glass = own.frosted(m_source, PhotoPointsPerPixel);
    }
    if (isReady() != wasReady)
        Q_EMIT readyChanged();
    update();
}

void FrostedGlass::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainterPath pane;
    pane.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!m_glass.isNull() && m_photoRect.isValid()) {
        QBrush glass(m_glass);
        glass.setTransform(QTransform::fromTranslate(m_photoRect.x(), m_photoRect.y())
                               .scale(m_photoRect.width() / m_glass.width(),
                                      m_photoRect.height() / m_glass.height()));
        painter->fillPath(pane, glass);
    }
    if (m_tint.alpha() > 0)
        painter->fillPath(pane, m_tint);
}
