// The emulator's object store over real HTTPS on loopback: the media
// records a gallery pages through, the real JPEG and MP4 files behind them
// (types, lengths, byte ranges a video player seeks with, the video snapshot
// query), HD copies that appear some time after they are asked for, files
// that go with their deleted records, and the cache the files are drawn into.

#include "EmulatorProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString DemoEmail = QStringLiteral("demo@zeroziz.com");
const QString DemoPassword = QStringLiteral("Demo1234");
const QString LongCamera = QStringLiteral("861234056000101");  // 210 media over 10 days
const QString ShortCamera = QStringLiteral("861234056000105"); // 35 media
const QString OddCamera = QStringLiteral("861234056000102");   // the awkward records
const QString Snapshot = QStringLiteral("?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,m_fast");
// Drawing a file may take a while on a loaded machine.
constexpr int FileTimeoutMs = 60000;

struct Result {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    int code() const { return object().value(QStringLiteral("code")).toInt(-1); }
};

QString text(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

QString hdPath(const QString &filePath)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    return filePath.left(slash) + QStringLiteral("/hd") + filePath.mid(slash);
}

bool isVideo(const QJsonObject &record)
{
    return record.value(QStringLiteral("fileType")).toString() == QLatin1String("1");
}

} // namespace

class TestEmulatorMedia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void seedsTheGalleryCases();
    void pagesTheShortGallery();
    void servesMediaFiles_data();
    void servesMediaFiles();
    void snapshotShowsTheAskedFrame();
    void servesByteRanges_data();
    void servesByteRanges();
    void answersHeadWithTheLength();
    void refusesBadFileRequests_data();
    void refusesBadFileRequests();
    void hdCopyAppearsAfterRequest_data();
    void hdCopyAppearsAfterRequest();
    void deletedMediaLosesItsFiles();
    void faultsApplyToFiles();
    void answersPipelinedRequestsInOrder();
    void fillsTheCacheAtFirstStart();
    void drawsOnDemandWhileAnotherFills();
    void drawsOnlyWhatIsAskedWithoutFill();
    void expandsSeriesOfACustomSeed();
    void refusesMalformedSeries_data();
    void refusesMalformedSeries();

private:
    Result send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                const QList<QPair<QByteArray, QByteArray>> &headers = {},
                int timeoutMs = FileTimeoutMs);
    Result get(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return send("GET", QUrl(url), {}, headers);
    }
    Result post(const QString &path, const QJsonObject &body);
    QJsonArray media(const QString &imei, int pageNum = 1, int pageSize = 1000);
    QJsonObject firstRecord(const QString &imei, bool video, int hasHd);

    EmulatorProcess m_emulator{{QStringLiteral("--hd-delay-ms"), QStringLiteral("60000")}};
    QNetworkAccessManager m_network;
    QString m_token;
};

Result TestEmulatorMedia::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                               const QList<QPair<QByteArray, QByteArray>> &headers, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_emulator.sslConfiguration());
    request.setTransferTimeout(timeoutMs);
    // Every answer as it was sent: no cache in between.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    if (!m_token.isEmpty())
        request.setRawHeader("token", m_token.toUtf8());
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // A HEAD through the custom verb would wait for a body that never comes.
    QNetworkReply *reply = method == "HEAD" ? m_network.head(request)
                                            : m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}

Result TestEmulatorMedia::post(const QString &path, const QJsonObject &body)
{
    return send("POST", m_emulator.url(path), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonArray TestEmulatorMedia::media(const QString &imei, int pageNum, int pageSize)
{
    const Result result =
        send("GET", m_emulator.url(QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=%2"
                                                  "&pageSize=%3&orderByColumn=capture_time"
                                                  "&isAsc=desc")
                                       .arg(imei)
                                       .arg(pageNum)
                                       .arg(pageSize)));
    if (result.code() != 200)
        qWarning("listSDMedias: %s", result.body.constData());
    return result.object().value(QStringLiteral("rows")).toArray();
}

QJsonObject TestEmulatorMedia::firstRecord(const QString &imei, bool video, int hasHd)
{
    for (const QJsonValue &row : media(imei)) {
        const QJsonObject record = row.toObject();
        if (isVideo(record) == video && record.value(QStringLiteral("hasHd")).toInt() == hasHd &&
            record.contains(QStringLiteral("filePath")))
            return record;
    }
    return {};
}

void TestEmulatorMedia::initTestCase()
{
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
}

void TestEmulatorMedia::init()
{
    QVERIFY2(m_emulator.reset(), qPrintable(m_emulator.lastError()));
    m_token.clear();
    const Result login =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}});
    m_token = login.object().value(QStringLiteral("token")).toString();
    QVERIFY(!m_token.isEmpty());
}

