#pragma once

#include "geo/GeoPoint.h"

#include <QString>
#include <QVariant>

#include <optional>

// The location picker's rules for where the pin goes: the start position, and a place
// chosen from the search results.
class LocationChoice {
public:
    // Where the picker starts when the camera has no position.
    static constexpr double DefaultLatitude = 39.907334;
    static constexpr double DefaultLongitude = 116.391231;
    static constexpr int CameraZoom = 15;
    static constexpr int FoundZoom = 16;

    struct Start {
        GeoPoint position;
        // True when the camera's own position is used (ask the geocoder for it);
        // false for the default (look up the device position).
        bool known = false;
    };
    // The camera's position when both coordinates are other than 0 (and finite), else the
    // default: latitude 22.5 with longitude 0 counts as no position.
    static Start start(double latitude, double longitude);

    struct Place {
        QString latitude;
        QString longitude;
        QString name;
    };
    // What a click on a search result hands back: its `lonlat` as text split at ",";
    // nullopt unless that gives exactly two pieces (the longitude first). The name is the
    // place's `name`, the empty text when absent.
    static std::optional<Place> choose(const QVariant &place);
    // Both texts parsed as decimal numbers (surrounding blanks allowed); nullopt unless
    // both parse to a latitude within ±90 and a longitude within ±180.
    static std::optional<GeoPoint> parse(const QString &latitude, const QString &longitude);

    // A result row's two lines; each the empty text when absent or not text.
    static QString placeName(const QVariant &place);
    static QString placeAddress(const QVariant &place);
};
