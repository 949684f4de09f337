#include "QrPictures.h"

#include "BareQrCode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

QImage drawCode(const QString &text, int moduleSize, QColor light)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(4)
                                        .encode(text.toStdString(), 1, 1);
    QImage image(matrix.width() * moduleSize, matrix.height() * moduleSize, QImage::Format_ARGB32);
    image.fill(light);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect(x * moduleSize, y * moduleSize, moduleSize, moduleSize, Qt::black);
        }
    }
    return image;
}

QImage desk(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient light(0, 0, size.width(), size.height());
    light.setColorAt(0, QColor(182, 170, 150));
    light.setColorAt(1, QColor(96, 90, 84));
    painter.fillRect(image.rect(), light);
    painter.end();
    // Sensor noise, the same on every run.
    QRandomGenerator noise(20250307);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int shift = int(noise.bounded(25)) - 12;
            const QColor c(line[x]);
            line[x] = qRgb(qBound(0, c.red() + shift, 255), qBound(0, c.green() + shift, 255),
                           qBound(0, c.blue() + shift, 255));
        }
    }
    return image;
}

QImage throughJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return QImage::fromData(bytes, "JPG");
}

} // namespace

QImage QrPictures::code(const QString &text, int moduleSize)
{
    return drawCode(text, moduleSize, Qt::white).convertToFormat(QImage::Format_RGB32);
}

QImage QrPictures::codeOnTransparent(const QString &text, int moduleSize)
{
    return drawCode(text, moduleSize, Qt::transparent);
}

QImage QrPictures::sideBySide(const QImage &left, const QImage &right)
{
    const int gap = 40;
    QImage sheet(left.width() + gap + right.width() + 2 * gap,
                 std::max(left.height(), right.height()) + 2 * gap, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(gap, gap, left);
    painter.drawImage(left.width() + 2 * gap, gap, right);
    return sheet;
}

QImage QrPictures::photoWithoutCode(QSize size)
{
    return throughJpeg(desk(size), 70);
}

QImage QrPictures::photo(const QImage &picture, QSize size, qreal degrees)
{
    QImage image = desk(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // A little off the middle, about a third of the shorter side across, turned and sheared as
    // a hand-held phone sees a label.
    const qreal across = std::min(size.width(), size.height()) / 3.0;
    QTransform place;
    place.translate(size.width() * 0.58, size.height() * 0.45);
    place.rotate(degrees);
    place.shear(0.06, 0.03);
    place.scale(across / picture.width(), across / picture.height());
    place.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    painter.setTransform(place);
    // The code is printed on paper that is not quite white, and the light falls unevenly.
    QImage paper = picture.convertToFormat(QImage::Format_RGB32);
    QPainter tint(&paper);
    tint.setCompositionMode(QPainter::CompositionMode_Multiply);
    QLinearGradient shade(0, 0, paper.width(), 0);
    shade.setColorAt(0, QColor(235, 230, 220));
    shade.setColorAt(1, QColor(190, 185, 178));
    tint.fillRect(paper.rect(), shade);
    tint.end();
    painter.drawImage(0, 0, paper);
    painter.end();
    // Out of focus: down to half and back up.
    const QImage soft = image.scaled(size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return throughJpeg(soft, 70);
}

QVideoFrame QrPictures::frame(const QImage &picture, QVideoFrameFormat::PixelFormat format)
{
    // Even sizes, as the chroma planes of the YUV formats need.
    const QImage source = picture.copy(0, 0, picture.width() & ~1, picture.height() & ~1);
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(source.size(), format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int width = source.width();
    const int height = source.height();
    const auto fillPlane = [&frame](int plane, quint8 value) {
        std::memset(frame.bits(plane), value, size_t(frame.mappedBytes(plane)));
    };
    switch (format) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_Y8:
        for (int y = 0; y < height; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y),
                        size_t(width));
        for (int plane = 1; plane < frame.planeCount(); ++plane)
            fillPlane(plane, 128);
        break;
    case QVideoFrameFormat::Format_P010:
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<quint16 *>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < width; ++x)
                line[x] = quint16(quint16(grey.constScanLine(y)[x]) << 8);
        }
        for (int plane = 1; plane < frame.planeCount(); ++plane) {
            auto *samples = reinterpret_cast<quint16 *>(frame.bits(plane));
            for (int i = 0; i < frame.mappedBytes(plane) / 2; ++i)
                samples[i] = 0x8000;
        }
        break;
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY: {
        const int lumaOffset = format == QVideoFrameFormat::Format_YUYV ? 0 : 1;
        for (int y = 0; y < height; ++y) {
            uchar *line = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < width; ++x) {
                line[2 * x + lumaOffset] = grey.constScanLine(y)[x];
                line[2 * x + 1 - lumaOffset] = 128;
            }
        }
        break;
    }
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_ABGR8888: {
        // Where red, green, blue and alpha sit in each pixel's four bytes.
        const auto [r, g, b, a] = [format]() -> std::array<int, 4> {
            switch (format) {
            case QVideoFrameFormat::Format_BGRA8888:
                return {2, 1, 0, 3};
            case QVideoFrameFormat::Format_XRGB8888:
                return {1, 2, 3, 0};
            case QVideoFrameFormat::Format_RGBA8888:
                return {0, 1, 2, 3};
            default:
                return {3, 2, 1, 0};
            }
        }();
        for (int y = 0; y < height; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            uchar *line = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < width; ++x) {
                line[4 * x + r] = uchar(qRed(in[x]));
                line[4 * x + g] = uchar(qGreen(in[x]));
                line[4 * x + b] = uchar(qBlue(in[x]));
                line[4 * x + a] = 255;
            }
        }
        break;
    }
    default:
        frame.unmap();
        return {};
    }
    frame.unmap();
    return frame;
}

QrPictures::FilesWithoutText QrPictures::writeFilesWithoutText(const QString &folder)
{
    const QDir dir(folder);
    FilesWithoutText files{dir.filePath(QStringLiteral("broken.png")),
                           dir.filePath(QStringLiteral("desk.jpg")),
                           dir.filePath(QStringLiteral("empty.png"))};
    QFile broken(files.unreadable);
    if (broken.open(QIODevice::WriteOnly))
        broken.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'));
    photoWithoutCode({1024, 768}).save(files.withoutCode);
    BareQrCode::picture({}).save(files.codeWithoutText);
    return files;
}
