#include "TileLayer.h"

#include <algorithm>

TileLayer::TileLayer(QObject *parent) : QObject(parent)
{}

void TileLayer::setUrlTemplate(const QString &urlTemplate)
{
    if (m_urlTemplate == urlTemplate)
        return;
    m_urlTemplate = urlTemplate;
    Q_EMIT urlTemplateChanged();
    Q_EMIT changed();
}

void TileLayer::setSubdomains(const QStringList &subdomains)
{
    if (m_subdomains == subdomains)
        return;
    m_subdomains = subdomains;
    Q_EMIT subdomainsChanged();
    Q_EMIT changed();
}

void TileLayer::setUserAgent(const QString &userAgent)
{
    if (m_userAgent == userAgent)
        return;
    m_userAgent = userAgent;
    Q_EMIT userAgentChanged();
    Q_EMIT changed();
}

void TileLayer::setOpacity(qreal opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    Q_EMIT opacityChanged();
    Q_EMIT changed();
}
