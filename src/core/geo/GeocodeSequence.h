#pragma once

#include "geo/GeoPoint.h"

#include <QHash>

// Keeps geocoder answers to the position they were asked for. Quick drags send several
// requests at once and their answers can arrive in any order; an answer may label the
// chosen position only if it was asked for exactly that position and is newer than the
// answer shown last. So an answer for a position already left, or one that arrives after
// a later answer, never ends up as the address of the current position.
//
//     const int ticket = sequence.begin(lat, lon);
//     ... the answer's address, when it has one, labels the position only if
//     sequence.accept(ticket, current.latitude, current.longitude)
class GeocodeSequence {
public:
    // The ticket of a request about to be sent for this position; tickets grow.
    int begin(double latitude, double longitude);
    // Whether the answer to `ticket` may label the position chosen now. An accepted answer
    // becomes the newest shown one, so every older ticket is refused from then on.
    bool accept(int ticket, double latitude, double longitude);

private:
    QHash<int, GeoPoint> m_asked;
    int m_next = 1;
    int m_shown = 0;
};
