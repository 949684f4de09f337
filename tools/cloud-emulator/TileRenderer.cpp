#include "TileRenderer.h"

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int Tile = TileRenderer::TileSize;

// The noise fields are sampled every GridStep pixels at world-aligned points
// and interpolated in between: a tile's last sample column is its
// neighbour's first, which is what makes the borders invisible, and it keeps
// a tile at well under a millisecond of noise.
constexpr int GridStep = 4;
constexpr int GridPoints = Tile / GridStep + 1;

constexpr quint32 TerrainSeed = 0x51a7e;
constexpr quint32 GreenSeed = 0x9ee2;
constexpr quint32 RoadSeed = 0x40ad5;
constexpr quint32 GrainSeed = 0x6a17;

// Continents a quarter of the world across; each octave halves that, down
// to a few metres at the equator, about a pixel at the deepest zoom level.
constexpr int TerrainBaseFrequency = 4;
constexpr int TerrainOctaves = 20;
constexpr int GreenBaseFrequency = 64;
constexpr int GreenOctaves = 16;
constexpr double SeaLevel = 0.5;

quint32 hash(qint64 ix, qint64 iy, quint32 seed)
{
    quint64 h = quint64(ix) * 0x9E3779B97F4A7C15ull;
    h ^= (quint64(iy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= quint64(seed) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 32;
    return quint32(h);
}

double unit(quint32 h)
{
    return double(h) / 4294967296.0;
}

double smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a lattice of `frequency` cells across the world, wrapped
// east-west so that the antimeridian has no seam either.
double valueNoise(double u, double v, qint64 frequency, quint32 seed)
{
    const double fx = u * double(frequency);
    const double fy = v * double(frequency);
    const double cx = std::floor(fx);
    const double cy = std::floor(fy);
    const double tx = smooth(fx - cx);
    const double ty = smooth(fy - cy);
    const qint64 mask = frequency - 1; // a power of two
    const qint64 ix0 = qint64(cx) & mask;
    const qint64 ix1 = (qint64(cx) + 1) & mask;
    const qint64 iy0 = qint64(cy);
    const qint64 iy1 = iy0 + 1;
    const double top = unit(hash(ix0, iy0, seed)) * (1 - tx) + unit(hash(ix1, iy0, seed)) * tx;
    const double bottom = unit(hash(ix0, iy1, seed)) * (1 - tx) + unit(hash(ix1, iy1, seed)) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Fractal noise in [0, 1]. Octaves past `usedOctaves` count with their mean,
// so a coarse zoom level sees the same average field as a fine one.
double fractal(double u, double v, int baseFrequency, int octaves, int usedOctaves, quint32 seed)
{
    double sum = 0;
    double total = 0;
    double amplitude = 1;
    qint64 frequency = baseFrequency;
    for (int octave = 0; octave < octaves; ++octave) {
        const double value =
            octave < usedOctaves ? valueNoise(u, v, frequency, seed + quint32(octave)) : 0.5;
        sum += value * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    return sum / total;
}

// How many octaves the sample grid of zoom level `z` can show at all.
int usableOctaves(int z, int baseFrequency, int octaves)
{
    const double samplesPerWorld = double(Tile / GridStep) * std::ldexp(1.0, z);
    int used = 0;
    for (double frequency = baseFrequency; used < octaves && frequency <= samplesPerWorld / 2;
         frequency *= 2)
        ++used;
    return used;
}

double terrainAt(double u, double v)
{
    return fractal(u - std::floor(u), v, TerrainBaseFrequency, TerrainOctaves, TerrainOctaves,
                   TerrainSeed);
}

struct Field {
    std::array<double, GridPoints * GridPoints> samples{};

    double at(int px, int py) const
    {
        // Pixel centres between the grid points at pixel corners.
        const double gx = (px + 0.5) / GridStep;
        const double gy = (py + 0.5) / GridStep;
        const int ix = std::min(int(gx), GridPoints - 2);
        const int iy = std::min(int(gy), GridPoints - 2);
        const double tx = gx - ix;
        const double ty = gy - iy;
        const double *row0 = samples.data() + iy * GridPoints;
        const double *row1 = row0 + GridPoints;
        return (row0[ix] * (1 - tx) + row0[ix + 1] * tx) * (1 - ty) +
               (row1[ix] * (1 - tx) + row1[ix + 1] * tx) * ty;
    }
};

Field sampleField(int z, int x, int y, int baseFrequency, int octaves, quint32 seed)
{
    Field field;
    const double worldPixels = double(Tile) * std::ldexp(1.0, z);
    const int used = usableOctaves(z, baseFrequency, octaves);
    for (int gy = 0; gy < GridPoints; ++gy) {
        const double v = (double(y) * Tile + gy * GridStep) / worldPixels;
        for (int gx = 0; gx < GridPoints; ++gx) {
            double u = (double(x) * Tile + gx * GridStep) / worldPixels;
            u -= std::floor(u);
            field.samples[gy * GridPoints + gx] = fractal(u, v, baseFrequency, octaves, used, seed);
        }
    }
    return field;
}

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

QRgb mix(QRgb a, QRgb b, double t)
{
    // Most pixels sit wholly on one side of a blend.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    const auto channel = [t](int p, int q) { return int(p + (q - p) * t + 0.5); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                channel(qBlue(a), qBlue(b)));
}

QRgb shade(QRgb colour, int delta)
{
    const auto channel = [delta](int c) { return std::clamp(c + delta, 0, 255); };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour)));
}

// How far the fields change over a pixel shrinks as the zoom deepens; the
// edges of water and parks are kept about a pixel wide at every level by
// narrowing their blends alike.
double edgeScale(int z)
{
    return std::ldexp(1.0, -std::max(0, z - 7));
}

QRgb vectorColour(double h, double g, double edge)
{
    constexpr QRgb Water = 0xffaad3df;
    constexpr QRgb Land = 0xfff2efe9;
    constexpr QRgb Upland = 0xffe9e3d6;
    constexpr QRgb Park = 0xffcdebb0;
    constexpr QRgb Wood = 0xffadd19e;
    QRgb land = mix(Land, Upland, clamp01((h - 0.62) / 0.08));
    land = mix(land, Park, clamp01((g - 0.6) / (0.01 * edge)));
    land = mix(land, Wood, clamp01((g - 0.67) / (0.01 * edge)));
    return mix(Water, land, clamp01((h - SeaLevel) / (0.004 * edge) + 0.5));
}

QRgb imageryColour(double h, double g, int grain, double edge)
{
    constexpr QRgb Deep = 0xff0f2a3a;
    constexpr QRgb Shallow = 0xff24505a;
    constexpr QRgb Forest = 0xff2c4722;
    constexpr QRgb Fields = 0xff5b5e33;
    constexpr QRgb Rock = 0xff6e5838;
    const QRgb water = mix(Deep, Shallow, clamp01((h - (SeaLevel - 0.04)) / 0.04));
    QRgb land = mix(Fields, Forest, clamp01((g - 0.47) / 0.06));
    land = mix(land, Rock, clamp01((h - 0.64) / 0.1));
    land = shade(land, grain);
    return mix(water, land, clamp01((h - SeaLevel) / (0.004 * edge) + 0.5));
}

// Roads: each class is a jittered lattice in world coordinates whose nodes
// on land are joined to their east and south neighbours (some links left
// out). A class appears once its lattice is no denser than 4 cells a tile.
struct RoadClass {
    int level;       // lattice of 2^level cells across the world
    double width;    // pixels at the first zoom level that shows it
    double maxWidth; // pixels
    QRgb casing;
    QRgb fill;
};

constexpr std::array<RoadClass, 5> RoadClasses{{
    {17, 1.0, 6.0, 0xffd8d4cc, 0xfffbfaf7}, // lanes
    {14, 1.0, 8.0, 0xffcfcfcf, 0xffffffff}, // residential
    {11, 1.2, 10.0, 0xffc9b78f, 0xfffcf3cf},
    {8, 1.5, 13.0, 0xffd29f6a, 0xfffcd6a4},
    {5, 1.8, 16.0, 0xffc57f6a, 0xfff9b29c}, // motorway
}};

struct Segment {
    QPointF from;
    QPointF to;
};

// Cuts a link to the tile and a margin wider than any road. Deep zoom levels
// put the lattice nodes millions of pixels away, which the rasteriser would
// otherwise walk.
std::optional<Segment> clipToTile(const Segment &segment)
{
    constexpr double Low = -32;
    constexpr double High = Tile + 32;
    const double dx = segment.to.x() - segment.from.x();
    const double dy = segment.to.y() - segment.from.y();
    double t0 = 0;
    double t1 = 1;
    const std::array<std::pair<double, double>, 4> edges{{{-dx, segment.from.x() - Low},
                                                          {dx, High - segment.from.x()},
                                                          {-dy, segment.from.y() - Low},
                                                          {dy, High - segment.from.y()}}};
    for (const auto &[p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return Segment{segment.from + QPointF(dx, dy) * t0, segment.from + QPointF(dx, dy) * t1};
}

QPointF roadNode(qint64 i, qint64 j, int level)
{
    const qint64 cells = qint64(1) << level;
    const qint64 wrapped = ((i % cells) + cells) % cells;
    const double cell = 1.0 / double(cells);
    const double jx = 0.2 + 0.6 * unit(hash(wrapped, j, RoadSeed + quint32(level)));
    const double jy = 0.2 + 0.6 * unit(hash(wrapped, j, RoadSeed + 100 + quint32(level)));
    return {(double(i) + jx) * cell, (double(j) + jy) * cell};
}

bool onLand(const QPointF &world)
{
    return world.y() > 0 && world.y() < 1 && terrainAt(world.x(), world.y()) > SeaLevel + 0.002;
}

// The links of one class that can touch tile z/x/y, in the tile's pixels.
std::vector<Segment> roadSegments(const RoadClass &roads, int z, int x, int y)
{
    std::vector<Segment> segments;
    const qint64 cells = qint64(1) << roads.level;
    const double cell = 1.0 / double(cells);
    const double worldPixels = double(Tile) * std::ldexp(1.0, z);
    const double u0 = double(x) * Tile / worldPixels;
    const double v0 = double(y) * Tile / worldPixels;
    const double u1 = double(x + 1) * Tile / worldPixels;
    const double v1 = double(y + 1) * Tile / worldPixels;
    // Jitter keeps a node within its cell, so a link reaches at most two
    // cells; one more cell of margin covers the line's own width.
    const qint64 i0 = qint64(std::floor(u0 / cell)) - 2;
    const qint64 i1 = qint64(std::floor(u1 / cell)) + 1;
    const qint64 j0 = std::max<qint64>(qint64(std::floor(v0 / cell)) - 2, 0);
    const qint64 j1 = std::min<qint64>(qint64(std::floor(v1 / cell)) + 1, cells - 1);
    const auto toPixels = [&](const QPointF &world) {
        return QPointF(world.x() * worldPixels - double(x) * Tile,
                       world.y() * worldPixels - double(y) * Tile);
    };
    for (qint64 j = j0; j <= j1; ++j) {
        for (qint64 i = i0; i <= i1; ++i) {
            const QPointF node = roadNode(i, j, roads.level);
            if (!onLand(QPointF(node.x() - std::floor(node.x()), node.y())))
                continue;
            const qint64 wrapped = ((i % cells) + cells) % cells;
            const quint32 links = hash(wrapped, j, RoadSeed + 200 + quint32(roads.level));
            const std::array<std::pair<qint64, qint64>, 2> neighbours{{{i + 1, j}, {i, j + 1}}};
            for (int n = 0; n < 2; ++n) {
                if (((links >> (n * 8)) & 0xff) < 64) // a quarter of the links are missing
                    continue;
                const auto [ni, nj] = neighbours[size_t(n)];
                if (nj >= cells)
                    continue;
                const QPointF other = roadNode(ni, nj, roads.level);
                if (!onLand(QPointF(other.x() - std::floor(other.x()), other.y())))
                    continue;
                if (const auto clipped = clipToTile({toPixels(node), toPixels(other)}))
                    segments.push_back(*clipped);
            }
        }
    }
    return segments;
}

double roadWidth(const RoadClass &roads, int z)
{
    const int firstZoom = roads.level - 2;
    return std::min(roads.width * std::pow(2.0, (z - firstZoom) * 0.35), roads.maxWidth);
}

void drawRoads(QImage &image, int z, int x, int y, bool imagery)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<std::pair<const RoadClass *, std::vector<Segment>>> visible;
    for (const RoadClass &roads : RoadClasses) {
        // Imagery shows only the roads wide enough to be seen from above.
        if (z >= roads.level - (imagery ? 0 : 2))
            visible.emplace_back(&roads, roadSegments(roads, z, x, y));
    }
    const auto stroke = [&painter](const std::vector<Segment> &segments, const QColor &colour,
                                   double width) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const Segment &segment : segments)
            painter.drawLine(segment.from, segment.to);
    };
    if (imagery) {
        for (const auto &[roads, segments] : visible)
            stroke(segments, QColor(196, 186, 160, 150), roadWidth(*roads, z) * 0.7);
        return;
    }
    for (const auto &[roads, segments] : visible)
        stroke(segments, QColor::fromRgb(roads->casing), roadWidth(*roads, z) + 1.5);
    for (const auto &[roads, segments] : visible)
        stroke(segments, QColor::fromRgb(roads->fill), roadWidth(*roads, z));
}

