#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <future>
#include <map>

// The pictures bundled in the module's resources, as "image://assets/ID"
// where ID is the path below :/Zeroziz/assets/ (for example
// "images/forest_bg.jpg"). A picture the first screen needs can be decoded
// ahead on a worker thread while the window is still being built; any other
// is decoded when asked for, as a plain resource URL would be.
class AssetImageProvider : public QQuickImageProvider {
public:
    static constexpr const char *ProviderId = "assets";

    AssetImageProvider();
    ~AssetImageProvider() override;

    // Starts decoding `id` at `size`, read as an Image's sourceSize (zero for
    // a side that follows the other). The first request for the same picture
    // and size takes the result.
    void prefetch(const QString &id, const QSize &size);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The picture `id` as seen through frosted glass (ImageBlur::frosted), shown at
    // `pointsPerPixel` points of the screen per pixel of the picture: blurred once per run at a
    // quarter of its width, which the blur leaves nothing to miss. prefetchFrosted() begins it
    // on a worker thread; frosted() waits for it or makes it.
    void prefetchFrosted(const QString &id, qreal pointsPerPixel);
    QImage frosted(const QString &id, qreal pointsPerPixel);

    // Decodes the bundled picture `id` at `size` as above: scaled down to fit
    // it, never up, keeping its aspect ratio. A null image when there is none.
    static QImage decode(const QString &id, const QSize &size);

private:
    static QString keyOf(const QString &id, const QSize &size);
    // The resource path of `id`; empty for an id that reaches outside the assets.
    static QString pathOf(const QString &id);
    static QImage makeFrosted(const QString &id, qreal pointsPerPixel);
    std::shared_future<QImage> frostedFuture(const QString &id, qreal pointsPerPixel,
                                             std::launch policy);

    QMutex m_mutex;
    std::map<QString, std::future<QImage>> m_prefetched;
    // Kept for the run: a login screen made again (after a sign-out) finds its glass ready.
    std::map<QString, std::shared_future<QImage>> m_frosted;
};
