#include "ui/AssetImageProvider.h"

#include "ui/ImageBlur.h"

#include <QImageReader>
#include <QMutexLocker>

namespace {

// The bundled pictures keep this address whatever the modules' resource prefix.
const QString AssetFolder = QStringLiteral(":/Zeroziz/assets/");
// Frosted copies keep this share of the picture's width.
constexpr int FrostedDivisor = 4;

} // namespace

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{}

AssetImageProvider::~AssetImageProvider()
{
    // A decode still running finishes before its future goes.
    QMutexLocker lock(&m_mutex);
    m_prefetched.clear();
    m_frosted.clear();
}

QString AssetImageProvider::keyOf(const QString &id, const QSize &size)
{
    return QStringLiteral("%1@%2x%3")
        .arg(id)
        .arg(qMax(0, size.width()))
        .arg(qMax(0, size.height()));
}

void AssetImageProvider::prefetch(const QString &id, const QSize &size)
{
    QMutexLocker lock(&m_mutex);
    const QString key = keyOf(id, size);
    if (m_prefetched.find(key) == m_prefetched.end())
        m_prefetched.emplace(key,
                             std::async(std::launch::async, &AssetImageProvider::decode, id, size));
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    std::future<QImage> pending;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_prefetched.find(keyOf(id, requestedSize));
        if (found != m_prefetched.end()) {
            pending = std::move(found->second);
            m_prefetched.erase(found);
        }
    }
    const QImage image = pending.valid() ? pending.get() : decode(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QString AssetImageProvider::pathOf(const QString &id)
{
    // Nothing outside the asset folder.
    if (id.isEmpty() || id.startsWith(QLatin1Char('/')) ||
        id.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    return AssetFolder + id;
}

QImage AssetImageProvider::decode(const QString &id, const QSize &size)
{
    const QString path = pathOf(id);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize natural = reader.size();
    // As an Image with a plain source and this sourceSize: smaller on request,
    // never larger, keeping the aspect ratio.
    double ratio = 0;
    if (size.width() > 0 && size.width() < natural.width())
        ratio = double(size.width()) / natural.width();
    if (size.height() > 0 && size.height() < natural.height()) {
        const double byHeight = double(size.height()) / natural.height();
        ratio = ratio > 0 ? qMin(ratio, byHeight) : byHeight;
    }
    if (ratio > 0)
        reader.setScaledSize(
            QSize(qRound(natural.width() * ratio), qRound(natural.height() * ratio)));
    return reader.read();
}

void AssetImageProvider::prefetchFrosted(const QString &id, qreal pointsPerPixel)
{
    (void)frostedFuture(id, pointsPerPixel, std::launch::async);
}

QImage AssetImageProvider::frosted(const QString &id, qreal pointsPerPixel)
{
    return frostedFuture(id, pointsPerPixel, std::launch::deferred).get();
}

std::shared_future<QImage>
AssetImageProvider::frostedFuture(const QString &id, qreal pointsPerPixel, std::launch policy)
{
    QMutexLocker lock(&m_mutex);
    const QString key = id + QLatin1Char('@') + QString::number(pointsPerPixel);
    const auto found = m_frosted.find(key);
    if (found != m_frosted.end())
        return found->second;
    std::shared_future<QImage> future =
        std::async(policy, &AssetImageProvider::makeFrosted, id, pointsPerPixel).share();
    m_frosted.emplace(key, future);
    return future;
}

QImage AssetImageProvider::makeFrosted(const QString &id, qreal pointsPerPixel)
{
    const QString path = pathOf(id);
    const QSize natural = path.isEmpty() ? QSize() : QImageReader(path).size();
    if (natural.isEmpty() || pointsPerPixel <= 0)
        return {};
    const QImage small = decode(id, QSize(qMax(1, natural.width() / FrostedDivisor), 0));
    if (small.isNull())
        return {};
    // One point of the screen shows this many pixels of the small copy.
    const qreal pixelsPerPoint = qreal(small.width()) / natural.width() / pointsPerPixel;
    return ImageBlur::frosted(small, pixelsPerPoint);
}
