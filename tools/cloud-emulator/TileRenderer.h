#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Draws the map tiles the emulator serves, from nothing but the tile's place
// in the XYZ Web Mercator tiling: no data, no fonts, no network.
//
// Everything that ends up on a base tile (land, water, parks, roads) is a
// function of world coordinates, so neighbouring tiles meet without a seam
// and a deeper zoom level shows the same coastline in more detail. Only the
// finest noise octaves depend on the zoom level, the way a real map's level
// of detail does.
class TileRenderer {
public:
    enum class Layer { Vector, VectorLabels, Imagery, ImageryLabels };

    static constexpr int TileSize = 256;
    static constexpr int MaxZoom = 19;

    // "vec_w", "cva_w", "img_w", "cia_w"; anything else is no layer.
    static std::optional<Layer> layerFromCode(const QString &code);
    static QString layerCode(Layer layer);

    // A 256×256 tile. Base layers are opaque; label layers are transparent
    // apart from their text "z/x/y" and a thin border, so that a screenshot
    // shows which tile landed where. The caller checks the coordinates.
    static QImage render(Layer layer, int z, int x, int y);
    static QByteArray renderPng(Layer layer, int z, int x, int y);
};
