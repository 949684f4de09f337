#pragma once

#include <QString>

// How the on-screen controls write a play position or a duration.
class PlaybackTime {
public:
    // "m:ss" below an hour, "h:mm:ss" from an hour on; whole seconds, rounded
    // down. Unknown, negative or infinite times read "0:00".
    static QString text(double seconds);
};
