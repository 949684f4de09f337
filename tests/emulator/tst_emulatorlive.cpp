// The emulator's live streams: the time code every frame carries (its
// encoder and decoder, through compression and scaling), a real RTSP stream
// pulled by a GStreamer player and read back frame by frame, and what the
// live view operations answer in each of a camera's modes.

#include "EmulatorProcess.h"
#include "TimeCode.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

const QString DemoEmail = QStringLiteral("demo@zeroziz.com");
const QString DemoPassword = QStringLiteral("Demo1234");
const QString StreamCamera = QStringLiteral("861234056000101"); // "Ridge Trail North"
const QString SilentCamera = QStringLiteral("861234056000106"); // seeded silent
const QString NoUrlCamera = QStringLiteral("861234056000112");  // seeded without an address
const QString OtherCamera = QStringLiteral("861234056000105");

enum class Transform { None, Jpeg, Half, QuarterJpeg, I420 };

QImage transformed(const QImage &image, Transform transform)
{
    auto jpeg = [](const QImage &in, int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        in.save(&buffer, "JPEG", quality);
        return QImage::fromData(bytes, "JPEG");
    };
    switch (transform) {
    case Transform::None:
    case Transform::I420:
        return image;
    case Transform::Jpeg:
        return jpeg(image, 40);
    case Transform::Half:
        return image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case Transform::QuarterJpeg:
        return jpeg(image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                    60);
    }
    return image;
}

// A grey 4:2:0 frame with the code painted into its planes, as the stream's
// pipeline does, turned into RGB the way a decoder would (video range).
QImage i420Frame(int width, int height, qint64 value)
{
    QByteArray luma(width * height, char(90));
    QByteArray cb((width / 2) * (height / 2), char(140));
    QByteArray cr((width / 2) * (height / 2), char(110));
    TimeCode::paintI420(reinterpret_cast<quint8 *>(luma.data()), width,
                        reinterpret_cast<quint8 *>(cb.data()), width / 2,
                        reinterpret_cast<quint8 *>(cr.data()), width / 2, width, height, value);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double yy = (quint8(luma[y * width + x]) - 16) * 255.0 / 219.0;
            const double u = quint8(cb[(y / 2) * (width / 2) + x / 2]) - 128.0;
            const double v = quint8(cr[(y / 2) * (width / 2) + x / 2]) - 128.0;
            image.setPixel(x, y,
                           qRgb(qBound(0, int(yy + 1.596 * v), 255),
                                qBound(0, int(yy - 0.392 * u - 0.813 * v), 255),
                                qBound(0, int(yy + 2.017 * u), 255)));
        }
    }
    return image;
}

QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, (x + y) % 256));
    }
    return image;
}

} // namespace

class TestEmulatorLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void timeCodeRoundTrips_data();
    void timeCodeRoundTrips();
    void timeCodeRejectsWhatIsNoCode_data();
    void timeCodeRejectsWhatIsNoCode();
    void answersEachMode_data();
    void answersEachMode();
    void silentAddressNeverAnswers();
    void closedAddressRefuses();
    void resetRestoresTheSeededModes();
    void stopIsRecorded();
    void streamsLivePictures_data();
    void streamsLivePictures();
    void refusesUnknownStreams();
    void cutEndsTheViewersStream();

private:
    QJsonObject post(const QString &path, const QJsonObject &body);
    QJsonObject live(const QString &imei)
    {
        return post(QStringLiteral("/apiAppCamera/liveCamera"), {{QStringLiteral("imei"), imei}});
    }
    // Pulls `frames` frames of `url` into PNG files with GStreamer's player,
    // or with mpv, whose network and decoding stack the client's player shares.
    QStringList pullFrames(const QString &url, int frames, const QString &player, QString &error);

    EmulatorProcess m_emulator;
    QNetworkAccessManager m_network;
    QString m_token;
    QTemporaryDir m_frames;
};

