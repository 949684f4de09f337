// The QR decoder on codes made in the test: clean codes, photos, pictures without a code or
// with two, camera frames in the pixel formats cameras deliver, and picture files; and the
// scanner that feeds it from a video sink and from files on a worker thread.
#include "BareQrCode.h"
#include "QrPictures.h"
#include "scanner/QrDecoder.h"
#include "scanner/QrScanner.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QVideoSink>
#include <QtTest>
#include <functional>

using Outcome = QrDecoder::Outcome;
Q_DECLARE_METATYPE(QrDecoder::Outcome)
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

namespace {

const QString Imei = QStringLiteral("861234567890123");
// Long enough for a large code, with every character a URL may carry.
const QString LongUrl =
    QStringLiteral("https://bind.zeroziz.example/camera?imei=861234567890123&serial=ZZ-CAM-0042"
                   "&model=TC-4G%20Pro&token=") +
    QString(QStringLiteral("Ab3_-.~")).repeated(40) + QStringLiteral("#end");

QImage twoCodes(const QImage &left, const QImage &right)
{
    return QrPictures::sideBySide(left, right);
}

// A camera's picture: every frame a buffer of its own, as a camera delivers them. (A sink
// passes a frame on only when it is not the one it holds already.)
struct Shot {
    Shot(const QImage &image, QVideoFrameFormat::PixelFormat format)
        : frames{QrPictures::frame(image, format), QrPictures::frame(image, format)}
    {}
    QVideoFrame next() { return frames[(index++) % 2]; }
    QVideoFrame frames[2];
    int index = 0;
};

// Plays a camera: hands `next()` to the sink every 30 ms, as frames keep coming whether or not
// the scanner is still busy with the last one.
class FakeCamera {
public:
    FakeCamera(QVideoSink *sink, std::function<QVideoFrame(int)> next) : m_next(std::move(next))
    {
        QObject::connect(&m_timer, &QTimer::timeout, sink,
                         [this, sink] { sink->setVideoFrame(m_next(m_count++)); });
        m_timer.start(30);
    }
    int count() const { return m_count; }

private:
    std::function<QVideoFrame(int)> m_next;
    QTimer m_timer;
    int m_count = 0;
};

} // namespace

class TestQrDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void pictures_data();
    void pictures();
    void twoCodesWithTextGiveOneOfThem();
    void cameraFrames_data();
    void cameraFrames();
    void files_data();
    void files();

    void scannerReportsTheFirstCodeOfTheCamera();
    void scannerDropsFramesWhileDecoding();
    void scannerIgnoresFramesWhileInactive();
    void scannerFollowsItsSink();
    void scannerReadsPictures_data();
    void scannerReadsPictures();
    void scannerReadsOnePictureAtATime();
    void pictureFilePatterns();
    void scannerGoneWhileDecoding();

private:
    QString writeFile(const QString &name, const QImage &image, const char *format = nullptr,
                      int quality = -1);
    QString writeBytes(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

void TestQrDecoder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The hand-made code must be a code at all, or the empty one proves nothing.
    const QrDecoder::Result bare = QrDecoder::decode(BareQrCode::picture("HELLO"));
    QCOMPARE(bare.outcome, Outcome::Text);
    QCOMPARE(bare.text, QStringLiteral("HELLO"));
}

void TestQrDecoder::cleanupTestCase()
{
    QThreadPool::globalInstance()->waitForDone();
}

QString TestQrDecoder::writeFile(const QString &name, const QImage &image, const char *format,
                                 int quality)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        qWarning() << "Cannot write" << path << writer.errorString();
    return path;
}

QString TestQrDecoder::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "Cannot write" << path;
    return path;
}

