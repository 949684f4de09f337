#pragma once

#include "ApiRequest.h"
#include "HttpReply.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QJsonObject>
#include <QString>

// The map tile server's /DataServer: checks the key, the layer and the tile
// coordinates as the real service does, answers with tiles TileRenderer
// draws (kept in a bounded memory cache) and counts what was asked for, so
// that tests and benchmarks can see how many tiles a client fetched.
class TileService {
public:
    static constexpr const char *DefaultKey = "3b0d5a91c7f24e68a0b19d2c5f7e6a34";
    static constexpr const char *Path = "/DataServer";

    // The key requests must carry; the client's default unless told otherwise.
    void setKey(const QString &key) { m_key = key; }

    // Counts one request at arrival, before faults can delay or drop it.
    void record(const ApiRequest &request);
    // Counts the status a request was finally answered with (0: dropped).
    void recordOutcome(int status);
    HttpReply handle(const ApiRequest &request);

    QJsonObject stats() const;
    void clearStats();

private:
    HttpReply tile(const QString &layerCode, int z, int x, int y);

    QString m_key = QString::fromLatin1(DefaultKey);
    // Cost in bytes: enough for a few thousand tiles, a long benchmark's worth.
    QCache<QString, QByteArray> m_cache{64 * 1024 * 1024};
    qint64 m_total = 0;
    QHash<QString, qint64> m_byLayer;
    QHash<QString, qint64> m_byStatus;
    QHash<QString, qint64> m_tiles;
};
