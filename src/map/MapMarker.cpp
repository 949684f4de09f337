#include "MapMarker.h"

#include "MapView.h"

#include <cmath>

MapMarker::MapMarker(QQuickItem *parent) : QQuickItem(parent)
{}

void MapMarker::setLatitude(double latitude)
{
    if (m_latitude == latitude || (std::isnan(m_latitude) && std::isnan(latitude)))
        return;
    m_latitude = latitude;
    Q_EMIT latitudeChanged();
    placeInView();
}

void MapMarker::setLongitude(double longitude)
{
    if (m_longitude == longitude || (std::isnan(m_longitude) && std::isnan(longitude)))
        return;
    m_longitude = longitude;
    Q_EMIT longitudeChanged();
    placeInView();
}

void MapMarker::setAnchorPoint(QPointF anchorPoint)
{
    if (m_anchorPoint == anchorPoint)
        return;
    m_anchorPoint = anchorPoint;
    Q_EMIT anchorPointChanged();
    placeInView();
}

bool MapMarker::hasPosition() const
{
    return std::isfinite(m_latitude) && std::isfinite(m_longitude);
}

void MapMarker::placeInView()
{
    if (auto *view = qobject_cast<MapView *>(parentItem()))
        view->placeMarker(this);
}