void TestQrDecoder::pictures_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");

    const QImage imei = QrPictures::code(Imei);
    const QImage empty = BareQrCode::picture({});
    const QString chinese = QStringLiteral("后院相机 861234567890123");
    const QString lines = QStringLiteral("  IMEI:861234567890123\nSN:ZZ-0042\n");

    QTest::newRow("plain IMEI") << imei << Outcome::Text << Imei;
    QTest::newRow("long URL, whole") << QrPictures::code(LongUrl, 4) << Outcome::Text << LongUrl;
    QTest::newRow("Chinese text in UTF-8") << QrPictures::code(chinese) << Outcome::Text << chinese;
    QTest::newRow("spaces and line breaks kept")
        << QrPictures::code(lines) << Outcome::Text << lines;
    QTest::newRow("grey picture") << imei.convertToFormat(QImage::Format_Grayscale8)
                                  << Outcome::Text << Imei;
    QTest::newRow("RGB888 picture")
        << imei.convertToFormat(QImage::Format_RGB888) << Outcome::Text << Imei;
    QTest::newRow("BGR888 picture")
        << imei.convertToFormat(QImage::Format_BGR888) << Outcome::Text << Imei;
    QTest::newRow("RGBX8888 picture")
        << imei.convertToFormat(QImage::Format_RGBX8888) << Outcome::Text << Imei;
    QTest::newRow("one-bit picture")
        << imei.convertToFormat(QImage::Format_Mono) << Outcome::Text << Imei;
    QTest::newRow("transparent background")
        << QrPictures::codeOnTransparent(Imei) << Outcome::Text << Imei;
    QTest::newRow("mirrored, as some webcams deliver it")
        << imei.mirrored(true, false) << Outcome::Text << Imei;
    QTest::newRow("two pixels a module") << QrPictures::code(Imei, 2) << Outcome::Text << Imei;
    QTest::newRow("photo, turned 17 degrees")
        << QrPictures::photo(imei, {1280, 960}, 17) << Outcome::Text << Imei;
    QTest::newRow("photo, upside down")
        << QrPictures::photo(imei, {960, 1280}, 183) << Outcome::Text << Imei;
    QTest::newRow("photo of the long URL")
        << QrPictures::photo(QrPictures::code(LongUrl, 4), {1600, 1200}, -8) << Outcome::Text
        << LongUrl;

    QTest::newRow("white paper") << [] {
        QImage white(400, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }() << Outcome::NoCode << QString();
    QTest::newRow("photo without a code")
        << QrPictures::photoWithoutCode({1280, 960}) << Outcome::NoCode << QString();
    QTest::newRow("half a code") << imei.copy(0, 0, imei.width() / 2, imei.height())
                                 << Outcome::NoCode << QString();

    QTest::newRow("code without text") << empty << Outcome::NoText << QString();
    QTest::newRow("two codes, the empty one first")
        << twoCodes(empty, imei) << Outcome::Text << Imei;
    QTest::newRow("two codes, the empty one last")
        << twoCodes(imei, empty) << Outcome::Text << Imei;
    QTest::newRow("two codes without text")
        << twoCodes(empty, empty) << Outcome::NoText << QString();

    QTest::newRow("no picture") << QImage() << Outcome::Unreadable << QString();
}

void TestQrDecoder::pictures()
{
    QFETCH(QImage, picture);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);

    const QrDecoder::Result result = QrDecoder::decode(picture);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
}

// Which of two codes with text comes first is the library's order; whichever it is, the
// answer is one whole text, the same every time and from the camera too.
void TestQrDecoder::twoCodesWithTextGiveOneOfThem()
{
    const QString other = QStringLiteral("861234567890999");
    const QImage sheet = twoCodes(QrPictures::code(Imei), QrPictures::code(other));
    const QrDecoder::Result first = QrDecoder::decode(sheet);
    QCOMPARE(first.outcome, Outcome::Text);
    QVERIFY2(first.text == Imei || first.text == other, qPrintable(first.text));
    QCOMPARE(QrDecoder::decode(sheet).text, first.text);
    const QrDecoder::Result framed =
        QrDecoder::decode(QrPictures::frame(sheet, QVideoFrameFormat::Format_NV12));
    QCOMPARE(framed.text, first.text);
}

