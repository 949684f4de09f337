#include "NetworkCacheFactory.h"

#include "PictureDiskCache.h"
#include "PictureNetworkManager.h"
#include "base/AppConfig.h"

#include <QDir>
#include <QStandardPaths>

NetworkCacheFactory::NetworkCacheFactory(const QString &directory, qint64 maximumBytes,
                                         const PictureLimits &limits)
    : m_directory(directory.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/network")
                      : directory),
      m_maximumBytes(maximumBytes), m_limits(limits)
{}

QNetworkAccessManager *NetworkCacheFactory::create(QObject *parent)
{
    // Asked for before QML's first request.
    AppConfig::awaitTlsTrust();
    QDir().mkpath(m_directory);
    // What an earlier run left beyond the cache's size goes before anything is added.
    std::call_once(m_trimmed, [this] {
        PictureDiskCache cache(m_limits.maxBytes);
        cache.setCacheDirectory(m_directory);
        cache.setMaximumCacheSize(m_maximumBytes);
        cache.trim();
    });
    auto *manager = new PictureNetworkManager(m_limits, parent);
    // Pictures and map tiles carry no secret, so they may follow a redirect,
    // but never from https to plain http, where anyone on the way could
    // change what is shown.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    auto *cache = new PictureDiskCache(m_limits.maxBytes, manager);
    cache->setCacheDirectory(m_directory);
    cache->setMaximumCacheSize(m_maximumBytes);
    manager->setCache(cache);
    return manager;
}

void NetworkCacheFactory::clear()
{
    PictureDiskCache cache(m_limits.maxBytes);
    cache.setCacheDirectory(m_directory);
    cache.clear();
}