QImage renderBase(int z, int x, int y, bool imagery)
{
    const Field terrain = sampleField(z, x, y, TerrainBaseFrequency, TerrainOctaves, TerrainSeed);
    const Field green = sampleField(z, x, y, GreenBaseFrequency, GreenOctaves, GreenSeed);
    QImage image(Tile, Tile, QImage::Format_RGB32);
    const qint64 originX = qint64(x) * Tile;
    const qint64 originY = qint64(y) * Tile;
    const double edge = edgeScale(z);
    for (int py = 0; py < Tile; ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < Tile; ++px) {
            const double h = terrain.at(px, py);
            const double g = green.at(px, py);
            if (imagery) {
                // Grain by world pixel, so it too runs on across borders.
                const int grain =
                    int(hash(originX + px, originY + py, GrainSeed + quint32(z)) % 21) - 10;
                line[px] = imageryColour(h, g, grain, edge);
            } else {
                line[px] = vectorColour(h, g, edge);
            }
        }
    }
    drawRoads(image, z, x, y, imagery);
    return image;
}

// A seven-segment stroke font for "z/x/y": the emulator has no fonts to
// rely on, and strokes scale to any tile text length.
constexpr double GlyphWidth = 10;
constexpr double GlyphHeight = 18;
constexpr double GlyphAdvance = GlyphWidth + 6;

