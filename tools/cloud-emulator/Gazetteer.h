#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// A small list of named places with their administrative regions, read from
// the built-in gazetteer.json: enough for the geocoder to name any position
// around the demo cameras and for the place search to find them by name.
class Gazetteer {
public:
    struct Place {
        QString name;
        QString englishName; // matched by the search beside the name
        QString lonlat;      // "longitude,latitude", as the service writes it
        double longitude = 0;
        double latitude = 0;
        QString address; // empty for a place without one
        QString town;
        QString road;
        QString county;
        QString countyCode;
        QString city;
        QString cityCode;
        QString province;
        QString provinceCode;
    };
    struct Nearest {
        const Place *place = nullptr;
        double metres = 0;
    };

    // The gazetteer built into the program.
    static const Gazetteer &builtIn();
    // Reads `document`; places without a usable lonlat or region are skipped.
    static Gazetteer fromJson(const QJsonObject &document);

    const QList<Place> &places() const { return m_places; }
    Nearest nearest(double latitude, double longitude) const;
    // Places whose name, English name or address contains `keyword`, ignoring case.
    QList<const Place *> matching(const QString &keyword) const;

    // Great-circle distance on a spherical Earth.
    static double distanceMetres(double latitudeA, double longitudeA, double latitudeB,
                                 double longitudeB);
    // The direction from A to B as one of the eight winds in Chinese.
    static QString direction(double latitudeA, double longitudeA, double latitudeB,
                             double longitudeB);

private:
    QList<Place> m_places;
};
