#include "TileFetcher.h"

#include "TileCache.h"
#include "TileDecoder.h"
#include "base/DebugLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <algorithm>

// Tile addresses carry the service key, so only tile numbers are ever logged.
ZZ_LOGGING_CATEGORY(lcMapTiles, "zeroziz.map")

namespace {

// Marks replies this side aborted: Qt reports its own transfer time-out with the same error.
constexpr char AbortedProperty[] = "_zzAborted";

} // namespace

TileFetcher::TileFetcher(TileCache &cache, QObject *parent) : QObject(parent), m_cache(cache)
{
    m_clock.start();
    m_graceTimer.setSingleShot(true);
    connect(&m_graceTimer, &QTimer::timeout, this, &TileFetcher::abortOverdue);
}

namespace {

bool isAnswering(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void abortReply(QNetworkReply *reply)
{
    reply->setProperty(AbortedProperty, true);
    reply->abort(); // finishes synchronously, through onFinished
}

} // namespace

TileFetcher::~TileFetcher()
{
    for (const TileKey &key : std::as_const(m_handover))
        m_cache.unpin(key);
    const auto replies = m_inFlight.keys();
    m_inFlight.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void TileFetcher::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
    pump();
}

QString TileFetcher::hostOf(const QUrl &url)
{
    return url.host() + u':' + QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
}

void TileFetcher::setWanted(const QList<TileRequest> &wanted, int level,
                            const QSet<QString> &sources)
{
    QSet<TileKey> keys;
    keys.reserve(wanted.size());
    for (const TileRequest &request : wanted)
        keys.insert(request.key);
    m_wanted = keys;
    for (const TileKey &key : std::as_const(m_handover))
        m_cache.unpin(key);
    m_handover.clear();

    // The old queue goes first: aborting below finishes replies, which pumps the queue.
    m_queue.clear();

    for (auto it = m_failed.begin(); it != m_failed.end();) {
        if (keys.contains(*it))
            ++it;
        else
            it = m_failed.erase(it);
    }

    const qint64 now = m_clock.elapsed();
    QList<QNetworkReply *> stale;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it) {
        QNetworkReply *reply = it.key();
        const TileKey &key = it.value();
        if (!sources.contains(key.source)) {
            stale.append(reply);
        } else if (keys.contains(key) || key.tile.z == level || isAnswering(reply)) {
            m_leftAt.remove(reply);
        } else if (const auto left = m_leftAt.constFind(reply); left == m_leftAt.cend()) {
            m_leftAt.insert(reply, now);
        } else if (now - *left >= LeftLevelGraceMs) {
            stale.append(reply);
        }
    }
    for (QNetworkReply *reply : stale)
        abortReply(reply);
    scheduleGrace();

    QSet<TileKey> inFlight;
    for (const TileKey &key : std::as_const(m_inFlight))
        inFlight.insert(key);
    for (const TileRequest &request : wanted) {
        if (request.url.isValid() && !inFlight.contains(request.key) &&
            !m_decoding.contains(request.key) && !m_failed.contains(request.key) &&
            !m_cache.contains(request.key))
            m_queue.append(request);
    }
    pump();
}

void TileFetcher::abortOverdue()
{
    const qint64 now = m_clock.elapsed();
    QList<QNetworkReply *> overdue;
    for (auto it = m_leftAt.cbegin(); it != m_leftAt.cend(); ++it) {
        if (now - it.value() >= LeftLevelGraceMs && !isAnswering(it.key()))
            overdue.append(it.key());
    }
    for (QNetworkReply *reply : overdue)
        abortReply(reply);
    pump();
    scheduleGrace();
}

void TileFetcher::scheduleGrace()
{
    for (auto it = m_leftAt.begin(); it != m_leftAt.end();) {
        // Answering now: it finishes on its own.
        if (isAnswering(it.key()))
            it = m_leftAt.erase(it);
        else
            ++it;
    }
    if (m_leftAt.isEmpty()) {
        m_graceTimer.stop();
        return;
    }
    const qint64 first = *std::min_element(m_leftAt.cbegin(), m_leftAt.cend());
    m_graceTimer.start(int(std::max<qint64>(0, first + LeftLevelGraceMs - m_clock.elapsed())));
}

void TileFetcher::pump()
{
    if (!m_manager)
        return;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        const QString host = hostOf(it->url);
        if (m_perHost.value(host) >= MaxPerHost) {
            ++it;
            continue;
        }
        const TileRequest request = *it;
        it = m_queue.erase(it);
        start(request);
    }
}

void TileFetcher::start(const TileRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    if (!request.userAgent.isEmpty())
        networkRequest.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
    networkRequest.setTransferTimeout(m_timeoutMs);
    // Tiles rarely change; a copy in the program's disk cache is good enough.
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_manager->get(networkRequest);
    reply->setParent(this);
    m_inFlight.insert(reply, request.key);
    ++m_perHost[hostOf(request.url)];
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void TileFetcher::onFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const auto found = m_inFlight.constFind(reply);
    if (found == m_inFlight.cend())
        return;
    const TileKey key = found.value();
    m_inFlight.erase(found);
    m_leftAt.remove(reply);
    const QString host = hostOf(reply->request().url());
    if (--m_perHost[host] <= 0)
        m_perHost.remove(host);

    const bool aborted = reply->property(AbortedProperty).toBool();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (aborted) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcMapTiles) << "aborted" << key.tile.z << key.tile.x << key.tile.y;
#endif
    } else if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcMapTiles) << "failed" << key.tile.z << key.tile.x << key.tile.y << status
                            << reply->error();
#endif
        m_failed.insert(key);
    } else {
        m_decoding.insert(key);
        QPointer<TileFetcher> self(this);
        TileDecoder::pool().start([self, key, data = reply->readAll()] {
            const QImage image = TileDecoder::decode(data);
            QCoreApplication *application = QCoreApplication::instance();
            if (!application)
                return;
            // The lambda runs on the fetcher's thread, where the guard may be read.
            QMetaObject::invokeMethod(
                application,
                [self, key, image] {
                    if (self)
                        self->onDecoded(key, image);
                },
                Qt::QueuedConnection);
        });
    }
    if (!m_queue.isEmpty())
        pump();
}

void TileFetcher::onDecoded(const TileKey &key, const QImage &image)
{
    m_decoding.remove(key);
    if (image.isNull()) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcMapTiles) << "not an image" << key.tile.z << key.tile.x << key.tile.y;
#endif
        m_failed.insert(key);
        return;
    }
    const bool wanted = m_wanted.contains(key);
    m_cache.insert(key, image, wanted && !m_handover.contains(key));
    if (wanted)
        m_handover.insert(key);
    Q_EMIT tileLoaded(key);
}
