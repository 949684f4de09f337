#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// Makes the network access managers of the QML engine (images, map tiles).
// Each gets a disk cache in the same folder, so a picture or tile fetched
// once is kept across managers and runs. A cache object cannot be shared
// between managers (each takes ownership, and the engine calls this from its
// loader threads), so they share the folder instead. The cache is bounded by
// `maximumBytes`; pictures without freshness information stay fresh a while
// (PictureDiskCache), so thumbnails scrolled back into view come from disk.
class NetworkCacheFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 DefaultMaximumBytes = 256ll * 1024 * 1024;

    // `directory` empty: the program's cache location.
    explicit NetworkCacheFactory(const QString &directory = QString(),
                                 qint64 maximumBytes = DefaultMaximumBytes);

    QNetworkAccessManager *create(QObject *parent) override;

    QString directory() const { return m_directory; }

private:
    QString m_directory;
    qint64 m_maximumBytes;
};
