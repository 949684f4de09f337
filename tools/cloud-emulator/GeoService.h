#pragma once

#include "ApiRequest.h"
#include "Gazetteer.h"
#include "HttpReply.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The Tianditu geocoder ("/geocoder", a position to an address) and place
// search ("/v2/search", places by name within a map view) over the built-in
// gazetteer, in plain HTTP beside the tiles. The key and the parameters are
// checked in the service's order (the key first) and refused with its reply
// shapes: an HTML block page without a key, a JSON refusal with HTTP 400 or
// 403 for a key of the wrong length or an unknown one, then each service's
// own failure form.
class GeoService {
public:
    static constexpr const char *GeocoderPath = "/geocoder";
    static constexpr const char *SearchPath = "/v2/search";
    static bool isPath(const QString &path);

    void setKey(const QString &key) { m_key = key; }
    HttpReply handle(const ApiRequest &request) const;

    // Places further away than this are not named: the answer is empty.
    static constexpr double MaxDistanceMetres = 40000;

private:
    std::optional<HttpReply> keyRefusal(const ApiRequest &request) const;
    HttpReply geocode(const ApiRequest &request) const;
    HttpReply search(const ApiRequest &request) const;
    static QJsonObject address(const Gazetteer::Nearest &nearest, double latitude,
                               double longitude);

    QString m_key;
};
