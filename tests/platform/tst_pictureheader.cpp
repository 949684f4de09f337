// The size a picture's header declares, read without decoding: from pictures Qt writes (PNG,
// JPEG with metadata before its frame, GIF, BMP), from headers written by hand (WebP in its
// three forms, TIFF in both byte orders, a JPEG whose size hides behind a megabyte of
// metadata), cut short at every length, broken, and not a picture at all.
#include "platform/PictureHeader.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

namespace {

using Status = PictureHeader::Status;

QByteArray written(const QSize &size, const char *format, const QByteArray &text = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!text.isEmpty())
        writer.setText(QStringLiteral("Comment"), QString::fromLatin1(text));
    writer.write(image);
    return bytes;
}

QByteArray little16(quint32 value)
{
    QByteArray out;
    out += char(value);
    out += char(value >> 8);
    return out;
}

QByteArray little32(quint32 value)
{
    return little16(value) + little16(value >> 16);
}

QByteArray big16(quint32 value)
{
    QByteArray out;
    out += char(value >> 8);
    out += char(value);
    return out;
}

QByteArray gif(quint32 width, quint32 height)
{
    return "GIF89a" + little16(width) + little16(height) + QByteArray("\xf7\0\0", 3);
}

QByteArray big32(quint32 value)
{
    return big16(value >> 16) + big16(value);
}

QByteArray webp(const QByteArray &chunk, const QByteArray &payload)
{
    return "RIFF" + little32(quint32(payload.size() + 12)) + "WEBP" + chunk +
           little32(quint32(payload.size())) + payload;
}

QByteArray webpExtended(quint32 width, quint32 height)
{
    const QByteArray w = little32(width - 1).left(3);
    const QByteArray h = little32(height - 1).left(3);
    return webp("VP8X", QByteArray(4, '\0') + w + h);
}

QByteArray webpLossless(quint32 width, quint32 height)
{
    return webp("VP8L", char(0x2f) + little32((width - 1) | (height - 1) << 14) + "rest");
}

QByteArray webpLossy(quint32 width, quint32 height)
{
    return webp("VP8 ", QByteArray(3, '\0') + QByteArray("\x9d\x01\x2a", 3) + little16(width) +
                            little16(height) + "rest");
}

// A TIFF with one directory of `entries` before the width and height (SHORT and LONG).
QByteArray tiff(bool big, quint32 width, quint32 height)
{
    const auto u16 = [big](quint32 v) { return big ? big16(v) : little16(v); };
    const auto u32 = [big](quint32 v) { return big ? big32(v) : little32(v); };
    QByteArray out = big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    out += u32(8);
    out += u16(3);
    out += u16(254) + u16(4) + u32(1) + u32(0);           // NewSubfileType
    out += u16(256) + u16(3) + u32(1) + u16(width) + u16(0); // ImageWidth, SHORT
    out += u16(257) + u16(4) + u32(1) + u32(height);       // ImageLength, LONG
    return out + u32(0);
}

// A JPEG start with `padding` bytes of APP1 metadata (in segments) before its frame.
QByteArray jpegWithMetadata(qsizetype padding, quint32 width, quint32 height)
{
    QByteArray out("\xff\xd8", 2);
    while (padding > 0) {
        const qsizetype size = qMin<qsizetype>(padding, 65533);
        out += QByteArray("\xff\xe1", 2) + big16(quint32(size + 2)) + QByteArray(size, 'x');
        padding -= size;
    }
    out += QByteArray("\xff\xc2", 2) + big16(17) + char(8) + big16(height) + big16(width) +
           QByteArray(12, '\1');
    return out;
}

} // namespace

class TestPictureHeader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void declaredSize_data();
    void declaredSize();
    void everyShorterStartIsIncomplete_data();
    void everyShorterStartIsIncomplete();
};