void TestQrDecoder::cameraFrames_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");

    const QImage photo = QrPictures::photo(QrPictures::code(Imei), {1280, 720}, 12);
    const QImage empty = QrPictures::photoWithoutCode({1280, 720});
    // clang-format off
    const QList<QPair<const char *, QVideoFrameFormat::PixelFormat>> formats = {
        {"NV12", QVideoFrameFormat::Format_NV12},
        {"YUV420P", QVideoFrameFormat::Format_YUV420P},
        {"Y8", QVideoFrameFormat::Format_Y8},
        {"P010", QVideoFrameFormat::Format_P010},
        {"YUYV", QVideoFrameFormat::Format_YUYV},
        {"UYVY", QVideoFrameFormat::Format_UYVY},
        {"BGRA8888", QVideoFrameFormat::Format_BGRA8888},
        {"XRGB8888", QVideoFrameFormat::Format_XRGB8888},
        {"RGBA8888", QVideoFrameFormat::Format_RGBA8888},
        {"ABGR8888", QVideoFrameFormat::Format_ABGR8888},
    };
    // clang-format on
    for (const auto &[name, format] : formats) {
        QTest::addRow("%s, photo of a code", name) << format << photo << Outcome::Text << Imei;
        QTest::addRow("%s, no code", name) << format << empty << Outcome::NoCode << QString();
    }
    QTest::newRow("NV12, code without text")
        << QVideoFrameFormat::Format_NV12 << BareQrCode::picture({}) << Outcome::NoText
        << QString();
}

void TestQrDecoder::cameraFrames()
{
    QFETCH(QVideoFrameFormat::PixelFormat, format);
    QFETCH(QImage, picture);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);

    const QVideoFrame frame = QrPictures::frame(picture, format);
    QVERIFY(frame.isValid());
    const QrDecoder::Result result = QrDecoder::decode(frame);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
    // The frame is left as it came: not mapped, still readable by whoever shows it.
    QVERIFY(!frame.isMapped());
}

void TestQrDecoder::files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");

    const QImage imei = QrPictures::code(Imei);
    QTest::newRow("PNG screenshot") << writeFile("code.png", imei) << Outcome::Text << Imei;
    QTest::newRow("phone photo, JPEG, upper-case name")
        << writeFile("IMG_0042.JPG", QrPictures::photo(imei, {2000, 1500}, 25), "jpg", 80)
        << Outcome::Text << Imei;
    QTest::newRow("BMP") << writeFile("code.bmp", imei) << Outcome::Text << Imei;
    QTest::newRow("PNG with transparency")
        << writeFile("clear.png", QrPictures::codeOnTransparent(LongUrl, 4)) << Outcome::Text
        << LongUrl;
    QTest::newRow("name and content disagree") << writeBytes("really-a-png.jpg", [&imei] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imei.save(&buffer, "PNG");
        return bytes;
    }()) << Outcome::Text << Imei;

    QTest::newRow("picture without a code")
        << writeFile("desk.jpg", QrPictures::photoWithoutCode({800, 600})) << Outcome::NoCode
        << QString();
    QTest::newRow("code without text")
        << writeFile("empty.png", BareQrCode::picture({})) << Outcome::NoText << QString();

    QTest::newRow("missing file") << m_dir.filePath("nowhere.png") << Outcome::Unreadable
                                  << QString();
    QTest::newRow("empty file") << writeBytes("zero.png", {}) << Outcome::Unreadable << QString();
    QTest::newRow("text file") << writeBytes("notes.txt", "IMEI 861234567890123\n")
                               << Outcome::Unreadable << QString();
    QTest::newRow("broken PNG") << writeBytes("broken.png", QByteArray("\x89PNG\r\n\x1a\n", 8) +
                                                                QByteArray(64, '\x07'))
                                << Outcome::Unreadable << QString();
    QTest::newRow("folder") << m_dir.path() << Outcome::Unreadable << QString();
}

void TestQrDecoder::files()
{
    QFETCH(QString, path);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);

    const QrDecoder::Result result = QrDecoder::decodeFile(path);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
}

// The camera first shows the desk, then the label comes into view: one report, the label's
// text, and nothing after it however many frames follow.
void TestQrDecoder::scannerReportsTheFirstCodeOfTheCamera()
{
    Shot desk(QrPictures::photoWithoutCode({1280, 720}), QVideoFrameFormat::Format_NV12);
    Shot label(QrPictures::photo(QrPictures::code(Imei), {1280, 720}, -20),
               QVideoFrameFormat::Format_NV12);
    QVideoSink sink;
    QrScanner scanner;
    scanner.setVideoSink(&sink);
    QSignalSpy found(&scanner, &QrScanner::codeFound);
    QSignalSpy finished(&scanner, &QrScanner::finishedChanged);

    FakeCamera camera(&sink, [&](int index) { return index < 10 ? desk.next() : label.next(); });
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 10000);
    QCOMPARE(found.first().first().toString(), Imei);
    QVERIFY(camera.count() > 10);
    QVERIFY(scanner.isFinished());
    QCOMPARE(finished.size(), 1);

    const int framesSoFar = camera.count();
    QTRY_VERIFY(camera.count() > framesSoFar + 10);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(found.size(), 1);
}