void addGlyph(QPainterPath &path, QChar c, double left)
{
    if (c == QLatin1Char('/')) {
        path.moveTo(left + GlyphWidth * 0.85, 0);
        path.lineTo(left + GlyphWidth * 0.15, GlyphHeight);
        return;
    }
    // Segments a..g: top, upper right, lower right, bottom, lower left, upper left, middle.
    static constexpr std::array<quint8, 10> Digits{0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                   0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const int digit = c.digitValue();
    if (digit < 0)
        return;
    const double w = GlyphWidth;
    const double h = GlyphHeight;
    const std::array<QLineF, 7> segments{{{left, 0, left + w, 0},
                                          {left + w, 0, left + w, h / 2},
                                          {left + w, h / 2, left + w, h},
                                          {left, h, left + w, h},
                                          {left, h / 2, left, h},
                                          {left, 0, left, h / 2},
                                          {left, h / 2, left + w, h / 2}}};
    for (int s = 0; s < 7; ++s) {
        if (Digits[size_t(digit)] & (1 << s)) {
            path.moveTo(segments[size_t(s)].p1());
            path.lineTo(segments[size_t(s)].p2());
        }
    }
}

QImage renderLabels(int z, int x, int y, bool imagery)
{
    QImage image(Tile, Tile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    painter.setPen(QPen(imagery ? QColor(255, 255, 255, 110) : QColor(40, 40, 40, 90), 1));
    painter.drawRect(0, 0, Tile - 1, Tile - 1);

    const QString text = QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
    QPainterPath path;
    for (qsizetype i = 0; i < text.size(); ++i)
        addGlyph(path, text.at(i), double(i) * GlyphAdvance);
    const double width = double(text.size()) * GlyphAdvance - (GlyphAdvance - GlyphWidth);
    const double scale = std::min(1.2, (Tile - 24) / width);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((Tile - width * scale) / 2, (Tile - GlyphHeight * scale) / 2);
    painter.scale(scale, scale);
    const QColor halo = imagery ? QColor(20, 20, 20, 200) : QColor(255, 255, 255, 230);
    const QColor ink = imagery ? QColor(255, 255, 255) : QColor(51, 51, 51);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(halo, 5.0 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(ink, 2.2 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    return image;
}

} // namespace

std::optional<TileRenderer::Layer> TileRenderer::layerFromCode(const QString &code)
{
    for (Layer layer : {Layer::Vector, Layer::VectorLabels, Layer::Imagery, Layer::ImageryLabels}) {
        if (code == layerCode(layer))
            return layer;
    }
    return std::nullopt;
}

QString TileRenderer::layerCode(Layer layer)
{
    switch (layer) {
    case Layer::Vector:
        return QStringLiteral("vec_w");
    case Layer::VectorLabels:
        return QStringLiteral("cva_w");
    case Layer::Imagery:
        return QStringLiteral("img_w");
    case Layer::ImageryLabels:
        return QStringLiteral("cia_w");
    }
    return {};
}

QImage TileRenderer::render(Layer layer, int z, int x, int y)
{
    switch (layer) {
    case Layer::Vector:
        return renderBase(z, x, y, false);
    case Layer::Imagery:
        return renderBase(z, x, y, true);
    case Layer::VectorLabels:
        return renderLabels(z, x, y, false);
    case Layer::ImageryLabels:
        return renderLabels(z, x, y, true);
    }
    return {};
}

QByteArray TileRenderer::renderPng(Layer layer, int z, int x, int y)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Light compression: these tiles live in memory and on loopback, and
    // the encoder is most of a tile's time at the default level.
    writer.setQuality(80);
    if (!writer.write(render(layer, z, x, y)))
        return {};
    return png;
}
