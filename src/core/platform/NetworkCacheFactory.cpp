#include "NetworkCacheFactory.h"

#include "PictureDiskCache.h"
#include "base/AppConfig.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>

NetworkCacheFactory::NetworkCacheFactory(const QString &directory, qint64 maximumBytes)
    : m_directory(directory.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/network")
                      : directory),
      m_maximumBytes(maximumBytes)
{}

QNetworkAccessManager *NetworkCacheFactory::create(QObject *parent)
{
    // Asked for before QML's first request.
    AppConfig::awaitTlsTrust();
    auto *manager = new QNetworkAccessManager(parent);
    // Pictures and map tiles carry no secret, so they may follow a redirect,
    // but never from https to plain http, where anyone on the way could
    // change what is shown.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    auto *cache = new PictureDiskCache(manager);
    QDir().mkpath(m_directory);
    cache->setCacheDirectory(m_directory);
    cache->setMaximumCacheSize(m_maximumBytes);
    manager->setCache(cache);
    return manager;
}