// Frames handed over faster than they decode are dropped, not queued: a burst of a hundred
// frames without a code followed by one with a code is answered with nothing, while a code
// frame that comes once the worker is idle is found.
void TestQrDecoder::scannerDropsFramesWhileDecoding()
{
    Shot desk(QrPictures::photoWithoutCode({1920, 1080}), QVideoFrameFormat::Format_NV12);
    Shot label(QrPictures::code(Imei), QVideoFrameFormat::Format_NV12);
    QVideoSink sink;
    QrScanner scanner;
    scanner.setVideoSink(&sink);
    QSignalSpy found(&scanner, &QrScanner::codeFound);

    for (int i = 0; i < 100; ++i)
        sink.setVideoFrame(desk.next());
    sink.setVideoFrame(label.next());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(found.size(), 0);

    sink.setVideoFrame(label.next());
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found.first().first().toString(), Imei);
}

void TestQrDecoder::scannerIgnoresFramesWhileInactive()
{
    Shot label(QrPictures::code(Imei), QVideoFrameFormat::Format_YUYV);
    QVideoSink sink;
    QrScanner scanner;
    scanner.setVideoSink(&sink);
    QSignalSpy found(&scanner, &QrScanner::codeFound);
    QSignalSpy activeChanged(&scanner, &QrScanner::activeChanged);

    scanner.setActive(false);
    QCOMPARE(activeChanged.size(), 1);
    FakeCamera camera(&sink, [&](int) { return label.next(); });
    QTRY_VERIFY(camera.count() >= 10);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(found.size(), 0);

    scanner.setActive(true);
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found.first().first().toString(), Imei);
}

void TestQrDecoder::scannerFollowsItsSink()
{
    Shot label(QrPictures::code(Imei), QVideoFrameFormat::Format_NV12);
    QVideoSink first;
    QVideoSink second;
    QrScanner scanner;
    QSignalSpy found(&scanner, &QrScanner::codeFound);
    QSignalSpy sinkChanged(&scanner, &QrScanner::videoSinkChanged);

    scanner.setVideoSink(&first);
    scanner.setVideoSink(&second);
    QCOMPARE(sinkChanged.size(), 2);
    QCOMPARE(scanner.videoSink(), &second);
    first.setVideoFrame(label.next());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(found.size(), 0);

    second.setVideoFrame(label.next());
    QTRY_COMPARE(found.size(), 1);

    // A sink that goes away leaves no dangling pointer behind.
    {
        QVideoSink shortLived;
        QrScanner other;
        other.setVideoSink(&shortLived);
    }
    QrScanner orphan;
    {
        QVideoSink shortLived;
        orphan.setVideoSink(&shortLived);
    }
    QCOMPARE(orphan.videoSink(), nullptr);
}

void TestQrDecoder::scannerReadsPictures_data()
{
    QTest::addColumn<QUrl>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("problem"); // -1: no problem

    const QImage imei = QrPictures::code(Imei);
    QTest::newRow("file URL") << QUrl::fromLocalFile(writeFile("scan.png", imei)) << Imei << -1;
    QTest::newRow("plain path") << QUrl(writeFile("scan-path.png", QrPictures::code(LongUrl, 4)))
                                << LongUrl << -1;
    QTest::newRow("no code") << QUrl::fromLocalFile(writeFile(
                                    "scan-desk.jpg", QrPictures::photoWithoutCode({640, 480})))
                             << QString() << int(QrScanner::PictureWithoutCode);
    QTest::newRow("code without text")
        << QUrl::fromLocalFile(writeFile("scan-empty.png", BareQrCode::picture({}))) << QString()
        << int(QrScanner::CodeWithoutText);
    QTest::newRow("not a picture") << QUrl::fromLocalFile(writeBytes("scan.txt", "hello"))
                                   << QString() << int(QrScanner::PictureUnreadable);
    QTest::newRow("missing") << QUrl::fromLocalFile(m_dir.filePath("gone.png")) << QString()
                             << int(QrScanner::PictureUnreadable);
    QTest::newRow("not a local file") << QUrl(QStringLiteral("https://example.com/code.png"))
                                      << QString() << int(QrScanner::PictureUnreadable);
}