void TestEmulatorMedia::seedsTheGalleryCases()
{
    const QJsonArray rows = media(LongCamera);
    QCOMPARE(rows.size(), 210);
    QSet<QString> days;
    QSet<QString> ids;
    int videos = 0;
    int withHd = 0;
    for (const QJsonValue &row : rows) {
        const QJsonObject record = row.toObject();
        for (const char *key : {"id", "mediaId", "fileType", "filePath", "captureTime", "hasHd",
                                "dirNum", "mediaNum"})
            QVERIFY2(record.contains(QLatin1String(key)), key);
        days.insert(record.value(QStringLiteral("captureTime")).toString().left(10));
        ids.insert(text(record.value(QStringLiteral("id"))));
        videos += isVideo(record);
        withHd += record.value(QStringLiteral("hasHd")).toInt() == 1;
        QVERIFY(record.value(QStringLiteral("filePath"))
                    .toString()
                    .startsWith(m_emulator.baseUrl() + QStringLiteral("/files/media/") +
                                LongCamera + QLatin1Char('/')));
    }
    QCOMPARE(days.size(), 10);
    QCOMPARE(ids.size(), rows.size());
    QVERIFY(videos > 10 && videos < rows.size() / 2);
    QVERIFY(withHd > 10 && withHd < rows.size() / 2);

    // The records a gallery must survive.
    bool noTime = false;
    bool badTime = false;
    bool numericType = false;
    for (const QJsonValue &row : media(OddCamera)) {
        const QJsonObject record = row.toObject();
        noTime |= !record.contains(QStringLiteral("captureTime"));
        badTime |=
            record.value(QStringLiteral("captureTime")).toString() == QLatin1String("not a date");
        if (record.value(QStringLiteral("fileType")).isDouble()) {
            numericType = true;
            QCOMPARE(record.value(QStringLiteral("fileType")).toInt(), 1);
            // Its file is a picture: shown as a photo, as the number is no video.
            const Result file = get(record.value(QStringLiteral("filePath")).toString());
            QCOMPARE(file.status, 200);
            QCOMPARE(file.header("content-type"), QByteArray("image/jpeg"));
        }
    }
    QVERIFY(noTime);
    QVERIFY(badTime);
    QVERIFY(numericType);
}

void TestEmulatorMedia::pagesTheShortGallery()
{
    QCOMPARE(media(ShortCamera, 1, 60).size(), 35);
    QCOMPARE(media(ShortCamera, 2, 60).size(), 0);
    // The long one fills four pages.
    QCOMPARE(media(LongCamera, 4, 60).size(), 30);
}

void TestEmulatorMedia::servesMediaFiles_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("hd");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QSize>("size"); // of a picture

    QTest::newRow("photo") << false << false << QString() << QByteArray("image/jpeg")
                           << QSize(640, 360);
    QTest::newRow("HD photo") << false << true << QString() << QByteArray("image/jpeg")
                              << QSize(1920, 1080);
    QTest::newRow("video") << true << false << QString() << QByteArray("video/mp4") << QSize();
    QTest::newRow("HD video") << true << true << QString() << QByteArray("video/mp4") << QSize();
    QTest::newRow("video snapshot")
        << true << false << Snapshot << QByteArray("image/jpeg") << QSize(640, 360);
    QTest::newRow("HD video snapshot")
        << true << true << Snapshot << QByteArray("image/jpeg") << QSize(1280, 720);
    QTest::newRow("snapshot as PNG, width given")
        << true << false << QStringLiteral("?x-oss-process=video/snapshot,t_0,f_png,w_320,h_0")
        << QByteArray("image/png") << QSize(320, 180);
    QTest::newRow("snapshot, both sides given")
        << true << false << QStringLiteral("?x-oss-process=video/snapshot,t_0,f_jpg,w_100,h_100")
        << QByteArray("image/jpeg") << QSize(100, 100);
    QTest::newRow("a cache-busting query is ignored")
        << false << false << QStringLiteral("?t=1700000000000") << QByteArray("image/jpeg")
        << QSize(640, 360);
}

