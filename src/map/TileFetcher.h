#pragma once

#include "TileKey.h"
#include "TileRequest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

class QNetworkReply;
class TileCache;

// Loads the tiles a view wants into the tile cache. The view hands over its whole wish list,
// nearest to the centre first, whenever it changes; the fetcher keeps at most
// `MaxPerHost` requests per host in flight (as many as the network stack runs at once, so
// none waits in its queue in an older order) and takes the next wish as each one finishes.
//
// A tile that fails (network error, HTTP error, time-out, a body that is no image) stays
// blank and is not asked again while it stays wanted; once it has left the wish list, or
// after forgetFailures(), it may be asked again.
class TileFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxPerHost = 6;
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr int LeftLevelGraceMs = 1500;

    explicit TileFetcher(TileCache &cache, QObject *parent = nullptr);
    ~TileFetcher() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager);
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }
    // How long a tile may take before it counts as failed.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    // `level` is the level the view now draws, `sources` the layers it shows. Requests in
    // flight for other sources are aborted. Those for other levels go on: each is one tile on its
    // own connection, most are answered in a moment, and a finished one lands in the cache for the
    // way back (an aborted one costs its server the same work, a second download when the view
    // comes back, and its connection, so the next request pays a new handshake). One that has not
    // begun to answer LeftLevelGraceMs after its level was left is aborted, so a server that stalls
    // cannot keep the new level waiting for the time-out.
    void setWanted(const QList<TileRequest> &wanted, int level, const QSet<QString> &sources);
    // The view is passing through levels on its way to another (a zoom animation): nothing
    // more starts until the next wish list, and what is in flight goes on, so no level that is
    // only passed through is asked for and no tile already on its way is thrown away.
    void hold() { m_queue.clear(); }
    void forgetFailures() { m_failed.clear(); }

    int inFlightCount() const { return static_cast<int>(m_inFlight.size()); }
    // Tiles received and being decoded (on TileDecoder's threads).
    int decodingCount() const { return static_cast<int>(m_decoding.size()); }
    bool hasFailed(const TileKey &key) const { return m_failed.contains(key); }

Q_SIGNALS:
    void tileLoaded(const TileKey &key);

private:
    void pump();
    // Aborts the requests of levels left behind that are past their grace without an answer.
    void abortOverdue();
    void scheduleGrace();
    void start(const TileRequest &request);
    void onFinished(QNetworkReply *reply);
    void onDecoded(const TileKey &key, const QImage &image);
    static QString hostOf(const QUrl &url);

    TileCache &m_cache;
    QPointer<QNetworkAccessManager> m_manager;
    int m_timeoutMs = DefaultTimeoutMs;
    QList<TileRequest> m_queue;
    QHash<QNetworkReply *, TileKey> m_inFlight;
    // Requests of levels the view has left that had not begun to answer, since when (m_clock).
    QHash<QNetworkReply *, qint64> m_leftAt;
    QElapsedTimer m_clock;
    QTimer m_graceTimer;
    QHash<QString, int> m_perHost;
    QSet<TileKey> m_wanted;
    // Tiles that arrived while wanted are pinned here until the view, which pins what it
    // wants before it hands over its next wish list, has taken them over; otherwise a full
    // cache could drop a new tile before the view sees it, and the view would ask again.
    QSet<TileKey> m_handover;
    QSet<TileKey> m_decoding;
    QSet<TileKey> m_failed;
};
