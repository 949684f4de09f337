#include "QrDecoder.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <ZXing/ReadBarcode.h>
#include <exception>
#include <optional>

namespace {

using Outcome = QrDecoder::Outcome;

// The one place where pictures meet zxing-cpp.
QrDecoder::Result readCodes(const ZXing::ImageView &view)
{
    if (view.width() < 1 || view.height() < 1)
        return {Outcome::Unreadable, {}};
    const auto hints =
        ZXing::DecodeHints()
            .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode)
            .setTryHarder(true)
            .setTryRotate(true)
            .setTryDownscale(true);
    ZXing::Results results;
    try {
        results = ZXing::ReadBarcodes(view, hints);
    } catch (const std::exception &) {
        // A picture the library chokes on is a picture without a readable code; an exception
        // must not reach the event loop of the thread that asked.
        return {Outcome::NoCode, {}};
    }
    if (results.empty())
        return {Outcome::NoCode, {}};
    for (const ZXing::Result &result : results) {
        const std::string text = result.text();
        if (!text.empty())
            return {Outcome::Text, QString::fromStdString(text)};
    }
    return {Outcome::NoText, {}};
}

// Transparent pixels are black underneath; a code drawn on a transparent background (a
// common way to save one) would vanish into its own modules, so it goes onto white paper.
QImage onWhite(QImage image)
{
    image.setDevicePixelRatio(1);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// A view of `width` × `height` samples of one byte each, `pixStride` bytes apart in rows of
// `rowStride` bytes, starting `offset` bytes into a buffer of `size` bytes; nothing when that
// does not fit the buffer, so a frame that lies about its layout is never read past its end.
std::optional<ZXing::ImageView> lumaView(const uchar *bits, qsizetype size, int width, int height,
                                         int rowStride, int pixStride, int offset)
{
    if (!bits || width < 1 || height < 1 || rowStride < 1)
        return std::nullopt;
    const qint64 lastRow = qint64(rowStride) * (height - 1);
    const qint64 rowBytes = qint64(pixStride) * (width - 1) + offset + 1;
    if (rowBytes > rowStride || lastRow + rowBytes > size)
        return std::nullopt;
    return ZXing::ImageView(bits + offset, width, height, ZXing::ImageFormat::Lum, rowStride,
                            pixStride);
}

std::optional<ZXing::ImageView> colourView(const uchar *bits, qsizetype size, int width, int height,
                                           int rowStride, ZXing::ImageFormat format)
{
    const int pixStride = ZXing::PixStride(format);
    if (!bits || width < 1 || height < 1 || rowStride < qint64(width) * pixStride ||
        qint64(rowStride) * (height - 1) + qint64(width) * pixStride > size)
        return std::nullopt;
    return ZXing::ImageView(bits, width, height, format, rowStride);
}

// How the brightness of a mapped frame's first plane is laid out, for the formats that allow
// reading it in place.
std::optional<ZXing::ImageView> frameView(const QVideoFrame &mapped)
{
    const uchar *bits = mapped.bits(0);
    const qsizetype size = mapped.mappedBytes(0);
    const int width = mapped.width();
    const int height = mapped.height();
    const int stride = mapped.bytesPerLine(0);
    switch (mapped.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return lumaView(bits, size, width, height, stride, 1, 0);
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        // 16-bit little-endian samples whose top bits carry the brightness: the high byte is
        // enough for black and white modules.
        return lumaView(bits, size, width, height, stride, 2, 1);
    case QVideoFrameFormat::Format_YUYV:
        return lumaView(bits, size, width, height, stride, 2, 0);
    case QVideoFrameFormat::Format_UYVY:
        return lumaView(bits, size, width, height, stride, 2, 1);
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return colourView(bits, size, width, height, stride, ZXing::ImageFormat::XRGB);
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return colourView(bits, size, width, height, stride, ZXing::ImageFormat::BGRX);
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return colourView(bits, size, width, height, stride, ZXing::ImageFormat::XBGR);
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return colourView(bits, size, width, height, stride, ZXing::ImageFormat::RGBX);
    default:
        // 10-bit planar, AYUV, JPEG and the texture-only formats: Qt converts them.
        return std::nullopt;
    }
}

} // namespace

QrDecoder::Result QrDecoder::decode(const QImage &image)
{
    if (image.isNull())
        return {Outcome::Unreadable, {}};
    QImage picture = image.hasAlphaChannel() ? onWhite(image) : image;
    const auto view = [&picture](ZXing::ImageFormat format) {
        return ZXing::ImageView(picture.constBits(), picture.width(), picture.height(), format,
                                int(picture.bytesPerLine()));
    };
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
        return readCodes(view(ZXing::ImageFormat::Lum));
    case QImage::Format_RGB32:
        // 0xffRRGGBB words: B, G, R, X in memory on a little-endian machine.
        return readCodes(view(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ZXing::ImageFormat::BGRX
                                                              : ZXing::ImageFormat::XRGB));
    case QImage::Format_RGBX8888:
        return readCodes(view(ZXing::ImageFormat::RGBX));
    case QImage::Format_RGB888:
        return readCodes(view(ZXing::ImageFormat::RGB));
    case QImage::Format_BGR888:
        return readCodes(view(ZXing::ImageFormat::BGR));
    default:
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
        if (picture.isNull())
            return {Outcome::Unreadable, {}};
        return readCodes(view(ZXing::ImageFormat::Lum));
    }
}

QrDecoder::Result QrDecoder::decode(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return {Outcome::Unreadable, {}};
    QVideoFrame mapped = frame;
    if (mapped.map(QVideoFrame::ReadOnly)) {
        const auto unmap = qScopeGuard([&mapped] { mapped.unmap(); });
        if (const auto view = frameView(mapped))
            return readCodes(*view);
    }
    return decode(frame.toImage());
}

QrDecoder::Result QrDecoder::decodeFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {Outcome::Unreadable, {}};
    return decode(image);
}
