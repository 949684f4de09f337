#include "PictureHeader.h"

#include <limits>
#include <optional>

namespace {

using Status = PictureHeader::Status;

PictureHeader incomplete()
{
    return {Status::Incomplete, {}};
}

PictureHeader malformed()
{
    return {Status::Malformed, {}};
}

PictureHeader found(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return malformed();
    // Kept apart from the limits: a size beyond int is as large as can be.
    constexpr qint64 Largest = std::numeric_limits<int>::max();
    return {Status::Found, QSize(int(qMin(width, Largest)), int(qMin(height, Largest)))};
}

bool startsWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

// True when `bytes` is shorter than `prefix` but could still become it.
bool couldStartWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.size() < prefix.size() && prefix.first(bytes.size()) == bytes;
}

quint32 byteAt(QByteArrayView bytes, qsizetype at)
{
    return quint8(bytes.at(at));
}

quint32 big16(QByteArrayView bytes, qsizetype at)
{
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

quint32 big32(QByteArrayView bytes, qsizetype at)
{
    return big16(bytes, at) << 16 | big16(bytes, at + 2);
}

quint32 little16(QByteArrayView bytes, qsizetype at)
{
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

quint32 little24(QByteArrayView bytes, qsizetype at)
{
    return little16(bytes, at) | byteAt(bytes, at + 2) << 16;
}

quint32 little32(QByteArrayView bytes, qsizetype at)
{
    return little16(bytes, at) | little16(bytes, at + 2) << 16;
}

const QByteArrayView PngSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArrayView JpegStart("\xff\xd8", 2);
const QByteArrayView TiffLittle("II*\0", 4);
const QByteArrayView TiffBig("MM\0*", 4);

PictureHeader readPng(QByteArrayView bytes)
{
    if (bytes.size() < 24)
        return incomplete();
    if (bytes.sliced(12, 4) != QByteArrayView("IHDR"))
        return malformed();
    return found(big32(bytes, 16), big32(bytes, 20));
}

PictureHeader readGif(QByteArrayView bytes)
{
    if (bytes.size() < 10)
        return incomplete();
    return found(little16(bytes, 6), little16(bytes, 8));
}

PictureHeader readBmp(QByteArrayView bytes)
{
    if (bytes.size() < 26)
        return incomplete();
    if (little32(bytes, 14) == 12) // the old OS/2 header: 16-bit sizes
        return found(little16(bytes, 18), little16(bytes, 20));
    const auto width = qint32(little32(bytes, 18));
    const auto height = qint32(little32(bytes, 22));
    // A negative height is a picture stored top row first.
    return found(qint64(width), qAbs(qint64(height)));
}

PictureHeader readWebp(QByteArrayView bytes)
{
    if (bytes.size() < 16)
        return incomplete();
    const QByteArrayView chunk = bytes.sliced(12, 4);
    const bool lossless = chunk == QByteArrayView("VP8L");
    if (bytes.size() < (lossless ? 25 : 30))
        return incomplete();
    if (chunk == QByteArrayView("VP8X"))
        return found(qint64(little24(bytes, 24)) + 1, qint64(little24(bytes, 27)) + 1);
    if (lossless) {
        if (byteAt(bytes, 20) != 0x2f)
            return malformed();
        const quint32 bits = little32(bytes, 21);
        return found(qint64(bits & 0x3fff) + 1, qint64((bits >> 14) & 0x3fff) + 1);
    }
    if (chunk == QByteArrayView("VP8 ")) {
        if (bytes.sliced(23, 3) != QByteArrayView("\x9d\x01\x2a", 3))
            return malformed();
        return found(little16(bytes, 26) & 0x3fff, little16(bytes, 28) & 0x3fff);
    }
    return malformed();
}

bool isStartOfFrame(quint32 marker)
{
    // SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
           marker != 0xcc;
}

PictureHeader readJpeg(QByteArrayView bytes)
{
    qsizetype at = 2;
    while (true) {
        // A marker: one or more 0xFF, then its code.
        if (at >= bytes.size())
            return incomplete();
        if (byteAt(bytes, at) != 0xff)
            return malformed();
        while (at < bytes.size() && byteAt(bytes, at) == 0xff)
            ++at;
        if (at >= bytes.size())
            return incomplete();
        const quint32 marker = byteAt(bytes, at++);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // no length of their own
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x00)
            return malformed(); // a second start, the end or the picture data before a frame
        if (at + 2 > bytes.size())
            return incomplete();
        const quint32 length = big16(bytes, at);
        if (length < 2)
            return malformed();
        if (isStartOfFrame(marker)) {
            if (length < 7)
                return malformed();
            if (at + 7 > bytes.size())
                return incomplete();
            // Precision, then height and width. A height of 0 (given later) is refused too.
            return found(big16(bytes, at + 5), big16(bytes, at + 3));
        }
        at += length;
    }
}

// The value of a SHORT or LONG entry of a TIFF directory.
std::optional<quint32> tiffValue(QByteArrayView bytes, qsizetype entry, bool big)
{
    const quint32 type = big ? big16(bytes, entry + 2) : little16(bytes, entry + 2);
    if (type == 3)
        return big ? big16(bytes, entry + 8) : little16(bytes, entry + 8);
    if (type == 4)
        return big ? big32(bytes, entry + 8) : little32(bytes, entry + 8);
    return std::nullopt;
}

PictureHeader readTiff(QByteArrayView bytes, bool big)
{
    if (bytes.size() < 8)
        return incomplete();
    const qint64 directory = big ? big32(bytes, 4) : little32(bytes, 4);
    if (directory < 8)
        return malformed();
    if (directory + 2 > bytes.size())
        return incomplete();
    const quint32 entries = big ? big16(bytes, directory) : little16(bytes, directory);
    std::optional<quint32> width;
    std::optional<quint32> height;
    for (quint32 i = 0; i < entries; ++i) {
        const qsizetype entry = qsizetype(directory + 2 + 12 * qint64(i));
        if (entry + 12 > bytes.size())
            return incomplete();
        const quint32 tag = big ? big16(bytes, entry) : little16(bytes, entry);
        if (tag == 256)
            width = tiffValue(bytes, entry, big);
        else if (tag == 257)
            height = tiffValue(bytes, entry, big);
        if (width && height)
            return found(*width, *height);
    }
    return malformed();
}

} // namespace

PictureHeader PictureHeader::read(QByteArrayView bytes)
{
    if (startsWith(bytes, PngSignature))
        return readPng(bytes);
    if (startsWith(bytes, JpegStart))
        return readJpeg(bytes);
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return readGif(bytes);
    if (startsWith(bytes, TiffLittle))
        return readTiff(bytes, false);
    if (startsWith(bytes, TiffBig))
        return readTiff(bytes, true);
    if (bytes.size() >= 12 && startsWith(bytes, "RIFF") &&
        bytes.sliced(8, 4) == QByteArrayView("WEBP"))
        return readWebp(bytes);
    if (startsWith(bytes, "BM") && bytes.size() >= 18)
        return readBmp(bytes);
    // Too short to tell yet.
    if (couldStartWith(bytes, PngSignature) || couldStartWith(bytes, JpegStart) ||
        couldStartWith(bytes, "GIF87a") || couldStartWith(bytes, "GIF89a") ||
        couldStartWith(bytes, TiffLittle) || couldStartWith(bytes, TiffBig) ||
        (bytes.size() < 12 && startsWith(bytes, "RIFF")) || couldStartWith(bytes, "RIFF") ||
        (bytes.size() < 18 && startsWith(bytes, "BM")) || couldStartWith(bytes, "BM"))
        return incomplete();
    return {};
}
