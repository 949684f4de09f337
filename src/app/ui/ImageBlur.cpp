#include "ui/ImageBlur.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The widths of three box blurs whose succession approximates a Gaussian of deviation sigma.
std::array<int, 3> boxRadii(qreal sigma)
{
    constexpr int passes = 3;
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal lowerCount =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int m = qRound(lowerCount);
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[size_t(i)] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur of radius r along a line of n pixels of four channels, read from `in` with
// stride `step` (in pixels) and written to `out` likewise; beyond the ends, the end pixels.
void boxLine(const quint8 *in, quint8 *out, int n, int step, int r)
{
    if (r <= 0) {
        for (int i = 0; i < n; ++i)
            std::copy_n(in + size_t(i) * step * 4, 4, out + size_t(i) * step * 4);
        return;
    }
    const int window = 2 * r + 1;
    auto at = [&](int i) { return in + size_t(std::clamp(i, 0, n - 1)) * step * 4; };
    std::array<int, 4> sum{};
    for (int i = -r; i <= r; ++i) {
        const quint8 *p = at(i);
        for (int c = 0; c < 4; ++c)
            sum[size_t(c)] += p[c];
    }
    for (int i = 0; i < n; ++i) {
        quint8 *o = out + size_t(i) * step * 4;
        for (int c = 0; c < 4; ++c)
            o[c] = quint8((sum[size_t(c)] + window / 2) / window);
        const quint8 *leaving = at(i - r);
        const quint8 *entering = at(i + r + 1);
        for (int c = 0; c < 4; ++c)
            sum[size_t(c)] += entering[c] - leaving[c];
    }
}

} // namespace

QImage ImageBlur::gaussian(const QImage &image, qreal sigma)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull() || sigma <= 0)
        return result;
    const int w = result.width();
    const int h = result.height();
    // Rows are contiguous in the image only up to its stride; a packed copy keeps the column
    // passes simple.
    std::vector<quint8> a(size_t(w) * h * 4);
    std::vector<quint8> b(a.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(result.constScanLine(y), size_t(w) * 4, a.data() + size_t(y) * w * 4);
    for (const int r : boxRadii(sigma)) {
        for (int y = 0; y < h; ++y)
            boxLine(a.data() + size_t(y) * w * 4, b.data() + size_t(y) * w * 4, w, 1, r);
        for (int x = 0; x < w; ++x)
            boxLine(b.data() + size_t(x) * 4, a.data() + size_t(x) * 4, h, w, r);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(a.data() + size_t(y) * w * 4, size_t(w) * 4, result.scanLine(y));
    return result;
}

QImage ImageBlur::frosted(const QImage &picture, qreal pixelsPerPoint)
{
    // The card's blur effect mixed three levels of its pyramid in this proportion; a single
    // Gaussian of the same spread looks softer, losing the faint shapes the glass lets through.
    struct Level {
        qreal sigmaPoints;
        int weight;
    };
    constexpr std::array<Level, 3> levels{{{8, 1}, {16, 2}, {32, 2}}};
    constexpr int totalWeight = 5;

    std::array<QImage, 3> blurred;
    for (size_t i = 0; i < levels.size(); ++i)
        blurred[i] = gaussian(picture, levels[i].sigmaPoints * pixelsPerPoint);
    QImage result = blurred[0];
    if (result.isNull())
        return result;
    const int w = result.width();
    for (int y = 0; y < result.height(); ++y) {
        quint8 *out = result.scanLine(y);
        const quint8 *fine = blurred[0].constScanLine(y);
        const quint8 *medium = blurred[1].constScanLine(y);
        const quint8 *wide = blurred[2].constScanLine(y);
        for (int i = 0; i < w * 4; ++i) {
            const int sum = fine[i] * levels[0].weight + medium[i] * levels[1].weight +
                            wide[i] * levels[2].weight;
            out[i] = quint8((sum + totalWeight / 2) / totalWeight);
        }
    }
    return result;
}
