#pragma once

#include "TileId.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// A tile address pattern with the placeholders {s} (subdomain), {x}, {y} and {z}, as tile
// services publish them ("http://t{s}.example.com/tiles?x={x}&y={y}&l={z}").
class TileUrlTemplate {
public:
    TileUrlTemplate() = default;
    TileUrlTemplate(const QString &pattern, const QStringList &subdomains);

    const QString &pattern() const { return m_pattern; }
    const QStringList &subdomains() const { return m_subdomains; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    // Replaces every placeholder; other braces are left as they are. Without subdomains {s}
    // becomes the empty text.
    QString expand(TileId tile) const;
    QUrl url(TileId tile) const { return QUrl(expand(tile)); }

    // Which of `count` subdomains serves a tile. A tile always goes to the same one (so the
    // disk cache finds it again), and any block of neighbouring tiles, the shape a view
    // requests, is spread evenly: consecutive columns take consecutive subdomains and each
    // row is shifted by about the square root of the count (the nearest shift sharing no factor
    // with it), so a small square block uses
    // every subdomain about equally.
    static int subdomainIndex(TileId tile, int count);

private:
    QString m_pattern;
    QStringList m_subdomains;
};
