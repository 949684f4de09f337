#include "TimeCode.h"

#include <QColor>
#include <QPainter>

namespace {

constexpr int MarkerCells = 4;
constexpr int FirstDataCell = MarkerCells;
constexpr int FirstCheckCell = FirstDataCell + TimeCode::DataBits;
constexpr int FirstEndCell = FirstCheckCell + 8;
static_assert(FirstEndCell + MarkerCells == TimeCode::Cells);

// Video-range levels: an encoder keeps them as they are, where full-range
// extremes may be clipped on the way.
constexpr quint8 WhiteLuma = 235;
constexpr quint8 BlackLuma = 16;
constexpr quint8 NeutralChroma = 128;
// A band whose white and black markers differ by less is no code.
constexpr double MinimumContrast = 64;

bool startMarker(int i)
{
    return i % 2 == 0;
}

bool endMarker(int i)
{
    return i % 2 == 1;
}

void fillPlane(quint8 *plane, int stride, int left, int right, int rows, quint8 value)
{
    for (int row = 0; row < rows; ++row)
        std::fill(plane + qsizetype(row) * stride + left, plane + qsizetype(row) * stride + right,
                  value);
}

// The mean grey level of the middle half of a cell, away from the edges
// that scaling and compression blur.
double cellLevel(const QImage &image, int cell, int band)
{
    const int left = TimeCode::cellLeft(cell, image.width());
    const int right = TimeCode::cellLeft(cell + 1, image.width());
    const int width = right - left;
    const int x0 = left + width / 4;
    const int x1 = qMax(x0 + 1, right - width / 4);
    const int y0 = band / 4;
    const int y1 = qMax(y0 + 1, band - band / 4);
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
            sum += qGray(line[x]);
            ++count;
        }
    }
    return sum / count;
}

} // namespace

quint8 TimeCode::checksum(qint64 milliseconds)
{
    quint8 crc = 0;
    for (int byte = 5; byte >= 0; --byte) {
        crc ^= quint8(milliseconds >> (8 * byte));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

std::array<bool, TimeCode::Cells> TimeCode::cells(qint64 milliseconds)
{
    const qint64 value = milliseconds & MaxValue;
    const quint8 check = checksum(value);
    std::array<bool, Cells> out{};
    for (int i = 0; i < MarkerCells; ++i) {
        out[i] = startMarker(i);
        out[FirstEndCell + i] = endMarker(i);
    }
    for (int bit = 0; bit < DataBits; ++bit)
        out[FirstDataCell + bit] = (value >> (DataBits - 1 - bit)) & 1;
    for (int bit = 0; bit < 8; ++bit)
        out[FirstCheckCell + bit] = (check >> (7 - bit)) & 1;
    return out;
}

void TimeCode::paint(QImage &image, qint64 milliseconds)
{
    const std::array<bool, Cells> colours = cells(milliseconds);
    const int band = bandHeight(image.height());
    QPainter painter(&image);
    for (int i = 0; i < Cells; ++i) {
        const int left = cellLeft(i, image.width());
        painter.fillRect(left, 0, cellLeft(i + 1, image.width()) - left, band,
                         colours[i] ? QColor(WhiteLuma, WhiteLuma, WhiteLuma)
                                    : QColor(BlackLuma, BlackLuma, BlackLuma));
    }
}

void TimeCode::paintI420(quint8 *luma, int lumaStride, quint8 *cb, int cbStride, quint8 *cr,
                         int crStride, int width, int height, qint64 milliseconds)
{
    const std::array<bool, Cells> colours = cells(milliseconds);
    const int band = bandHeight(height);
    for (int i = 0; i < Cells; ++i) {
        const int left = cellLeft(i, width);
        const int right = cellLeft(i + 1, width);
        fillPlane(luma, lumaStride, left, right, band, colours[i] ? WhiteLuma : BlackLuma);
    }
    // The band carries no colour, so that it reads the same in any picture format.
    const int chromaWidth = (width + 1) / 2;
    const int chromaRows = (band + 1) / 2;
    fillPlane(cb, cbStride, 0, chromaWidth, chromaRows, NeutralChroma);
    fillPlane(cr, crStride, 0, chromaWidth, chromaRows, NeutralChroma);
}

std::optional<qint64> TimeCode::decode(const QImage &source)
{
    if (source.width() < Cells * 2 || source.height() < BandDivisor * 2)
        return std::nullopt;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int band = bandHeight(image.height());
    std::array<double, Cells> levels{};
    for (int i = 0; i < Cells; ++i)
        levels[i] = cellLevel(image, i, band);

    double white = 0;
    double black = 0;
    for (int i = 0; i < MarkerCells; ++i) {
        (startMarker(i) ? white : black) += levels[i];
        (endMarker(i) ? white : black) += levels[FirstEndCell + i];
    }
    white /= MarkerCells;
    black /= MarkerCells;
    if (white - black < MinimumContrast)
        return std::nullopt;
    const double threshold = (white + black) / 2;
    for (int i = 0; i < MarkerCells; ++i) {
        if ((levels[i] > threshold) != startMarker(i) ||
            (levels[FirstEndCell + i] > threshold) != endMarker(i))
            return std::nullopt;
    }
    qint64 value = 0;
    for (int bit = 0; bit < DataBits; ++bit)
        value = (value << 1) | (levels[FirstDataCell + bit] > threshold ? 1 : 0);
    quint8 check = 0;
    for (int bit = 0; bit < 8; ++bit)
        check = quint8((check << 1) | (levels[FirstCheckCell + bit] > threshold ? 1 : 0));
    if (check != checksum(value))
        return std::nullopt;
    return value;
}
