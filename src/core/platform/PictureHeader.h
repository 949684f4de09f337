#pragma once

#include <QByteArrayView>
#include <QSize>

// The width and height a picture declares in its header, read from its first bytes without
// decoding anything: PNG (APNG too), JPEG, GIF, BMP, WebP and TIFF. What the image loader
// then decodes is refused on this when it is too large (PictureNetworkManager).
class PictureHeader {
public:
    enum class Status {
        // A format read here, but its size is not within these bytes (yet).
        Incomplete,
        // `size` is what the header declares.
        Found,
        // Not one of the formats read here: nothing is known.
        Unknown,
        // One of the formats read here, but its header is broken.
        Malformed,
    };

    Status status = Status::Unknown;
    QSize size;

    // Reads the header from `bytes`, the start of the file.
    static PictureHeader read(QByteArrayView bytes);
};
