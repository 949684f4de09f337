#pragma once

#include <QDateTime>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>

// The disk cache of the QML engine's managers. A picture that comes without any word on how
// long it stays fresh (no Cache-Control, no Expires, no Last-Modified to guess from) would
// count as stale at once, and every thumbnail scrolled back into view would be fetched
// again; such a picture is kept as fresh for UnstatedFreshnessSeconds. The object store
// publishes each upload, and each video's first frame, under an address of its own, so a
// picture does not change under its address. Whatever a server does say is left as it is.
class PictureDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    static constexpr qint64 UnstatedFreshnessSeconds = 6 * 3600;

    explicit PictureDiskCache(QObject *parent = nullptr);

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void updateMetaData(const QNetworkCacheMetaData &metaData) override;

    static QNetworkCacheMetaData withFreshness(const QNetworkCacheMetaData &metaData,
                                               const QDateTime &now);
};