void TestEmulatorMedia::servesMediaFiles()
{
    QFETCH(bool, video);
    QFETCH(bool, hd);
    QFETCH(QString, query);
    QFETCH(QByteArray, contentType);
    QFETCH(QSize, size);

    const QJsonObject record = firstRecord(LongCamera, video, hd ? 1 : 0);
    QVERIFY(!record.isEmpty());
    const QString path = hd ? record.value(QStringLiteral("hdFilePath")).toString()
                            : record.value(QStringLiteral("filePath")).toString();
    QVERIFY(!path.isEmpty());
    const Result result = get(path + query);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.header("content-type"), contentType);
    QCOMPARE(result.header("content-length"), QByteArray::number(result.body.size()));
    QCOMPARE(result.header("accept-ranges"), QByteArray("bytes"));
    if (size.isValid()) {
        const QImage image = QImage::fromData(result.body);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
    } else {
        // An MP4 with H.264 whose index comes first, so that a player can
        // start before the whole file is there.
        QCOMPARE(result.body.mid(4, 4), QByteArray("ftyp"));
        QVERIFY(result.body.contains("avc1"));
        const qsizetype moov = result.body.indexOf("moov");
        const qsizetype mdat = result.body.indexOf("mdat");
        QVERIFY(moov > 0 && mdat > 0);
        QVERIFY(moov < mdat);
    }
}

void TestEmulatorMedia::snapshotShowsTheAskedFrame()
{
    const QString path =
        firstRecord(LongCamera, true, 0).value(QStringLiteral("filePath")).toString();
    const QImage first = QImage::fromData(get(path + Snapshot).body);
    const QImage later = QImage::fromData(
        get(path + QStringLiteral("?x-oss-process=video/snapshot,t_2500,f_jpg,w_0,h_0")).body);
    QVERIFY(!first.isNull());
    QCOMPARE(later.size(), first.size());
    QVERIFY(first != later); // the animal has moved on

    // Another item's picture is another picture.
    const QJsonArray rows = media(LongCamera);
    QString otherPath;
    for (const QJsonValue &row : rows) {
        const QString candidate = row.toObject().value(QStringLiteral("filePath")).toString();
        if (isVideo(row.toObject()) && candidate != path) {
            otherPath = candidate;
            break;
        }
    }
    QVERIFY(QImage::fromData(get(otherPath + Snapshot).body) != first);
}

void TestEmulatorMedia::servesByteRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    // The part expected, from its ends; negative: counted from the file's end.
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");

    QTest::newRow("first bytes") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(99);
    QTest::newRow("one byte") << QByteArray("bytes=7-7") << 206 << qint64(7) << qint64(7);
    QTest::newRow("from an offset to the end")
        << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
    QTest::newRow("the last bytes")
        << QByteArray("bytes=-500") << 206 << qint64(-500) << qint64(-1);
    QTest::newRow("an end past the file")
        << QByteArray("bytes=10-999999999") << 206 << qint64(10) << qint64(-1);
    QTest::newRow("a start past the file")
        << QByteArray("bytes=999999999-") << 416 << qint64(0) << qint64(0);
    QTest::newRow("an end before the start")
        << QByteArray("bytes=50-10") << 416 << qint64(0) << qint64(0);
    QTest::newRow("several ranges: the whole file")
        << QByteArray("bytes=0-1,5-6") << 200 << qint64(0) << qint64(-1);
    QTest::newRow("another unit: the whole file")
        << QByteArray("items=0-1") << 200 << qint64(0) << qint64(-1);
}