QJsonObject TestEmulatorLive::post(const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(m_emulator.url(path));
    request.setSslConfiguration(m_emulator.sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (!m_token.isEmpty())
        request.setRawHeader("token", m_token.toUtf8());
    QNetworkReply *reply =
        m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return object;
}

QStringList TestEmulatorLive::pullFrames(const QString &url, int frames, const QString &player,
                                         QString &error)
{
    const bool mpv = player == QLatin1String("mpv");
    const QString program = QStandardPaths::findExecutable(mpv ? QStringLiteral("mpv")
                                                               : QStringLiteral("gst-launch-1.0"));
    if (program.isEmpty()) {
        error = QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)").arg(player);
        return {};
    }
    QDir folder(m_frames.path());
    for (const QString &old : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        folder.remove(old);
    const QStringList gstreamerArguments{QStringLiteral("-q"),
                                         QStringLiteral("rtspsrc"),
                                         QStringLiteral("location=") + url,
                                         QStringLiteral("protocols=tcp"),
                                         QStringLiteral("latency=0"),
                                         QStringLiteral("!"),
                                         QStringLiteral("rtph264depay"),
                                         QStringLiteral("!"),
                                         QStringLiteral("avdec_h264"),
                                         QStringLiteral("!"),
                                         QStringLiteral("videoconvert"),
                                         QStringLiteral("!"),
                                         QStringLiteral("identity"),
                                         QStringLiteral("eos-after=%1").arg(frames),
                                         QStringLiteral("!"),
                                         QStringLiteral("pngenc"),
                                         QStringLiteral("!"),
                                         QStringLiteral("multifilesink"),
                                         QStringLiteral("location=") +
                                             folder.filePath(QStringLiteral("frame%03d.png"))};
    const QStringList mpvArguments{QStringLiteral("--no-config"),
                                   QStringLiteral("--really-quiet"),
                                   QStringLiteral("--ao=null"),
                                   QStringLiteral("--vo=image"),
                                   QStringLiteral("--vo-image-format=png"),
                                   QStringLiteral("--vo-image-outdir=") + folder.path(),
                                   QStringLiteral("--frames=%1").arg(frames),
                                   QStringLiteral("--rtsp-transport=tcp"),
                                   url};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, mpv ? mpvArguments : gstreamerArguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        error =
            QStringLiteral("the player did not finish: ") + QString::fromUtf8(process.readAll());
        return {};
    }
    if (process.exitCode() != 0) {
        error = QStringLiteral("the player failed: ") + QString::fromUtf8(process.readAll());
        return {};
    }
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

void TestEmulatorLive::initTestCase()
{
    QVERIFY(m_frames.isValid());
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
    QVERIFY(m_emulator.rtspPort() != 0);
    QVERIFY(m_emulator.consoleLines()
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("rtsp://127.0.0.1:%1/").arg(m_emulator.rtspPort())));
}

void TestEmulatorLive::init()
{
    QVERIFY2(m_emulator.reset(), qPrintable(m_emulator.lastError()));
    m_token.clear();
    m_token =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}})
            .value(QStringLiteral("token"))
            .toString();
    QVERIFY(!m_token.isEmpty());
}

void TestEmulatorLive::timeCodeRoundTrips_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("transform");
    const QList<QPair<const char *, qint64>> values = {
        {"zero", 0},
        {"one", 1},
        {"top bit", qint64(1) << 47},
        {"largest", TimeCode::MaxValue},
        {"alternating", 0xAAAAAAAAAAAALL},
        {"now", 1798090156004LL},
    };
    const QList<QPair<const char *, Transform>> transforms = {
        {"as painted", Transform::None},
        {"JPEG at quality 40", Transform::Jpeg},
        {"half size", Transform::Half},
        {"quarter size, JPEG", Transform::QuarterJpeg},
        {"painted into YUV planes", Transform::I420},
    };
    for (const auto &[valueName, value] : values) {
        for (const auto &[transformName, transform] : transforms)
            QTest::addRow("%s, %s", valueName, transformName) << value << int(transform);
    }
}

void TestEmulatorLive::timeCodeRoundTrips()
{
    QFETCH(qint64, value);
    QFETCH(int, transform);
    QImage frame;
    if (Transform(transform) == Transform::I420) {
        frame = i420Frame(640, 360, value);
    } else {
        frame = scene(1280, 720);
        TimeCode::paint(frame, value);
    }
    const std::optional<qint64> decoded =
        TimeCode::decode(transformed(frame, Transform(transform)));
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, value);
}

void TestEmulatorLive::timeCodeRejectsWhatIsNoCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a picture without a code") << QStringLiteral("plain");
    QTest::newRow("all black") << QStringLiteral("black");
    QTest::newRow("all white") << QStringLiteral("white");
    QTest::newRow("one data cell flipped") << QStringLiteral("flipped");
    QTest::newRow("the band cut off") << QStringLiteral("cropped");
    QTest::newRow("upside down") << QStringLiteral("mirrored");
    QTest::newRow("too small to read") << QStringLiteral("tiny");
}

