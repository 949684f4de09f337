#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Reading what the Tianditu geocoder and place search answer. Each reader takes the
// HTTP status and the body exactly as they arrived and decides what the location
// picker does with them; nothing here trusts the body's shape.
class TiandituReply {
public:
    struct Geocode {
        enum class Kind {
            Address,  // `address` labels the position it was asked for (it may be empty)
            Unusable, // the address stays as it was
            Failed,   // the same, and `error` goes to the debug log
        };
        Kind kind = Kind::Unusable;
        QString address;
        QString error;
    };

    // Usable only with HTTP status 200, a `status` that is the text "0" (the number 0 is
    // not) and a `result` object: its `formatted_address`, or when that is empty its
    // `addressComponent`.`address`; a missing or non-text field counts as empty.
    static Geocode readGeocode(int httpStatus, const QByteArray &body);

    struct Search {
        enum class Kind {
            Places,    // the result list becomes `places`
            Emptied,   // the result list is emptied
            Unchanged, // the result list stays as it was
        };
        Kind kind = Kind::Unchanged;
        QVariantList places;
        // For the debug log, in order.
        QStringList log;
    };

    // Places when the HTTP status is 200, the body a JSON object, its `status`.`infocode`
    // 1000 (a number or a text) and its `pois` an array. A body that is text rather than
    // a JSON object or array empties the list, as does any status but 200; other JSON
    // leaves it as it was.
    static Search readSearch(int httpStatus, const QByteArray &body);
    // A search whose request failed (no connection, time-out, a reply too large).
    static Search searchFailed(const QString &error, const QByteArray &body);

    // `status`.`infocode` as text: a whole number in plain digits, a text as it is,
    // the empty text when `status` is not an object or has no code.
    static QString infocodeText(const QVariant &status);
};
