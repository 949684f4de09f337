// The live view's rules without a window: which address of the cloud's reply plays, the
// address the player opens, which addresses are refused, the stream options and the
// snapshot's name.
#include "live/LiveStream.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
QVariantMap reply(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}
} // namespace

class TestLiveStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playUrl_data();
    void playUrl();
    void streamUrl_data();
    void streamUrl();
    void streamAddress_data();
    void streamAddress();
    void streamOptions();
    void playerConfiguration();
    void snapshotFileName();
};

void TestLiveStream::playUrl_data()
{
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("top level and data: the top level wins")
        << reply(R"({"code":200,"playUrl":"rtsp://a/top","data":{"playUrl":"rtsp://b/data"}})") << "rtsp://a/top";
    QTest::newRow("top level only") << reply(R"({"code":200,"playUrl":"rtsp://a/top"})") << "rtsp://a/top";
    QTest::newRow("data only") << reply(R"({"code":200,"data":{"playUrl":"rtsp://b/data"}})") << "rtsp://b/data";
    QTest::newRow("a refusal that carries an address still plays")
        << reply(R"({"code":500,"msg":"busy","playUrl":"rtsp://a/top"})") << "rtsp://a/top";
    QTest::newRow("code as text, address in data")
        << reply(R"({"code":"oops","data":{"playUrl":"rtsp://b/data"}})") << "rtsp://b/data";
    QTest::newRow("an empty top level falls back to data")
        << reply(R"({"playUrl":"","data":{"playUrl":"rtsp://b/data"}})") << "rtsp://b/data";
    QTest::newRow("a null top level falls back to data")
        << reply(R"({"playUrl":null,"data":{"playUrl":"rtsp://b/data"}})") << "rtsp://b/data";
    QTest::newRow("a number at the top level falls back to data")
        << reply(R"({"playUrl":42,"data":{"playUrl":"rtsp://b/data"}})") << "rtsp://b/data";
    QTest::newRow("no address anywhere") << reply(R"({"code":200,"msg":"ok","data":{"imei":"1"}})") << "";
    QTest::newRow("a refusal without address") << reply(R"({"code":500,"msg":"Camera offline"})") << "";
    QTest::newRow("data is a list") << reply(R"({"code":200,"data":[{"playUrl":"rtsp://b/data"}]})") << "";
    QTest::newRow("data is text") << reply(R"({"code":200,"data":"rtsp://b/data"})") << "";
    QTest::newRow("an address that is an object") << reply(R"({"playUrl":{"url":"rtsp://a"}})") << "";
    QTest::newRow("empty reply") << QVariantMap() << "";
    // clang-format on
}

void TestLiveStream::playUrl()
{
    QFETCH(QVariantMap, reply);
    QFETCH(QString, expected);
    QCOMPARE(LiveStream::playUrl(reply), expected);
}

void TestLiveStream::streamUrl_data()
{
    QTest::addColumn<QString>("playUrl");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("without a query string")
        << "rtsp://127.0.0.1:8554/live/861234056000101" << qint64(1767225600123)
        << "rtsp://127.0.0.1:8554/live/861234056000101?t=1767225600123";
    // Appended as it is, even where the address has a query of its own.
    QTest::newRow("with a query string")
        << "rtsp://cam.example.com/live?token=abc&ch=1" << qint64(1767225600123)
        << "rtsp://cam.example.com/live?token=abc&ch=1?t=1767225600123";
    QTest::newRow("with a bare question mark") << "rtsp://h/live?" << qint64(5) << "rtsp://h/live??t=5";
    QTest::newRow("whole milliseconds, no exponent")
        << "rtsps://h/x" << qint64(253402300799999) << "rtsps://h/x?t=253402300799999";
    // A fragment never reaches the server: the stamp goes before it.
    QTest::newRow("with a fragment")
        << "rtsp://h/live/861#main" << qint64(5) << "rtsp://h/live/861?t=5#main";
    QTest::newRow("with a query and a fragment")
        << "rtsp://h/live?ch=1#a#b" << qint64(5) << "rtsp://h/live?ch=1?t=5#a#b";
    // clang-format on
}

void TestLiveStream::streamUrl()
{
    QFETCH(QString, playUrl);
    QFETCH(qint64, now);
    QFETCH(QString, expected);
    const QString url = LiveStream::streamUrl(playUrl, now);
    QCOMPARE(url, expected);
    // What the player is handed keeps the suffix through QUrl.
    QVERIFY(QUrl(url)
                .toString(QUrl::FullyEncoded | QUrl::RemoveFragment)
                .endsWith(QStringLiteral("?t=") + QString::number(now)));
}

void TestLiveStream::streamAddress_data()
{
    QTest::addColumn<QString>("playUrl");
    QTest::addColumn<bool>("accepted");

    // clang-format off
    QTest::newRow("rtsp") << "rtsp://127.0.0.1:8554/live/861234056000101" << true;
    QTest::newRow("rtsps") << "rtsps://cam.example.com/live/1" << true;
    QTest::newRow("scheme in capitals") << "RTSP://cam.example.com/live/1" << true;
    QTest::newRow("with a query string") << "rtsp://cam.example.com/live?token=abc" << true;
    QTest::newRow("with credentials") << "rtsp://user:secret@cam.example.com/live" << true;
    QTest::newRow("a web address") << "https://cam.example.com/live.m3u8" << false;
    QTest::newRow("plain http") << "http://127.0.0.1/stream" << false;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    QTest::newRow("a path") << "/etc/passwd" << false;
    QTest::newRow("mpv's own address") << "edl://%50%rtsp://a/b" << false;
    QTest::newRow("av device") << "av://v4l2:/dev/video0" << false;
    QTest::newRow("no host") << "rtsp:///live" << false;
    QTest::newRow("not an address") << "Camera is busy" << false;
    QTest::newRow("a space in the host") << "rtsp://cam example.com/live" << false;
    QTest::newRow("far too long") << "rtsp://h/" + QString(LiveStream::MaxUrlLength, QLatin1Char('a')) << false;
    QTest::newRow("long but sane") << "rtsp://h/" + QString(LiveStream::MaxUrlLength - 9, QLatin1Char('a')) << true;
    // clang-format on
}

void TestLiveStream::streamAddress()
{
    QFETCH(QString, playUrl);
    QFETCH(bool, accepted);
    QCOMPARE(LiveStream::isStreamAddress(playUrl), accepted);
}

void TestLiveStream::streamOptions()
{
    // As written for the mpv command line; the player maps what it cannot take.
    const QVariantMap expected = {
        {"cache", "no"},
        {"demuxer-max-bytes", "32768"},
        {"demuxer-max-back-bytes", "32768"},
        {"rtsp-transport", "tcp"},
        {"fflags", "nobuffer"},
        {"profile", "low-latency"},
        {"untimed", "yes"},
        {"framedrop", "yes"},
        {"audio-buffer", "0.05"},
        {"hwdec", "auto"},
        {"vo", "gpu"},
    };
    const QVariantMap options = LiveStream::streamOptions();
    QCOMPARE(options, expected);
    // Every value is text.
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        QCOMPARE(it.value().typeId(), int(QMetaType::QString));
}

void TestLiveStream::playerConfiguration()
{
    QCOMPARE(LiveStream::playerTitle(), QStringLiteral("RTSP Live Stream"));
    QCOMPARE(LiveStream::playerLogLevel(), QStringLiteral("warn"));
    QCOMPARE(LiveStream::PlayerBufferBytes, 32768);
    // Only what RTSP and RTSPS open beneath them (the live test plays the emulator's stream
    // with it): no local file, no web address.
    QCOMPARE(LiveStream::allowedProtocols(), QStringList({"udp", "rtp", "tcp", "tls"}));
}

void TestLiveStream::snapshotFileName()
{
    QCOMPARE(LiveStream::snapshotFileName(1767225600123),
             QStringLiteral("snapshot_1767225600123.jpg"));
}

QTEST_GUILESS_MAIN(TestLiveStream)
#include "tst_livestream.moc"