void TestEmulatorMedia::servesByteRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, last);

    const QString path =
        firstRecord(LongCamera, true, 0).value(QStringLiteral("filePath")).toString();
    const QByteArray whole = get(path).body;
    const qint64 size = whole.size();
    QVERIFY(size > 2000);
    const Result result = get(path, {{"Range", range}});
    QCOMPARE(result.status, status);
    if (status == 416) {
        QCOMPARE(result.header("content-range"), "bytes */" + QByteArray::number(size));
        QVERIFY(result.body.isEmpty());
        return;
    }
    const qint64 from = first < 0 ? size + first : first;
    const qint64 to = last < 0 ? size + last : last;
    QCOMPARE(result.body, whole.mid(from, to - from + 1));
    QCOMPARE(result.header("content-length"), QByteArray::number(to - from + 1));
    if (status == 206) {
        QCOMPARE(result.header("content-range"), "bytes " + QByteArray::number(from) + '-' +
                                                     QByteArray::number(to) + '/' +
                                                     QByteArray::number(size));
        QCOMPARE(result.header("content-type"), QByteArray("video/mp4"));
    } else {
        QVERIFY(result.header("content-range").isEmpty());
    }
}

void TestEmulatorMedia::answersHeadWithTheLength()
{
    const QString path =
        firstRecord(LongCamera, false, 1).value(QStringLiteral("hdFilePath")).toString();
    const qsizetype size = get(path).body.size();
    const Result head = send("HEAD", QUrl(path));
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("content-length"), QByteArray::number(size));
    QCOMPARE(head.header("content-type"), QByteArray("image/jpeg"));
    QVERIFY(head.body.isEmpty());
}

void TestEmulatorMedia::refusesBadFileRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("which"); // photo, video, or a path below the origin
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("status");

    QTest::newRow("unknown file") << QByteArray("GET")
                                  << QStringLiteral("/files/media/%1/100/IMG_9999.JPG") << QString()
                                  << 404;
    QTest::newRow("unknown camera")
        << QByteArray("GET") << QStringLiteral("/files/media/000/100/IMG_0001.JPG") << QString()
        << 404;
    QTest::newRow("outside the media folder")
        << QByteArray("GET") << QStringLiteral("/files/../seed.json") << QString() << 404;
    QTest::newRow("HD copy not there yet")
        << QByteArray("GET") << QStringLiteral("photo-hd") << QString() << 404;
    QTest::newRow("snapshot of a photo")
        << QByteArray("GET") << QStringLiteral("photo") << Snapshot << 400;
    QTest::newRow("another process") << QByteArray("GET") << QStringLiteral("video")
                                     << QStringLiteral("?x-oss-process=image/resize,w_100") << 400;
    QTest::newRow("a time that is no number")
        << QByteArray("GET") << QStringLiteral("video")
        << QStringLiteral("?x-oss-process=video/snapshot,t_soon,f_jpg") << 400;
    QTest::newRow("a format it cannot make")
        << QByteArray("GET") << QStringLiteral("video")
        << QStringLiteral("?x-oss-process=video/snapshot,t_0,f_gif") << 400;
    QTest::newRow("an absurd width")
        << QByteArray("GET") << QStringLiteral("video")
        << QStringLiteral("?x-oss-process=video/snapshot,w_99999") << 400;
    QTest::newRow("upload over a file")
        << QByteArray("POST") << QStringLiteral("photo") << QString() << 405;
}

void TestEmulatorMedia::refusesBadFileRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, which);
    QFETCH(QString, suffix);
    QFETCH(int, status);

    QString url;
    if (which == QLatin1String("photo") || which == QLatin1String("photo-hd")) {
        const QString path =
            firstRecord(LongCamera, false, 0).value(QStringLiteral("filePath")).toString();
        url = which == QLatin1String("photo") ? path : hdPath(path);
    } else if (which == QLatin1String("video")) {
        url = firstRecord(LongCamera, true, 0).value(QStringLiteral("filePath")).toString();
    } else {
        url = m_emulator.baseUrl() +
              (which.contains(QLatin1String("%1")) ? which.arg(LongCamera) : which);
    }
    const Result result = send(method, QUrl(url + suffix), method == "POST" ? "x" : QByteArray());
    QCOMPARE(result.status, status);
}

void TestEmulatorMedia::hdCopyAppearsAfterRequest_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("photo") << false << QByteArray("image/jpeg");
    QTest::newRow("video") << true << QByteArray("video/mp4");
}

