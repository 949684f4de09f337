#pragma once

#include <QImage>
#include <QtGlobal>

#include <array>
#include <optional>

// The machine-readable send time the live streams carry in every frame, so
// that a benchmark can measure the delay from the stream's source to the
// picture a player shows by decoding a snapshot of it.
//
// The code is a band along the top edge of the frame, one sixteenth of the
// frame's height tall, cut across the full width into 64 cells of equal
// width. Each cell is white (1) or black (0):
//
//   cells  0 to  3   1 0 1 0          start marker
//   cells  4 to 51   48-bit value     milliseconds since the Unix epoch, most significant bit first
//   cells 52 to 59   8-bit check      CRC-8 (polynomial 0x07, initial 0) of the value's 6 bytes,
//   big-endian cells 60 to 63   0 1 0 1          end marker
//
// Every place is a fraction of the frame's size, so a scaled copy of the
// frame decodes as well as the frame itself; a crop of it does not.
class TimeCode {
public:
    static constexpr int Cells = 64;
    static constexpr int DataBits = 48;
    static constexpr int BandDivisor = 16; // band height = frame height / 16
    static constexpr qint64 MaxValue = (qint64(1) << DataBits) - 1;

    // The colour of every cell for `milliseconds` (true: white).
    static std::array<bool, Cells> cells(qint64 milliseconds);
    static quint8 checksum(qint64 milliseconds);

    static int bandHeight(int frameHeight) { return qMax(1, frameHeight / BandDivisor); }
    // The first column of `cell`; cell Cells gives the frame's width.
    static int cellLeft(int cell, int frameWidth) { return int(qint64(cell) * frameWidth / Cells); }

    // Paints the band onto an RGB picture.
    static void paint(QImage &image, qint64 milliseconds);
    // Paints the band onto a planar 4:2:0 YUV frame (I420: luma, then the two
    // half-size chroma planes), in video-range levels.
    static void paintI420(quint8 *luma, int lumaStride, quint8 *cb, int cbStride, quint8 *cr,
                          int crStride, int width, int height, qint64 milliseconds);

    // The value a picture carries, or none when its band is not a valid code
    // (no markers, too little contrast, a wrong check).
    static std::optional<qint64> decode(const QImage &image);
};
