#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The location picker's rules and texts for QML. Positions go in as two numbers and come
// back as { latitude, longitude } maps; "nothing" comes back as undefined.
class LocationChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double defaultLatitude READ defaultLatitude CONSTANT)
    Q_PROPERTY(double defaultLongitude READ defaultLongitude CONSTANT)
    // The zoom of the first view, and the zoom after a jump to the device or a place.
    Q_PROPERTY(int cameraZoom READ cameraZoom CONSTANT)
    Q_PROPERTY(int foundZoom READ foundZoom CONSTANT)
public:
    explicit LocationChoices(QObject *parent = nullptr);

    double defaultLatitude() const;
    double defaultLongitude() const;
    int cameraZoom() const;
    int foundZoom() const;

    // { latitude, longitude, known }: known is true when the camera's own position is
    // used (ask the geocoder), false for the default (look up the device position).
    Q_INVOKABLE QVariantMap start(double latitude, double longitude) const;
    // "39.907334, 116.391231".
    Q_INVOKABLE QString coordinatesLine(double latitude, double longitude) const;
    // The visible bounds text for the place search: "west,south,east,north".
    Q_INVOKABLE QString boundsText(double west, double south, double east, double north) const;

    // A click on a search result: { latitude, longitude, name } as texts, or undefined
    // when the place cannot be chosen (its `lonlat` is not two pieces).
    Q_INVOKABLE QVariant choosePlace(const QVariantMap &place) const;
    // The chosen place's texts as a position { latitude, longitude }, or undefined.
    Q_INVOKABLE QVariant parsePosition(const QString &latitude, const QString &longitude) const;
    Q_INVOKABLE QString placeName(const QVariantMap &place) const;
    Q_INVOKABLE QString placeAddress(const QVariantMap &place) const;
};
