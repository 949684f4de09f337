#include "NetworkCacheFactory.h"

#include "app/AppConfig.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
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
    auto *cache = new QNetworkDiskCache(manager);
    QDir().mkpath(m_directory);
    cache->setCacheDirectory(m_directory);
    cache->setMaximumCacheSize(m_maximumBytes);
    manager->setCache(cache);
    return manager;
}