void TestQrDecoder::scannerReadsPictures()
{
    QFETCH(QUrl, file);
    QFETCH(QString, text);
    QFETCH(int, problem);

    QrScanner scanner;
    QSignalSpy found(&scanner, &QrScanner::codeFound);
    QSignalSpy failed(&scanner, &QrScanner::pictureFailed);
    QSignalSpy reading(&scanner, &QrScanner::readingPictureChanged);
    // The dialog for it starts in a folder that is there.
    QVERIFY(QFileInfo(scanner.pictureFolder().toLocalFile()).isDir());

    scanner.readPicture(file);
    QTRY_COMPARE(found.size() + failed.size(), 1);
    QVERIFY(!scanner.isReadingPicture());
    if (problem < 0) {
        QCOMPARE(found.first().first().toString(), text);
        QVERIFY(scanner.isFinished());
        QCOMPARE(reading.size(), 2);
    } else {
        QCOMPARE(failed.first().first().value<QrScanner::PictureProblem>(),
                 QrScanner::PictureProblem(problem));
        // The user may try another picture.
        QVERIFY(!scanner.isFinished());
    }
}

// While a picture is being read the next request is refused, and once a code was reported
// nothing more is read.
void TestQrDecoder::scannerReadsOnePictureAtATime()
{
    const QUrl photo = QUrl::fromLocalFile(
        writeFile("big.jpg", QrPictures::photo(QrPictures::code(Imei), {3000, 2000}, 30), "jpg"));
    const QUrl other =
        QUrl::fromLocalFile(writeFile("other.png", QrPictures::code(QStringLiteral("other"))));
    QrScanner scanner;
    QSignalSpy found(&scanner, &QrScanner::codeFound);
    QSignalSpy failed(&scanner, &QrScanner::pictureFailed);

    scanner.readPicture(photo);
    QVERIFY(scanner.isReadingPicture());
    scanner.readPicture(other);
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found.first().first().toString(), Imei);

    scanner.readPicture(other);
    QVERIFY(!scanner.isReadingPicture());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(found.size(), 1);
    QCOMPARE(failed.size(), 0);
}

// The dialog's filter lets through what the decoder reads, in both cases: phones and cameras
// name their photos IMG_0001.JPG, and a file dialog may match case-sensitively.
void TestQrDecoder::pictureFilePatterns()
{
    const QStringList patterns = QrScanner::pictureFilePatterns().split(QLatin1Char(' '));
    for (const char *suffix : {"png", "PNG", "jpg", "JPG", "jpeg", "JPEG", "bmp"})
        QVERIFY2(patterns.contains(QStringLiteral("*.") + QLatin1String(suffix)), suffix);
    QCOMPARE(patterns.size(), QSet<QString>(patterns.begin(), patterns.end()).size());
}

// The page closes (and its scanner goes) while a large photo and a frame are still being
// decoded: the work ends on the worker and its results go nowhere.
void TestQrDecoder::scannerGoneWhileDecoding()
{
    const QUrl photo = QUrl::fromLocalFile(
        writeFile("gone.jpg", QrPictures::photo(QrPictures::code(Imei), {3000, 2000}, 30), "jpg"));
    QVideoSink sink;
    {
        QrScanner scanner;
        scanner.setVideoSink(&sink);
        scanner.readPicture(photo);
        sink.setVideoFrame(QrPictures::frame(QrPictures::photoWithoutCode({1920, 1080}),
                                             QVideoFrameFormat::Format_NV12));
    }
    sink.setVideoFrame(QrPictures::frame(QrPictures::code(Imei), QVideoFrameFormat::Format_NV12));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestQrDecoder)
#include "tst_qrdecoder.moc"
