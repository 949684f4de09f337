#pragma once

#include <QByteArray>
#include <QImage>

class QThreadPool;

// Turns a tile's body into the image the scene graph uploads, on worker threads of the map's
// own. A panning map receives tiles in bursts of dozens; decoding them on the program's global
// pool would take every core at once from the render thread (and, with a software renderer,
// from its rasteriser threads) and make the frames stutter. The map's pool is small and runs
// below normal priority, so a burst of tiles costs the next frames nothing and arrives a little
// later instead.
class TileDecoder {
public:
    // The image of `data`, in a format the scene graph uploads as it is; null when it is not
    // an image.
    static QImage decode(const QByteArray &data);
    // Where decoding runs; asked for on the GUI thread.
    static QThreadPool &pool();
};
