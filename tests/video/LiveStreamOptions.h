#pragma once

#include <QVariantMap>

// The live view's stream options exactly as its page writes them.
inline QVariantMap liveStreamOptions()
{
    return {
        {"cache", "no"},
        {"demuxer-max-bytes", "32768"},
        {"demuxer-max-back-bytes", "32768"},
        {"rtsp-transport", "tcp"},
        {"fflags", "nobuffer"},
        {"profile", "low-latency"},
        {"untimed", "yes"},
        {"framedrop", "yes"},
        {"audio-buffer", "0.05"},
        {"hwdec", "auto"},
        {"vo", "gpu"},
    };
}
