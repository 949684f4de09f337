#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The two Tianditu requests the location picker sends: the geocoder (a position to an
// address) and the place search (a name within the visible map). Both are GET requests
// to "http://" + the service host, with the JSON text `postStr`, a `type` and the key `tk`
// as query parameters. Every query value is percent-encoded whole, so a keyword holding
// '&', '+', '#' or '=' reaches the service as the text the user typed.
class TiandituQuery {
public:
    static constexpr const char *GeocoderPath = "/geocoder";
    static constexpr const char *SearchPath = "/v2/search";

    // {"lon":116.391231,"lat":39.907334,"ver":1}: members in this order, no spaces, the
    // coordinates in their shortest round-trip form. Empty when a coordinate is not finite.
    static QByteArray geocoderPostStr(double latitude, double longitude);
    // Invalid when a coordinate is not finite.
    static QUrl geocoderUrl(const QString &host, double latitude, double longitude,
                            const QString &key);

    // West, south, east, north, each in its shortest round-trip form, joined by ",".
    // Empty when a bound is not finite.
    static QString boundsText(double west, double south, double east, double north);
    // {"keyWord":...,"level":"15","mapBound":...,"queryType":"7","start":"0","count":"10"}:
    // all members JSON strings, the keyword escaped as JSON requires.
    static QByteArray searchPostStr(const QString &keyword, const QString &bounds);
    static QUrl searchUrl(const QString &host, const QString &keyword, const QString &bounds,
                          const QString &key);
    // The search request as the debug log shows it: address, `postStr` and `type`, never
    // the key.
    static QString searchLogText(const QString &host, const QString &keyword,
                                 const QString &bounds);

private:
    static QUrl url(const QString &host, const char *path, const QByteArray &postStr,
                    const char *type, const QString &key);
};
