#include "ui/AssetImageProvider.h"

#include <QImageReader>
#include <QMutexLocker>

namespace {

// The bundled pictures keep this address whatever the modules' resource prefix.
const QString AssetFolder = QStringLiteral(":/Zeroziz/assets/");

} // namespace

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{}

AssetImageProvider::~AssetImageProvider()
{
    // A decode still running finishes before its future goes.
    QMutexLocker lock(&m_mutex);
    m_prefetched.clear();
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

QImage AssetImageProvider::decode(const QString &id, const QSize &size)
{
    // Nothing outside the asset folder.
    if (id.isEmpty() || id.startsWith(QLatin1Char('/')) ||
        id.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    QImageReader reader(AssetFolder + id);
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
