#pragma once

#include <QString>

// GStreamer, which draws the object store's photos and videos and serves
// the live streams. Initialised once, before any thread uses it.
class GstRuntime {
public:
    // Initialises GStreamer and checks that every element the emulator's
    // pipelines use is installed; `error` names the missing ones.
    static bool initialize(QString &error);
};