void TestEmulatorMedia::hdCopyAppearsAfterRequest()
{
    QFETCH(bool, video);
    QFETCH(QByteArray, contentType);

    // The command line's delay is the one a reset returns to.
    QCOMPARE(m_emulator.mediaState().value(QStringLiteral("hdDelayMs")).toInt(), 60000);
    QVERIFY(m_emulator.setHdDelay(400));

    const QJsonObject record = firstRecord(LongCamera, video, 0);
    QVERIFY(!record.isEmpty());
    const QString id = text(record.value(QStringLiteral("id")));
    const QString url = hdPath(record.value(QStringLiteral("filePath")).toString());
    const QJsonObject hdQuery{
        {QStringLiteral("imei"), LongCamera},
        {QStringLiteral("mediaId"), text(record.value(QStringLiteral("mediaId")))},
        {QStringLiteral("fileType"), text(record.value(QStringLiteral("fileType")))}};
    QCOMPARE(get(url).status, 404);
    QCOMPARE(post(QStringLiteral("/apiAppMedia/getHdFile"), hdQuery).code(), 500);

    QJsonObject request = hdQuery;
    request.insert(QStringLiteral("dirNum"), text(record.value(QStringLiteral("dirNum"))));
    request.insert(QStringLiteral("mediaNum"), text(record.value(QStringLiteral("mediaNum"))));
    const Result asked = post(QStringLiteral("/apiAppMedia/reqHdFile"), request);
    QCOMPARE(asked.code(), 200);
    QVERIFY(!asked.object().value(QStringLiteral("msg")).toString().isEmpty());

    auto listed = [&] {
        for (const QJsonValue &row : media(LongCamera)) {
            if (text(row.toObject().value(QStringLiteral("id"))) == id)
                return row.toObject();
        }
        return QJsonObject();
    };
    auto hdFile = [&] {
        const Result reply = post(QStringLiteral("/apiAppMedia/getHdFile"), hdQuery);
        return reply.code() == 200 ? reply.object()
                                         .value(QStringLiteral("data"))
                                         .toObject()
                                         .value(QStringLiteral("filePath"))
                                         .toString()
                                   : QString();
    };
    QCOMPARE(listed().value(QStringLiteral("hasHd")).toInt(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(hdFile(), url, 10000);
    QCOMPARE(listed().value(QStringLiteral("hasHd")).toInt(), 1);
    const Result file = get(url);
    QCOMPARE(file.status, 200);
    QCOMPARE(file.header("content-type"), contentType);
    if (!video)
        QCOMPARE(QImage::fromData(file.body).size(), QSize(1920, 1080));

    QVERIFY(m_emulator.reset());
    QCOMPARE(m_emulator.mediaState().value(QStringLiteral("hdDelayMs")).toInt(), 60000);
}

void TestEmulatorMedia::deletedMediaLosesItsFiles()
{
    const QJsonObject record = firstRecord(LongCamera, false, 1);
    const QString filePath = record.value(QStringLiteral("filePath")).toString();
    const QString hdFilePath = record.value(QStringLiteral("hdFilePath")).toString();
    QCOMPARE(get(filePath).status, 200);
    QCOMPARE(get(hdFilePath).status, 200);
    const Result deleted =
        post(QStringLiteral("/apiAppMedia/deleteSDMedias"),
             {{QStringLiteral("imei"), LongCamera},
              {QStringLiteral("deleteAll"), false},
              {QStringLiteral("ids"), QJsonArray{text(record.value(QStringLiteral("id")))}}});
    QCOMPARE(deleted.code(), 200);
    QCOMPARE(media(LongCamera).size(), 209);
    QCOMPARE(get(filePath).status, 404);
    QCOMPARE(get(hdFilePath).status, 404);
    // A reset brings it back.
    QVERIFY(m_emulator.reset());
    QCOMPARE(get(filePath).status, 200);
}

void TestEmulatorMedia::faultsApplyToFiles()
{
    // A client test makes a video fail or stall the way it makes operations fail.
    const QString url =
        firstRecord(LongCamera, true, 0).value(QStringLiteral("filePath")).toString();
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QUrl(url).path()},
                                 {QStringLiteral("status"), 503},
                                 {QStringLiteral("count"), 1}}));
    QCOMPARE(get(url).status, 503);
    const Result whole = get(url);
    QCOMPARE(whole.status, 200);

    // A transfer that breaks off halfway: the whole length is announced, part of it comes.
    const qint64 half = whole.body.size() / 2;
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QUrl(url).path()},
                                 {QStringLiteral("breakAfterBytes"), half},
                                 {QStringLiteral("count"), 1}}));
    const Result broken = get(url);
    QCOMPARE(broken.header("Content-Length").toLongLong(), whole.body.size());
    QCOMPARE(broken.body, whole.body.left(half));
    QCOMPARE(get(url).body, whole.body);
}