void TestEmulatorLive::timeCodeRejectsWhatIsNoCode()
{
    QFETCH(QString, kind);
    const qint64 value = 1798090156004LL;
    QImage image = scene(1280, 720);
    if (kind == QLatin1String("black")) {
        image.fill(Qt::black);
    } else if (kind == QLatin1String("white")) {
        image.fill(Qt::white);
    } else if (kind != QLatin1String("plain")) {
        TimeCode::paint(image, value);
    }
    if (kind == QLatin1String("flipped")) {
        // Cell 20 holds a data bit; its colour is inverted.
        const int left = TimeCode::cellLeft(20, image.width());
        const QRgb old = image.pixel(left + 5, 5);
        const QColor inverted = qGray(old) > 128 ? QColor(16, 16, 16) : QColor(235, 235, 235);
        for (int y = 0; y < TimeCode::bandHeight(image.height()); ++y) {
            for (int x = left; x < TimeCode::cellLeft(21, image.width()); ++x)
                image.setPixel(x, y, inverted.rgb());
        }
    } else if (kind == QLatin1String("cropped")) {
        image = image.copy(0, TimeCode::bandHeight(image.height()), image.width(),
                           image.height() - TimeCode::bandHeight(image.height()));
    } else if (kind == QLatin1String("mirrored")) {
        image = image.mirrored(true, true);
    } else if (kind == QLatin1String("tiny")) {
        image = image.scaled(40, 20);
    }
    QVERIFY(!TimeCode::decode(image).has_value());
}

void TestEmulatorLive::answersEachMode_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("mode");     // set through the control endpoint; empty: as seeded
    QTest::addColumn<QString>("expected"); // "stream", "silent", "closed", "none" or an address

    QTest::newRow("a stream by default") << StreamCamera << QString() << QStringLiteral("stream");
    QTest::newRow("seeded without an address")
        << NoUrlCamera << QString() << QStringLiteral("none");
    QTest::newRow("seeded silent") << SilentCamera << QString() << QStringLiteral("silent");
    QTest::newRow("switched to no address")
        << StreamCamera << QStringLiteral("none") << QStringLiteral("none");
    QTest::newRow("switched to silent")
        << OtherCamera << QStringLiteral("silent") << QStringLiteral("silent");
    QTest::newRow("switched to a closed port")
        << OtherCamera << QStringLiteral("closed") << QStringLiteral("closed");
    QTest::newRow("switched back to the stream")
        << SilentCamera << QStringLiteral("stream") << QStringLiteral("stream");
    QTest::newRow("an address given as it is")
        << OtherCamera << QStringLiteral("url:http://127.0.0.1:9/not-rtsp")
        << QStringLiteral("http://127.0.0.1:9/not-rtsp");
}

void TestEmulatorLive::answersEachMode()
{
    QFETCH(QString, imei);
    QFETCH(QString, mode);
    QFETCH(QString, expected);

    if (mode.startsWith(QLatin1String("url:")))
        QVERIFY(m_emulator.setLivePlayUrl(imei, mode.mid(4)));
    else if (!mode.isEmpty())
        QVERIFY(m_emulator.setLiveMode(imei, mode));
    const QJsonObject reply = live(imei);
    QCOMPARE(reply.value(QStringLiteral("code")).toInt(), 200);
    const QJsonObject state = m_emulator.liveState();
    const QJsonObject camera =
        state.value(QStringLiteral("cameras")).toObject().value(imei).toObject();
    QCOMPARE(camera.value(QStringLiteral("starts")).toInt(), 1);

    if (expected == QLatin1String("none")) {
        QVERIFY(!reply.contains(QStringLiteral("playUrl")));
        QVERIFY(
            !reply.value(QStringLiteral("data")).toObject().contains(QStringLiteral("playUrl")));
        QVERIFY(!camera.contains(QStringLiteral("playUrl")));
        return;
    }
    const QString playUrl = reply.value(QStringLiteral("playUrl")).toString();
    QCOMPARE(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("playUrl")),
             QJsonValue(playUrl));
    QCOMPARE(camera.value(QStringLiteral("playUrl")).toString(), playUrl);
    const QUrl url(playUrl);
    if (expected == QLatin1String("stream")) {
        QCOMPARE(
            playUrl,
            QStringLiteral("rtsp://127.0.0.1:%1/live/%2").arg(m_emulator.rtspPort()).arg(imei));
    } else if (expected == QLatin1String("silent")) {
        QCOMPARE(url.scheme(), QStringLiteral("rtsp"));
        QCOMPARE(url.port(), state.value(QStringLiteral("silentPort")).toInt());
        QVERIFY(url.port() != m_emulator.rtspPort());
    } else if (expected == QLatin1String("closed")) {
        QCOMPARE(url.scheme(), QStringLiteral("rtsp"));
        QCOMPARE(url.port(), state.value(QStringLiteral("closedPort")).toInt());
    } else {
        QCOMPARE(playUrl, expected);
    }
}

