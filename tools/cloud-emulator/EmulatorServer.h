#pragma once

#include <functional>
#include <map>

#include "ApiRequest.h"
#include "CloudApi.h"
#include "CloudModel.h"
#include "FaultTable.h"
#include "GeoService.h"
#include "HttpReply.h"
#include "LiveService.h"
#include "MediaStore.h"
#include "RequestLog.h"
#include "TileService.h"

#include <QAbstractHttpServer>
#include <QJsonObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTextStream>

#include <memory>

// The HTTPS front of the emulator: answers the cloud operations through
// CloudApi, applies the faults tests switch on, keeps the request log and
// serves the loopback-only control endpoints under /__emulator/. Beside the
// HTTPS port it can listen for the map tile service in plain HTTP, as the
// tile servers are addressed.
//
// It writes its replies on the socket itself rather than through the
// server's responder, because a delayed reply or a dropped connection has to
// outlive the request object, which the server reuses for the connection's
// next request.
class EmulatorServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    explicit EmulatorServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (`port` 0 picks a free one) and seeds the model.
    bool start(quint16 port, const QSslConfiguration &tls, const QJsonObject &seed, QString &error);
    quint16 port() const { return m_port; }
    QString origin() const;
    // The second HTTPS origin (another port, the same service and certificate).
    QString secondOrigin() const;
    quint16 secondPort() const { return m_secondPort; }
    // Listens in plain HTTP for map tiles on 127.0.0.1 and on 127.0.0.10 to
    // 127.0.0.17, all on one port (`port` 0 picks one free on all of them).
    bool startTiles(quint16 port, QString &error);
    quint16 tilePort() const { return m_tilePort; }
    // The tile host pattern whose {s} (0 to 7) names the listening addresses.
    QString tileHostPattern() const;
    // The host:port the client's Tianditu service host setting names: the
    // geocoder and the place search answer on the tile port.
    QString tiandituHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_tilePort); }
    // Tiles, geocoder and place search all take the one map key.
    void setTileKey(const QString &key)
    {
        m_tiles.setKey(key);
        m_geo.setKey(key);
    }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    void setRtspOrigin(const QString &origin) { m_live.setOrigin(origin); }
    // Starts the live stream server on 127.0.0.1 (`port` 0 picks a free one).
    bool startLive(quint16 port, QString &error);
    quint16 rtspPort() const { return m_live.rtspPort(); }
    QString rtspOrigin() const { return m_live.streamOrigin(); }
    // The object store's file cache, and its background fill of the seed's files.
    bool setMediaCache(const QString &folder, QString &error)
    {
        return m_media.setCacheFolder(folder, error);
    }
    QString mediaCache() const { return m_media.cacheFolder(); }
    void setHdDelayMs(int milliseconds) { m_media.setHdDelayMs(milliseconds); }
    void prepareMedia();
    // A line on the console, flushed at once so that a watching test sees it.
    void printLine(const QString &line);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answer(const ApiRequest &request, QPointer<QTcpSocket> socket,
                const std::optional<FaultTable::Fault> &fault);
    HttpReply control(const ApiRequest &request);
    void logReply(const ApiRequest &request, const HttpReply &reply, bool tileRequest);
    // `breakAfterBytes` >= 0: only that much of the body goes out, then the connection
    // closes (its whole length is declared all the same).
    void write(QTcpSocket *socket, const ApiRequest &request, const HttpReply &reply,
               qint64 breakAfterBytes = -1);
    bool isTileSocket(const QTcpSocket *socket) const;
    // Answers go out in the order their requests arrived on a connection, as HTTP/1.1 asks of
    // a server: a client may send the next requests before the first answer (Qt Quick's
    // image loader does), and an answer that is ready early (a delay fault on the one
    // before it, a file still being drawn) waits for those before it.
    quint64 nextSequence(QTcpSocket *socket);
    void deliver(QTcpSocket *socket, quint64 sequence, std::function<void()> send);

    struct Outgoing {
        quint64 received = 0;
        quint64 sent = 0;
        std::map<quint64, std::function<void()>> ready;
    };
    QHash<const QTcpSocket *, Outgoing> m_outgoing;
    // Answers a hold fault keeps back, by request path, in arrival order.
    QHash<QString, QList<std::function<void()>>> m_held;

    CloudModel m_model;
    CloudApi m_api;
    FaultTable m_faults;
    RequestLog m_log;
    // What the object store has sent, for the benchmarks that count bytes fetched twice.
    qint64 m_storeFiles = 0;
    qint64 m_storeBytes = 0;
    TileService m_tiles;
    GeoService m_geo;
    MediaStore m_media;
    LiveService m_live;
    QJsonObject m_seed;
    quint16 m_port = 0;
    quint16 m_secondPort = 0;
    quint16 m_tilePort = 0;
    bool m_quiet = false;
    QTextStream m_out;
};
