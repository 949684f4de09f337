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
//
// Only a body whose length is declared and at most `maximumEntryBytes` is stored: Qt would
// otherwise write one of unknown length to disk for as long as it lasts, past the cache's
// size, and count it only at the next insertion.
class PictureDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    static constexpr qint64 UnstatedFreshnessSeconds = 6 * 3600;

    explicit PictureDiskCache(qint64 maximumEntryBytes, QObject *parent = nullptr);

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void updateMetaData(const QNetworkCacheMetaData &metaData) override;

    // Removes the oldest entries until the folder is within the cache's size (set first).
    void trim();

    static QNetworkCacheMetaData withFreshness(const QNetworkCacheMetaData &metaData,
                                               const QDateTime &now);
    // True when a body of that declared length may be stored: known and at most `limit`.
    static bool isStorable(const QNetworkCacheMetaData &metaData, qint64 limit);

private:
    qint64 m_maximumEntryBytes;
};