void TestEmulatorLive::silentAddressNeverAnswers()
{
    const QUrl url(live(SilentCamera).value(QStringLiteral("playUrl")).toString());
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("OPTIONS " + url.toEncoded() + " RTSP/1.0\r\nCSeq: 1\r\n\r\n");
    QVERIFY(socket.waitForBytesWritten(5000));
    QVERIFY(!socket.waitForReadyRead(1500));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(socket.bytesAvailable(), 0);
}

void TestEmulatorLive::closedAddressRefuses()
{
    QVERIFY(m_emulator.setLiveMode(OtherCamera, QStringLiteral("closed")));
    const QUrl url(live(OtherCamera).value(QStringLiteral("playUrl")).toString());
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    QVERIFY(!socket.waitForConnected(5000));
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

void TestEmulatorLive::resetRestoresTheSeededModes()
{
    QVERIFY(m_emulator.setLiveMode(StreamCamera, QStringLiteral("none")));
    QVERIFY(m_emulator.setLiveMode(NoUrlCamera, QStringLiteral("stream")));
    live(StreamCamera);
    QVERIFY(m_emulator.reset());
    const QJsonObject cameras = m_emulator.liveState().value(QStringLiteral("cameras")).toObject();
    QCOMPARE(cameras.value(StreamCamera).toObject().value(QStringLiteral("mode")).toString(),
             QStringLiteral("stream"));
    QCOMPARE(cameras.value(StreamCamera).toObject().value(QStringLiteral("starts")).toInt(), 0);
    QCOMPARE(cameras.value(NoUrlCamera).toObject().value(QStringLiteral("mode")).toString(),
             QStringLiteral("none"));
    QCOMPARE(cameras.value(SilentCamera).toObject().value(QStringLiteral("mode")).toString(),
             QStringLiteral("silent"));
    // Unknown cameras and modes are refused.
    QVERIFY(!m_emulator.setLiveMode(QStringLiteral("000"), QStringLiteral("none")));
    QVERIFY(!m_emulator.setLiveMode(StreamCamera, QStringLiteral("sometimes")));
}

void TestEmulatorLive::stopIsRecorded()
{
    m_emulator.clearRequests();
    live(StreamCamera);
    QCOMPARE(post(QStringLiteral("/apiAppCamera/stopLiveCamera"),
                  {{QStringLiteral("imei"), StreamCamera}})
                 .value(QStringLiteral("code"))
                 .toInt(),
             200);
    post(QStringLiteral("/apiAppCamera/stopLiveCamera"), {});
    const QJsonObject state = m_emulator.liveState();
    const QJsonObject camera =
        state.value(QStringLiteral("cameras")).toObject().value(StreamCamera).toObject();
    QCOMPARE(camera.value(QStringLiteral("starts")).toInt(), 1);
    QCOMPARE(camera.value(QStringLiteral("stops")).toInt(), 1);
    QCOMPARE(state.value(QStringLiteral("unknownStops")).toInt(), 1);
    const QJsonArray stops = m_emulator.requestsTo(QStringLiteral("/apiAppCamera/stopLiveCamera"));
    QCOMPARE(stops.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(
                 stops.first().toObject().value(QStringLiteral("body")).toString().toUtf8())
                 .object()
                 .value(QStringLiteral("imei"))
                 .toString(),
             StreamCamera);
}

void TestEmulatorLive::streamsLivePictures_data()
{
    QTest::addColumn<QString>("player");
    // The client appends "?t=" and the time to whatever address it gets.
    QTest::addColumn<QString>("suffix");
    for (const QString &player : {QStringLiteral("gstreamer"), QStringLiteral("mpv")}) {
        QTest::addRow("%s, as the client opens it", qPrintable(player))
            << player << QStringLiteral("?t=%1");
        QTest::addRow("%s, an address with a query already", qPrintable(player))
            << player << QStringLiteral("?a=1?t=%1");
    }
}

void TestEmulatorLive::streamsLivePictures()
{
    QFETCH(QString, player);
    QFETCH(QString, suffix);
    const QString playUrl = live(StreamCamera).value(QStringLiteral("playUrl")).toString();
    QVERIFY(playUrl.startsWith(QLatin1String("rtsp://")));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QString error;
    const QStringList files = pullFrames(playUrl + suffix.arg(before), 12, player, error);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(files.size() >= 10, qPrintable(QString::number(files.size())));

    qint64 previous = 0;
    for (const QString &file : files) {
        const QImage frame(file);
        QCOMPARE(frame.size(), QSize(1280, 720));
        const std::optional<qint64> sent = TimeCode::decode(frame);
        QVERIFY2(sent.has_value(), qPrintable(file));
        // Sent after the player asked for it and before the player was done,
        // one frame after another.
        QVERIFY(*sent >= before);
        QVERIFY(*sent <= after);
        QVERIFY(*sent > previous);
        previous = *sent;
    }

    // The emulator's own decoder, for benchmarks, reads the same.
    QProcess decoder;
    decoder.start(QStringLiteral(ZZ_EMULATOR_PATH),
                  {QStringLiteral("--decode-timecode"), files.last()});
    QVERIFY(decoder.waitForFinished(30000));
    QCOMPARE(decoder.exitCode(), 0);
    QCOMPARE(decoder.readAllStandardOutput().trimmed().toLongLong(), previous);

    const QJsonObject camera = m_emulator.liveState()
                                   .value(QStringLiteral("cameras"))
                                   .toObject()
                                   .value(StreamCamera)
                                   .toObject();
    QVERIFY(camera.value(QStringLiteral("plays")).toInt() >= 1);
    // The player is gone, and so is its viewer.
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.liveState()
                                  .value(QStringLiteral("cameras"))
                                  .toObject()
                                  .value(StreamCamera)
                                  .toObject()
                                  .value(QStringLiteral("viewers"))
                                  .toInt(),
                              0, 15000);
}

