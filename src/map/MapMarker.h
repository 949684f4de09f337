#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An item that a MapView keeps at a geographic position as the map moves: the view places it
// so that its `anchorPoint` (in the marker's own coordinates) lies on the position. Declared
// inside a MapView, directly or from a Repeater there. Markers stay upright when the map
// turns. A marker with a latitude or longitude that is not a number is not placed.
class MapMarker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY latitudeChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY longitudeChanged)
    Q_PROPERTY(QPointF anchorPoint READ anchorPoint WRITE setAnchorPoint NOTIFY anchorPointChanged)
public:
    explicit MapMarker(QQuickItem *parent = nullptr);

    double latitude() const { return m_latitude; }
    void setLatitude(double latitude);
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude);
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(QPointF anchorPoint);

    bool hasPosition() const;

Q_SIGNALS:
    void latitudeChanged();
    void longitudeChanged();
    void anchorPointChanged();

private:
    void placeInView();

    double m_latitude = qQNaN();
    double m_longitude = qQNaN();
    QPointF m_anchorPoint;
};
