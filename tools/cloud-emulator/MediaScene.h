#pragma once

#include <QImage>
#include <QtGlobal>

// The pictures of the object store's photos and videos: a trail camera's
// view of a clearing (sky, hills, trees, ground, now and then an animal),
// varied by a scene number and darkened to an infrared look at night, with
// a black strip along the bottom for the caption. Shapes only, no text:
// MediaGenerator writes the text over it.
class MediaScene {
public:
    // `progress` runs from 0 to 1 over a video (an animal crosses the
    // clearing); a photo is drawn at progress 0.
    static QImage render(quint32 scene, bool night, int width, int height, double progress,
                         bool video);
    // The height of the caption strip in a picture `height` tall.
    static int stripHeight(int height) { return qMax(8, height / 12); }
};
