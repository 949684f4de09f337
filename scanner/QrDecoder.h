#pragma once

#include <QString>

class QImage;
class QVideoFrame;

// Reads QR codes out of a picture: a camera frame, a picture in memory or a picture file, all
// through one zxing-cpp call with the same settings, so that a code a photo shows reads the
// same from the camera as from a file. Holds no state: safe on any thread, and meant for a
// worker thread, since a large photo takes a noticeable fraction of a second.
class QrDecoder {
public:
    enum class Outcome {
        // A code with text was found; `text` holds the first one's text, whole.
        Text,
        // The picture was read but holds no code that could be decoded.
        NoCode,
        // Every code found carries no text.
        NoText,
        // No picture at all: an empty image, a frame that cannot be read, a file that is no
        // picture.
        Unreadable,
    };

    struct Result {
        Outcome outcome = Outcome::Unreadable;
        QString text;
    };

    static Result decode(const QImage &image);
    // Reads the frame's brightness straight from its memory where the pixel format allows,
    // without converting the frame to a picture first.
    static Result decode(const QVideoFrame &frame);
    // A picture file of any format Qt reads, turned upright as its EXIF orientation says.
    static Result decodeFile(const QString &path);
};