void TestEmulatorMedia::answersPipelinedRequestsInOrder()
{
    // Two requests sent at once on one connection, as Qt Quick's image loader sends them; the
    // first is held back. Its answer must still come first, or a client hands each request
    // the other's file.
    const QJsonArray rows = media(LongCamera);
    const QUrl first(rows.at(0).toObject().value(QStringLiteral("filePath")).toString());
    const QUrl second(rows.at(1).toObject().value(QStringLiteral("filePath")).toString());
    const QByteArray firstBody = get(first.toString()).body;
    const QByteArray secondBody = get(second.toString()).body;
    QVERIFY(!firstBody.isEmpty() && firstBody != secondBody);
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), first.path()},
                                 {QStringLiteral("delayMs"), 800},
                                 {QStringLiteral("count"), 1}}));

    QSslSocket socket;
    socket.setSslConfiguration(m_emulator.sslConfiguration());
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_emulator.port());
    QVERIFY(socket.waitForEncrypted(10000));
    QByteArray requests;
    for (const QUrl &url : {first, second})
        requests += "GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    socket.write(requests);

    // Both answers, read as a client reads them: head, then Content-Length bytes.
    QByteArray received;
    QList<QByteArray> bodies;
    QElapsedTimer clock;
    clock.start();
    while (bodies.size() < 2 && clock.elapsed() < 15000) {
        if (!socket.waitForReadyRead(500))
            continue;
        received += socket.readAll();
        while (true) {
            const qsizetype end = received.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            const QByteArray head = received.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qint64 length =
                head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            if (received.size() < end + 4 + length)
                break;
            bodies.append(received.mid(end + 4, length));
            received.remove(0, end + 4 + length);
        }
    }
    QCOMPARE(bodies.size(), 2);
    QVERIFY2(bodies.at(0) == firstBody, "the first answer is the first request's file");
    QVERIFY(bodies.at(1) == secondBody);
}

