#pragma once

#include "base/CacheLimits.h"
#include "platform/PictureLimits.h"

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

#include <mutex>

// Makes the network access managers of the QML engine (images, map tiles): each a
// PictureNetworkManager, so every picture is bounded (PictureLimits), with a disk cache in
// the same folder, so a picture or tile fetched once is kept across managers and runs. A
// cache object cannot be shared between managers (each takes ownership, and the engine
// calls this from its loader threads), so they share the folder instead. The cache is
// bounded by `maximumBytes` (and the folder brought within it before the first manager is
// made); pictures without freshness information stay fresh a while (PictureDiskCache), so
// thumbnails scrolled back into view come from disk.
class NetworkCacheFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 DefaultMaximumBytes = CacheLimits::PictureDiskBytes;

    // `directory` empty: the program's cache location.
    explicit NetworkCacheFactory(const QString &directory = QString(),
                                 qint64 maximumBytes = DefaultMaximumBytes,
                                 const PictureLimits &limits = PictureLimits());

    QNetworkAccessManager *create(QObject *parent) override;

    // Empties the cache folder: what one user fetched (thumbnails, previews, avatars) is not
    // left on disk for whoever signs in next. Managers already made go on with an empty
    // cache.
    void clear();

    QString directory() const { return m_directory; }

private:
    QString m_directory;
    qint64 m_maximumBytes;
    PictureLimits m_limits;
    std::once_flag m_trimmed;
};