void TestPictureHeader::declaredSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QSize>("size");

    QTest::newRow("PNG") << written({640, 480}, "png") << Status::Found << QSize(640, 480);
    QTest::newRow("JPEG with a comment first")
        << written({1920, 1080}, "jpeg", QByteArray(2000, 'c')) << Status::Found
        << QSize(1920, 1080);
    QTest::newRow("GIF") << gif(33, 17) << Status::Found << QSize(33, 17);
    QTest::newRow("BMP") << written({300, 200}, "bmp") << Status::Found << QSize(300, 200);
    QTest::newRow("BMP stored top row first")
        << QByteArray("BM") + QByteArray(12, '\0') + little32(40) + little32(64) +
               little32(quint32(-48))
        << Status::Found << QSize(64, 48);
    QTest::newRow("huge PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + big32(30000) +
                                     big32(30000) + QByteArray(5, '\0')
                              << Status::Found << QSize(30000, 30000);
    QTest::newRow("JPEG of 65535 × 65535")
        << jpegWithMetadata(100, 65535, 65535) << Status::Found << QSize(65535, 65535);
    QTest::newRow("JPEG with 200 kB of metadata first")
        << jpegWithMetadata(200000, 4000, 3000) << Status::Found << QSize(4000, 3000);
    QTest::newRow("WebP, extended") << webpExtended(16383, 9000) << Status::Found
                                    << QSize(16383, 9000);
    QTest::newRow("WebP, lossless") << webpLossless(1024, 768) << Status::Found
                                    << QSize(1024, 768);
    QTest::newRow("WebP, lossy") << webpLossy(800, 600) << Status::Found << QSize(800, 600);
    QTest::newRow("TIFF, little-endian") << tiff(false, 5000, 12000) << Status::Found
                                         << QSize(5000, 12000);
    QTest::newRow("TIFF, big-endian") << tiff(true, 320, 240) << Status::Found << QSize(320, 240);

    QTest::newRow("PNG of no width") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) +
                                            big32(0) + big32(10) + QByteArray(5, '\0')
                                     << Status::Malformed << QSize();
    QTest::newRow("PNG without its header chunk")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT", 16) + QByteArray(13, '\0')
        << Status::Malformed << QSize();
    QTest::newRow("JPEG whose picture data comes before a frame")
        << QByteArray("\xff\xd8\xff\xda\0\x08", 6) + QByteArray(10, '\0') << Status::Malformed
        << QSize();
    QTest::newRow("JPEG with garbage between segments")
        << QByteArray("\xff\xd8\xff\xe1\0\x04xxgarbage", 14) << Status::Malformed << QSize();
    QTest::newRow("WebP of an unknown kind") << webp("VP9 ", QByteArray(20, '\0'))
                                             << Status::Malformed << QSize();

    QTest::newRow("a JSON error page") << QByteArray(R"({"code":404,"msg":"no such file"})")
                                       << Status::Unknown << QSize();
    QTest::newRow("an HTML page") << QByteArray("<!DOCTYPE html><html>") << Status::Unknown
                                  << QSize();
    QTest::newRow("an SVG picture") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
                                    << Status::Unknown << QSize();
    QTest::newRow("an icon") << QByteArray("\0\0\1\0\1\0\x10\x10", 8) << Status::Unknown
                             << QSize();
    QTest::newRow("nothing yet") << QByteArray() << Status::Incomplete << QSize();
    QTest::newRow("a RIFF that is no WebP") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)
                                            << Status::Unknown << QSize();
}

void TestPictureHeader::declaredSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    QFETCH(QSize, size);
    const PictureHeader header = PictureHeader::read(bytes);
    QCOMPARE(header.status, status);
    QCOMPARE(header.size, size);
}

void TestPictureHeader::everyShorterStartIsIncomplete_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("needed"); // the length from which the size is known

    const QByteArray png = written({10, 10}, "png");
    QTest::newRow("PNG") << png << qsizetype(24);
    const QByteArray jpeg = jpegWithMetadata(3000, 10, 10);
    // All but the frame's component table.
    QTest::newRow("JPEG") << jpeg << jpeg.size() - 12;
    QTest::newRow("GIF") << gif(10, 10) << qsizetype(10);
    QTest::newRow("BMP") << written({10, 10}, "bmp") << qsizetype(26);
    QTest::newRow("WebP, extended") << webpExtended(10, 10) << qsizetype(30);
    QTest::newRow("WebP, lossless") << webpLossless(10, 10) << qsizetype(25);
    const QByteArray tiffBytes = tiff(false, 10, 10);
    // All but the offset of a next directory.
    QTest::newRow("TIFF") << tiffBytes << tiffBytes.size() - 4;
}

// A header arriving in pieces is never mistaken for another format or for a broken one.
void TestPictureHeader::everyShorterStartIsIncomplete()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, needed);
    for (qsizetype length = 0; length < needed; ++length) {
        const PictureHeader header = PictureHeader::read(QByteArrayView(bytes).first(length));
        QVERIFY2(header.status == Status::Incomplete,
                 qPrintable(QStringLiteral("at %1 bytes").arg(length)));
    }
    QCOMPARE(PictureHeader::read(QByteArrayView(bytes).first(needed)).status, Status::Found);
}

QTEST_GUILESS_MAIN(TestPictureHeader)
#include "tst_pictureheader.moc"
