// What the Tianditu geocoder and place search answer, as raw bodies: TiandituReply's geocode
// and search readers under the HTTP statuses that matter, and for every place of a search
// the location picker's choice, its texts and the position parsed from them.
#include "FuzzInput.h"
#include "geo/GeoText.h"
#include "geo/LocationChoice.h"
#include "geo/PlaceListModel.h"
#include "geo/TiandituReply.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInput::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);

    for (const int status : {200, 204, 500}) {
        const TiandituReply::Geocode geocode = TiandituReply::readGeocode(status, body);
        FuzzInput::require(geocode.kind != TiandituReply::Geocode::Kind::Failed ||
                               !geocode.error.isEmpty(),
                           "a failed geocode says why");
        (void)TiandituReply::readSearch(status, body);
    }
    (void)TiandituReply::searchFailed(QStringLiteral("Operation canceled"), body);

    TiandituReply::Search search = TiandituReply::readSearch(200, body);
    // A body that is one place, so that its fields are fuzzed at the top level.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (document.isObject())
        search.places.append(document.object().toVariantMap());
    // The search dialog's rows.
    PlaceListModel rows;
    rows.setPlaces(search.places);
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (const int role : rows.roleNames().keys())
            (void)rows.data(rows.index(row), role);
    }
    for (const QVariant &place : search.places) {
        (void)LocationChoice::placeName(place);
        (void)LocationChoice::placeAddress(place);
        const std::optional<LocationChoice::Place> chosen = LocationChoice::choose(place);
        if (!chosen)
            continue;
        const std::optional<GeoPoint> point =
            LocationChoice::parse(chosen->latitude, chosen->longitude);
        if (!point)
            continue;
        FuzzInput::require(std::isfinite(point->latitude) && std::fabs(point->latitude) <= 90.0 &&
                               std::isfinite(point->longitude) &&
                               std::fabs(point->longitude) <= 180.0,
                           "a chosen place lies on the globe");
        const LocationChoice::Start start =
            LocationChoice::start(point->latitude, point->longitude);
        (void)GeoText::coordinatesLine(start.position.latitude, start.position.longitude);
        (void)GeoText::positionLine(point->latitude, point->longitude);
    }
    return 0;
}
