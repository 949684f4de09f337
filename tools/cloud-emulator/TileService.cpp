#include "TileService.h"

#include "TileRenderer.h"

namespace {

std::optional<int> integerItem(const ApiRequest &request, const QString &key)
{
    bool ok = false;
    const int value = request.queryItem(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QJsonObject toJson(const QHash<QString, qint64> &counts)
{
    QJsonObject object;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

void TileService::record(const ApiRequest &request)
{
    ++m_total;
    const QString layer = request.queryItem(QStringLiteral("T"));
    // Only real layers get a bucket, so that junk queries cannot grow the table.
    if (!TileRenderer::layerFromCode(layer))
        return;
    ++m_byLayer[layer];
    const auto z = integerItem(request, QStringLiteral("l"));
    const auto x = integerItem(request, QStringLiteral("x"));
    const auto y = integerItem(request, QStringLiteral("y"));
    if (z && x && y)
        ++m_tiles[QStringLiteral("%1/%2/%3/%4").arg(layer).arg(*z).arg(*x).arg(*y)];
}

void TileService::recordOutcome(int status)
{
    ++m_byStatus[status == 0 ? QStringLiteral("dropped") : QString::number(status)];
}

HttpReply TileService::handle(const ApiRequest &request)
{
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD"))
        return HttpReply::text(405, QStringLiteral("method not allowed"));
    if (request.queryItem(QStringLiteral("tk")) != m_key)
        return HttpReply::text(403, QStringLiteral("invalid key"));
    const QString layer = request.queryItem(QStringLiteral("T"));
    if (!TileRenderer::layerFromCode(layer))
        return HttpReply::text(400, QStringLiteral("unknown layer"));
    const auto z = integerItem(request, QStringLiteral("l"));
    const auto x = integerItem(request, QStringLiteral("x"));
    const auto y = integerItem(request, QStringLiteral("y"));
    if (!z || !x || !y)
        return HttpReply::text(400, QStringLiteral("x, y and l must be integers"));
    if (*z < 0 || *z > TileRenderer::MaxZoom)
        return HttpReply::text(404, QStringLiteral("no such zoom level"));
    const qint64 tiles = qint64(1) << *z;
    if (*x < 0 || *x >= tiles || *y < 0 || *y >= tiles)
        return HttpReply::text(404, QStringLiteral("no such tile"));
    return tile(layer, *z, *x, *y);
}

HttpReply TileService::tile(const QString &layerCode, int z, int x, int y)
{
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(layerCode).arg(z).arg(x).arg(y);
    HttpReply reply;
    if (const QByteArray *cached = m_cache.object(key)) {
        reply.body = *cached;
    } else {
        reply.body = TileRenderer::renderPng(*TileRenderer::layerFromCode(layerCode), z, x, y);
        if (reply.body.isEmpty())
            return HttpReply::text(500, QStringLiteral("the tile could not be encoded"));
        m_cache.insert(key, new QByteArray(reply.body), reply.body.size());
    }
    reply.contentType = "image/png";
    // A tile never changes, so the client's disk cache may keep it a while.
    reply.headers.append(
        qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=86400")));
    return reply;
}

QJsonObject TileService::stats() const
{
    return QJsonObject{{QStringLiteral("total"), m_total},
                       {QStringLiteral("byLayer"), toJson(m_byLayer)},
                       {QStringLiteral("byStatus"), toJson(m_byStatus)},
                       {QStringLiteral("tiles"), toJson(m_tiles)}};
}

void TileService::clearStats()
{
    m_total = 0;
    m_byLayer.clear();
    m_byStatus.clear();
    m_tiles.clear();
}
