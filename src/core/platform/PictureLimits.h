#pragma once

#include <QtGlobal>

// What one picture from the network (a thumbnail, a preview, an avatar, a camera's picture,
// a map tile) may cost at most. Every byte comes from a server the program does not control,
// and the image loader keeps a whole body in memory before it decodes it, so each bound is
// a bound on the program's memory, disk and processor time.
struct PictureLimits {
    // The largest body accepted. A camera's full-size photo is a few megabytes, an HD still
    // some ten; a body past this is no picture of ours. The loader holds the body and the
    // disk cache keeps it, so this bounds both, with room under the cache's size for many.
    static constexpr qint64 MaxBytes = 20ll * 1024 * 1024;
    // The largest width and height a picture may declare. A decoded picture takes four bytes
    // a pixel (8192 × 8192 is 256 MiB), and a small file can declare far more pixels than
    // it carries, which the decoder would work through all the same.
    static constexpr int MaxSide = 8192;
    // Silence (nothing arrives) and the whole transfer.
    static constexpr int SilenceMs = 15000;
    static constexpr int DeadlineMs = 60000;

    qint64 maxBytes = MaxBytes;
    int maxSide = MaxSide;
    int silenceMs = SilenceMs;
    int deadlineMs = DeadlineMs;
};
