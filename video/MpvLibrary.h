#pragma once

#include <QString>

// libmpv, opened the first time a player needs it rather than linked into the program: it
// brings some 150 libraries of its own (FFmpeg, its codecs, filters, audio outputs), which the
// start of the program and every screen without a video would otherwise load and keep mapped.
// The mpv_* functions the player calls are defined in MpvLibrary.cpp and forward to the
// library's own, so the player is written against <mpv/client.h> as usual. When the library
// cannot be opened, mpv_create() returns null, as it does when mpv cannot start.
class MpvLibrary {
public:
    // Opens the library if it is not open yet (any thread); true when its functions are there.
    static bool load();
    // Why the library could not be opened; empty while it could or has not been tried.
    static QString failure();
};
