#include "PictureDiskCache.h"

PictureDiskCache::PictureDiskCache(QObject *parent) : QNetworkDiskCache(parent)
{}

QIODevice *PictureDiskCache::prepare(const QNetworkCacheMetaData &metaData)
{
    return QNetworkDiskCache::prepare(withFreshness(metaData, QDateTime::currentDateTimeUtc()));
}

void PictureDiskCache::updateMetaData(const QNetworkCacheMetaData &metaData)
{
    QNetworkDiskCache::updateMetaData(withFreshness(metaData, QDateTime::currentDateTimeUtc()));
}

QNetworkCacheMetaData PictureDiskCache::withFreshness(const QNetworkCacheMetaData &metaData,
                                                      const QDateTime &now)
{
    if (!metaData.isValid() || metaData.expirationDate().isValid() ||
        metaData.lastModified().isValid())
        return metaData;
    bool picture = false;
    for (const auto &[name, value] : metaData.rawHeaders()) {
        const QByteArray header = name.toLower();
        if (header == "cache-control" || header == "expires" || header == "pragma")
            return metaData;
        if (header == "content-type")
            picture = value.trimmed().toLower().startsWith("image/");
    }
    if (!picture)
        return metaData;
    QNetworkCacheMetaData fresh = metaData;
    fresh.setExpirationDate(now.addSecs(UnstatedFreshnessSeconds));
    return fresh;
}
