#pragma once

#include "geo/GeoPoint.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Keeps geocoder answers to the position they were asked for. Quick drags send several
// requests at once and their answers can arrive in any order; an answer may label the
// chosen position only if it was asked for exactly that position and is newer than the
// answer shown last. So an answer for a position already left, or one that arrives after
// a later answer, never ends up as the address of the current position.
//
//     const ticket = sequence.begin(lat, lon)
//     tianditu.geocode(lat, lon).then(reply => {
//         if (reply.address !== undefined && sequence.accept(ticket, current.lat, current.lon))
//             address = reply.address
//     })
class GeocodeSequence : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit GeocodeSequence(QObject *parent = nullptr);

    // The ticket of a request about to be sent for this position; tickets grow.
    Q_INVOKABLE int begin(double latitude, double longitude);
    // Whether the answer to `ticket` may label the position chosen now. An accepted answer
    // becomes the newest shown one, so every older ticket is refused from then on.
    Q_INVOKABLE bool accept(int ticket, double latitude, double longitude);

private:
    QHash<int, GeoPoint> m_asked;
    int m_next = 1;
    int m_shown = 0;
};
