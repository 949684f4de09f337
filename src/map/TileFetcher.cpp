#include "TileFetcher.h"

#include "TileCache.h"
#include "base/DebugLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

// Tile addresses carry the service key, so only tile numbers are ever logged.
ZZ_LOGGING_CATEGORY(lcMapTiles, "zeroziz.map")

namespace {

// Marks replies this side aborted: Qt reports its own transfer time-out with the same error.
constexpr char AbortedProperty[] = "_zzAborted";

QImage decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The scene graph uploads these formats without converting; opaque tiles stay opaque so
    // the renderer can draw them without blending.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

TileFetcher::TileFetcher(TileCache &cache, QObject *parent) : QObject(parent), m_cache(cache)
{}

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

void TileFetcher::setWanted(const QList<TileRequest> &wanted, int level)
{
    QSet<TileKey> keys;
    QSet<QString> sources;
    keys.reserve(wanted.size());
    for (const TileRequest &request : wanted) {
        keys.insert(request.key);
        sources.insert(request.key.source);
    }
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

    QList<QNetworkReply *> stale;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it) {
        const TileKey &key = it.value();
        if (!keys.contains(key) && (key.tile.z != level || !sources.contains(key.source)))
            stale.append(it.key());
    }
    for (QNetworkReply *reply : stale) {
        reply->setProperty(AbortedProperty, true);
        reply->abort(); // finishes synchronously, through onFinished
    }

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
        QThreadPool::globalInstance()->start([self, key, data = reply->readAll()] {
            const QImage image = decode(data);
            // The lambda runs on the fetcher's thread, where the guard may be read.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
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