void TestEmulatorMedia::fillsTheCacheAtFirstStart()
{
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    const QStringList arguments{QStringLiteral("--media-cache"), cache.path()};
    EmulatorProcess first(arguments);
    QVERIFY2(first.start(), qPrintable(first.lastError()));
    const QString line = first.waitForConsoleLine(QStringLiteral("files drawn in"), 180000);
    QVERIFY2(!line.isEmpty(), "the first start did not finish its fill");
    qInfo("%s", qPrintable(line));
    const QJsonObject fill = first.mediaState().value(QStringLiteral("fill")).toObject();
    QCOMPARE(fill.value(QStringLiteral("state")).toString(), QStringLiteral("done"));
    QCOMPARE(fill.value(QStringLiteral("left")).toInt(), 0);
    // Every record's file and every video's thumbnail, and the HD copies there are.
    QVERIFY(fill.value(QStringLiteral("files")).toInt() > 300);
    const QStringList files =
        QDir(cache.path())
            .entryList({QStringLiteral("*.jpg"), QStringLiteral("*.mp4")}, QDir::Files);
    QCOMPARE(files.size(), fill.value(QStringLiteral("files")).toInt());
    QVERIFY(QDir(cache.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    first.stop();

    // A later start finds everything and draws nothing.
    EmulatorProcess second(arguments);
    QVERIFY2(second.start(), qPrintable(second.lastError()));
    QVERIFY(!second.waitForConsoleLine(QStringLiteral("holds every file")).isEmpty());
    const EmulatorProcess::Reply login =
        second.call("POST", QStringLiteral("/apiAppUser/login"),
                    QJsonDocument(QJsonObject{{QStringLiteral("email"), DemoEmail},
                                              {QStringLiteral("password"), DemoPassword}})
                        .toJson(QJsonDocument::Compact));
    QCOMPARE(login.status, 200);
    QCOMPARE(second.mediaState().value(QStringLiteral("drawn")).toInt(), 0);
}

void TestEmulatorMedia::drawsOnDemandWhileAnotherFills()
{
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    // This test holds the fill's lock, as another emulator filling the folder would.
    QLockFile lock(cache.filePath(QStringLiteral("fill.lock")));
    QVERIFY(lock.tryLock(0));
    EmulatorProcess emulator({QStringLiteral("--media-cache"), cache.path()});
    QVERIFY2(emulator.start(), qPrintable(emulator.lastError()));
    QVERIFY(!emulator.waitForConsoleLine(QStringLiteral("another emulator is filling")).isEmpty());
    QCOMPARE(emulator.mediaState()
                 .value(QStringLiteral("fill"))
                 .toObject()
                 .value(QStringLiteral("state")),
             QStringLiteral("skipped"));

    // The same file asked for three times at once is drawn once.
    const QString path = QStringLiteral("/files/media/%1/102/MOV_0003.MP4").arg(LongCamera);
    QList<QNetworkReply *> replies;
    QNetworkAccessManager network;
    for (int i = 0; i < 3; ++i) {
        QNetworkRequest request(emulator.url(path + Snapshot));
        request.setSslConfiguration(emulator.sslConfiguration());
        replies.append(network.get(request));
    }
    QByteArray body;
    for (QNetworkReply *reply : replies) {
        if (!reply->isFinished()) {
            QEventLoop loop;
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(FileTimeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QByteArray data = reply->readAll();
        QVERIFY(!data.isEmpty());
        if (body.isEmpty())
            body = data;
        QCOMPARE(data, body);
        reply->deleteLater();
    }
    QCOMPARE(QImage::fromData(body).size(), QSize(640, 360));
    QCOMPARE(emulator.mediaState().value(QStringLiteral("drawn")).toInt(), 1);
    QCOMPARE(QDir(cache.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 1);
}

void TestEmulatorMedia::drawsOnlyWhatIsAskedWithoutFill()
{
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    EmulatorProcess emulator(
        {QStringLiteral("--media-cache"), cache.path(), QStringLiteral("--no-media-fill")});
    QVERIFY2(emulator.start(), qPrintable(emulator.lastError()));
    QCOMPARE(emulator.mediaState()
                 .value(QStringLiteral("fill"))
                 .toObject()
                 .value(QStringLiteral("state")),
             QStringLiteral("idle"));
    const EmulatorProcess::Reply photo = emulator.get(
        emulator.url(QStringLiteral("/files/media/%1/102/IMG_0009.JPG").arg(LongCamera)),
        FileTimeoutMs);
    QCOMPARE(photo.status, 200);
    QCOMPARE(QImage::fromData(photo.body).size(), QSize(640, 360));
    QCOMPARE(QDir(cache.path()).entryList(QDir::Files).size(), 1);
}

namespace {

QString writeSeed(const QTemporaryDir &dir, const QJsonObject &series)
{
    const QJsonObject seed{
        {QStringLiteral("accounts"),
         QJsonArray{QJsonObject{
             {QStringLiteral("password"), DemoPassword},
             {QStringLiteral("user"),
              QJsonObject{{QStringLiteral("userId"), 1}, {QStringLiteral("email"), DemoEmail}}}}}},
        {QStringLiteral("devices"),
         QJsonArray{QJsonObject{
             {QStringLiteral("owner"), DemoEmail},
             {QStringLiteral("camera"),
              QJsonObject{{QStringLiteral("bindImei"), QStringLiteral("861234056009901")},
                          {QStringLiteral("cameraName"), QStringLiteral("Bench")},
                          {QStringLiteral("isOnline"), true}}},
             {QStringLiteral("mediaSeries"), series}}}}};
    const QString path = dir.filePath(QStringLiteral("seed.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(seed).toJson()) <= 0)
        return {};
    return path;
}

} // namespace

void TestEmulatorMedia::expandsSeriesOfACustomSeed()
{
    QTemporaryDir dir;
    const QString seed =
        writeSeed(dir, {{QStringLiteral("count"), 2000},
                        {QStringLiteral("last"), QStringLiteral("2026-06-30 18:00:00")},
                        {QStringLiteral("days"), 30}});
    QVERIFY(!seed.isEmpty());
    EmulatorProcess emulator({QStringLiteral("--seed"), seed, QStringLiteral("--no-media-fill")});
    QVERIFY2(emulator.start(), qPrintable(emulator.lastError()));
    const EmulatorProcess::Reply login =
        emulator.call("POST", QStringLiteral("/apiAppUser/login"),
                      QJsonDocument(QJsonObject{{QStringLiteral("email"), DemoEmail},
                                                {QStringLiteral("password"), DemoPassword}})
                          .toJson(QJsonDocument::Compact));
    QNetworkRequest request(emulator.url(
        QStringLiteral("/apiAppMedia/listSDMedias?imei=861234056009901&pageNum=1&pageSize=1000"
                       "&orderByColumn=id&isAsc=asc")));
    request.setSslConfiguration(emulator.sslConfiguration());
    request.setRawHeader("token", login.json().value(QStringLiteral("token")).toString().toUtf8());
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject page = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    QCOMPARE(page.value(QStringLiteral("total")).toInt(), 2000);
    const QJsonArray rows = page.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 1000);

    // Numbered from the oldest, as a camera numbers its files.
    QString previousTime;
    for (int n = 1; n <= rows.size(); ++n) {
        const QJsonObject record = rows.at(n - 1).toObject();
        QCOMPARE(record.value(QStringLiteral("id")).toInt(), n);
        QCOMPARE(record.value(QStringLiteral("mediaId")).toInt(), n);
        QCOMPARE(record.value(QStringLiteral("dirNum")).toInt(), 100 + (n - 1) / 100);
        QCOMPARE(record.value(QStringLiteral("mediaNum")).toInt(), (n - 1) % 100 + 1);
        QCOMPARE(isVideo(record), n % 7 == 0);
        QCOMPARE(record.value(QStringLiteral("hasHd")).toInt(), n % 3 == 0 ? 1 : 0);
        QCOMPARE(record.contains(QStringLiteral("hdFilePath")), n % 3 == 0);
        const QString name = record.value(QStringLiteral("fileName")).toString();
        QCOMPARE(name, QStringLiteral("%1_%2.%3")
                           .arg(n % 7 == 0 ? QStringLiteral("MOV") : QStringLiteral("IMG"))
                           .arg((n - 1) % 100 + 1, 4, 10, QLatin1Char('0'))
                           .arg(n % 7 == 0 ? QStringLiteral("MP4") : QStringLiteral("JPG")));
        QVERIFY(record.value(QStringLiteral("filePath"))
                    .toString()
                    .endsWith(QStringLiteral("/%1/%2").arg(100 + (n - 1) / 100).arg(name)));
        const QString time = record.value(QStringLiteral("captureTime")).toString();
        QVERIFY2(time > previousTime, qPrintable(time));
        previousTime = time;
    }
    QCOMPARE(rows.first().toObject().value(QStringLiteral("captureTime")).toString(),
             QStringLiteral("2026-06-01 01:00:00"));
}

void TestEmulatorMedia::refusesMalformedSeries_data()
{
    QTest::addColumn<QJsonObject>("series");
    QTest::newRow("no count") << QJsonObject{
        {QStringLiteral("last"), QStringLiteral("2026-06-30 18:00:00")}};
    QTest::newRow("count as text")
        << QJsonObject{{QStringLiteral("count"), QStringLiteral("many")},
                       {QStringLiteral("last"), QStringLiteral("2026-06-30 18:00:00")}};
    QTest::newRow("no last time") << QJsonObject{{QStringLiteral("count"), 10}};
    QTest::newRow("a last time that is no time") << QJsonObject{
        {QStringLiteral("count"), 10}, {QStringLiteral("last"), QStringLiteral("soon")}};
    QTest::newRow("zero days") << QJsonObject{
        {QStringLiteral("count"), 10},
        {QStringLiteral("last"), QStringLiteral("2026-06-30 18:00:00")},
        {QStringLiteral("days"), 0}};
}

void TestEmulatorMedia::refusesMalformedSeries()
{
    QFETCH(QJsonObject, series);
    QTemporaryDir dir;
    const QString seed = writeSeed(dir, series);
    EmulatorProcess emulator({QStringLiteral("--seed"), seed});
    QVERIFY(!emulator.start());
    QVERIFY2(emulator.lastError().contains(QStringLiteral("exited")),
             qPrintable(emulator.lastError()));
}

QTEST_GUILESS_MAIN(TestEmulatorMedia)
#include "tst_emulatormedia.moc"
