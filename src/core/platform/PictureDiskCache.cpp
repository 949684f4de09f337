#include "PictureDiskCache.h"

PictureDiskCache::PictureDiskCache(qint64 maximumEntryBytes, QObject *parent)
    : QNetworkDiskCache(parent), m_maximumEntryBytes(maximumEntryBytes)
{}

QIODevice *PictureDiskCache::prepare(const QNetworkCacheMetaData &metaData)
{
    if (!isStorable(metaData, qMin(m_maximumEntryBytes, maximumCacheSize())))
        return nullptr;
    return QNetworkDiskCache::prepare(withFreshness(metaData, QDateTime::currentDateTimeUtc()));
}

void PictureDiskCache::trim()
{
    expire();
}

bool PictureDiskCache::isStorable(const QNetworkCacheMetaData &metaData, qint64 limit)
{
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qint64 length = value.trimmed().toLongLong(&ok);
        return ok && length >= 0 && length <= limit;
    }
    return false;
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