void TestEmulatorLive::refusesUnknownStreams()
{
    QString error;
    const QStringList files = pullFrames(
        QStringLiteral("rtsp://127.0.0.1:%1/live/000000000000000").arg(m_emulator.rtspPort()), 2,
        QStringLiteral("gstreamer"), error);
    QVERIFY(files.isEmpty());
    QVERIFY2(error.contains(QStringLiteral("Not found")), qPrintable(error));

    // A picture that carries no code is no answer either.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    QVERIFY(scene(640, 360).save(plain));
    QProcess decoder;
    decoder.start(QStringLiteral(ZZ_EMULATOR_PATH), {QStringLiteral("--decode-timecode"), plain});
    QVERIFY(decoder.waitForFinished(30000));
    QCOMPARE(decoder.exitCode(), 1);
    QVERIFY(decoder.readAllStandardError().contains("no time code"));
}

void TestEmulatorLive::cutEndsTheViewersStream()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (program.isEmpty())
        QSKIP("mpv is missing (scripts/install-deps.sh installs it)");
    const auto viewers = [this] {
        return m_emulator.liveState()["cameras"][StreamCamera]["viewers"].toInt(-1);
    };
    const QString playUrl = live(StreamCamera).value(QStringLiteral("playUrl")).toString();
    // A viewer that plays until its stream ends.
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(program, {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                           QStringLiteral("--ao=null"), QStringLiteral("--vo=null"),
                           QStringLiteral("--rtsp-transport=tcp"), playUrl});
    QTRY_COMPARE_WITH_TIMEOUT(viewers(), 1, 20000);
    QCOMPARE(viewer.state(), QProcess::Running);

    QCOMPARE(m_emulator.cutLive(StreamCamera), 1);
    QVERIFY2(viewer.waitForFinished(20000), "the viewer still plays");
    QTRY_COMPARE_WITH_TIMEOUT(viewers(), 0, 15000);
    // The camera still streams: its mode is what it was, and the next viewer plays.
    QCOMPARE(m_emulator.liveState()["cameras"][StreamCamera]["mode"].toString(),
             QStringLiteral("stream"));
    QString error;
    QVERIFY2(pullFrames(playUrl + QStringLiteral("?t=1"), 2, QStringLiteral("mpv"), error).size() >=
                 1,
             qPrintable(error));
    // Nobody watching: nothing to cut.
    QTRY_COMPARE_WITH_TIMEOUT(viewers(), 0, 15000);
    QCOMPARE(m_emulator.cutLive(StreamCamera), 0);
}

QTEST_GUILESS_MAIN(TestEmulatorLive)
#include "tst_emulatorlive.moc"
