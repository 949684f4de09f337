#include "TileDecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

QImage TileDecoder::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The scene graph uploads these formats without converting; opaque tiles stay opaque so
    // the renderer can draw them without blending.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QThreadPool &TileDecoder::pool()
{
    // The application owns it, so its threads end (after their tiles) before the application
    // is gone, as those of the global pool do.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        // A quarter of the cores, at least one and at most two: a tile takes a millisecond or
        // two, so two threads keep up with any network, and the rest stay with drawing.
        pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 4, 1, 2));
        pool->setThreadPriority(QThread::LowPriority);
        pool->setObjectName(QStringLiteral("TileDecoder"));
    }
    return *pool;
}
