// The gallery's download batch against the emulator: one record after another, the HD link
// asked for records with an HD copy (given as text or as an object, or failing back to the
// normal address), failures written to the debug log in their fixed words while the batch
// goes on, records joining a running batch, progress, a cancel, and the seeded photos and
// videos arriving whole, as the real pictures and clips (or their HD copies) they are.
#include "EmulatorProcess.h"
#include "JsonFixture.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/DownloadBatch.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The seed's series: record 3000 + n is file n, a video when n is a multiple of 7 and with an
// HD copy when n is a multiple of 3.
const QString Imei = QStringLiteral("861234056000101");
const int FirstId = 3001;
const int RecordsRead = 30;
const QString HdPath = QStringLiteral("/apiAppMedia/getHdFile");
const QString MediaFolder = QStringLiteral("/files/media/861234056000101/100/");

QString fileUrlPath(const QVariantMap &record, const char *field = "filePath")
{
    return QUrl(record.value(QLatin1String(field)).toString()).path();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "zeroziz.gallery")
        capturedLog << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class TestDownloadBatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void hdLinkGivenAsText();
    void hdLinkAsAnObjectAndItsFallBack();
    void theBatchGoesOnAfterFailures();
    void recordsJoinARunningBatch();
    void cancelStopsTheFileUnderWayAndTheRest_data();
    void cancelStopsTheFileUnderWayAndTheRest();
    void seededItemsArriveWhole_data();
    void seededItemsArriveWhole();

private:
    // The cloud's own record `id` of the busy camera, with the given changes.
    QVariantMap cloudRecord(int id, const QVariantMap &changes = {}) const;
    bool runBatch(DownloadBatch &batch, const QVariantList &records);

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
    QList<QVariantMap> m_cloud;
};

void TestDownloadBatch::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "download-batch", &error), qPrintable(error));
    // The Pictures and Videos folders are named where the preferences live.
    QVERIFY(MediaFixture::useFolders(m_root.path(), QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))));

    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QJsonObject page =
        m_emulator
            .api("GET",
                 QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=1&pageSize=%2"
                                "&orderByColumn=id&isAsc=asc")
                     .arg(Imei)
                     .arg(RecordsRead),
                 {}, token)
            .json();
    for (const QJsonValue &row : page.value("rows").toArray())
        m_cloud.append(row.toObject().toVariantMap());
    QCOMPARE(m_cloud.size(), RecordsRead);
    QCOMPARE(m_cloud.first().value("id").toInt(), FirstId);

    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.gallery.debug=true"));
    previousHandler = qInstallMessageHandler(captureLog);
}

void TestDownloadBatch::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
    capturedLog.clear();
    QStringList ids;
    for (int id = FirstId; id < FirstId + RecordsRead; ++id)
        ids.append(QString::number(id));
    LocalMediaService().deleteMedias(Imei, ids);
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    QDir(m_root.filePath("Pictures")).removeRecursively();
    QDir(m_root.filePath("Videos")).removeRecursively();
}

void TestDownloadBatch::cleanup()
{
    m_emulator.clearFaults();
}

void TestDownloadBatch::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
}

QVariantMap TestDownloadBatch::cloudRecord(int id, const QVariantMap &changes) const
{
    for (QVariantMap record : m_cloud) {
        if (record.value("id").toInt() != id)
            continue;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value().isValid())
                record.insert(it.key(), it.value());
            else
                record.remove(it.key());
        }
        return record;
    }
    // A failure of the test at hand rather than an abort: an abort waits for the crash
    // handler's stack trace until the run's time-out.
    QTest::qFail(qPrintable(QStringLiteral("no cloud record %1").arg(id)), __FILE__, __LINE__);
    return {};
}

bool TestDownloadBatch::runBatch(DownloadBatch &batch, const QVariantList &records)
{
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    batch.start(records);
    return finished.wait(30000) && finished.size() == 1 && !finished.first().first().toBool();
}

void TestDownloadBatch::hdLinkGivenAsText()
{
    // Record 3003 has an HD copy; the cloud names it as a bare text.
    const QVariantMap record = cloudRecord(3003);
    QVERIFY(record.value("hasHd").toInt() == 1);
    const QString hdUrl = record.value("hdFilePath").toString();
    QVERIFY(hdUrl.contains("/hd/"));
    const QByteArray reply =
        QJsonDocument(QJsonObject{{"code", 200}, {"msg", "ok"}, {"data", hdUrl}}).toJson();
    QVERIFY(m_emulator.setFault({{"path", HdPath}, {"body", QString::fromUtf8(reply)}}));

    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toString(), QStringLiteral("3003"));
    // The HD copy, not the normal picture.
    const QString localPath = done.first().at(1).toString();
    QCOMPARE(QFileInfo(localPath).fileName(), QStringLiteral("IMG_0003.JPG"));
    QCOMPARE(QImage::fromData(readFile(localPath)).size(), QSize(1920, 1080));

    // Asked with the media number and the type as texts.
    const QJsonArray asked = m_emulator.requestsTo(HdPath);
    QCOMPARE(asked.size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(asked.first().toObject().value("body").toString().toUtf8())
            .object();
    QCOMPARE(body.value("imei").toString(), Imei);
    QCOMPARE(body.value("mediaId"), QJsonValue("20003"));
    QCOMPARE(body.value("fileType"), QJsonValue("0"));

    // The record keeps the cloud's address, not the HD one.
    const QVariantList local = batch.localMedia()->getLocalMedia(Imei);
    QCOMPARE(local.size(), 1);
    QCOMPARE(local.first().toMap().value("filePath"), record.value("filePath"));
    QCOMPARE(batch.succeeded(), 1);
    QCOMPARE(batch.failed(), 0);
    QVERIFY(capturedLog.isEmpty());
}

void TestDownloadBatch::hdLinkAsAnObjectAndItsFallBack()
{
    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QSignalSpy failed(&batch, &DownloadBatch::itemFailed);
    const QVariantMap record = cloudRecord(3003);

    // The emulator answers with an object naming the HD copy, which its store has lost: that
    // address is the one tried, and its failure is the item's, with no quiet second try.
    QVERIFY(m_emulator.setFault({{"path", fileUrlPath(record, "hdFilePath")}, {"status", 404}}));
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(done.size(), 0);
    QCOMPARE(capturedLog, QStringList{"下载失败: 3003 - The server answered with HTTP status 404"});

    // Once the store has it again, that copy is the file fetched.
    m_emulator.clearFaults();
    capturedLog.clear();
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(QImage::fromData(readFile(done.first().at(1).toString())).size(), QSize(1920, 1080));
    QVERIFY(capturedLog.isEmpty());

    // The HD link cannot be had: the normal address is used, the photo at its own size.
    capturedLog.clear();
    done.clear();
    QVERIFY(m_emulator.setFault({{"path", HdPath}, {"status", 500}}));
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(QImage::fromData(readFile(done.first().at(1).toString())).size(), QSize(640, 360));
    QCOMPARE(capturedLog.size(), 1);
    QVERIFY2(capturedLog.first().startsWith("获取HD链接失败，降级使用普通链接: "),
             qPrintable(capturedLog.first()));
    QVERIFY2(capturedLog.first().contains("HTTP status 500"), qPrintable(capturedLog.first()));
}

void TestDownloadBatch::theBatchGoesOnAfterFailures()
{
    const QVariantMap withQuery = cloudRecord(3008);
    const QVariantList records{
        cloudRecord(3002, {{"filePath", QVariant()}}),
        cloudRecord(3004),
        cloudRecord(3005),
        cloudRecord(3008, {{"filePath", withQuery.value("filePath").toString() + "?x=1"}}),
    };
    // Gone from the object store.
    QVERIFY(m_emulator.setFault({{"path", MediaFolder + "IMG_0004.JPG"}, {"status", 404}}));
    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QSignalSpy failed(&batch, &DownloadBatch::itemFailed);
    QList<int> currents;
    connect(&batch, &DownloadBatch::progressChanged, &batch, [&] {
        if (batch.isRunning() && (currents.isEmpty() || currents.last() != batch.current()))
            currents.append(batch.current());
    });
    QVERIFY(runBatch(batch, records));

    QCOMPARE(currents, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(batch.total(), 4);
    QCOMPARE(batch.succeeded(), 2);
    QCOMPARE(batch.failed(), 2);
    QVERIFY(!batch.isRunning());
    QCOMPARE(batch.fraction(), 1.0);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("3002"));
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("3004"));
    QCOMPARE(capturedLog,
             (QStringList{"下载失败: 3002 - The item has no file address",
                          "下载失败: 3004 - The server answered with HTTP status 404"}));
    QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("3005"));
    QCOMPARE(done.at(1).at(0).toString(), QStringLiteral("3008"));
    // Named after the last part of the address's path: the query stays out of the name.
    QCOMPARE(QFileInfo(done.at(1).at(1).toString()).fileName(), QStringLiteral("IMG_0008.JPG"));
    QCOMPARE(batch.localMedia()->getLocalMedia(Imei).size(), 2);
    // Between files, no byte count.
    QCOMPARE(batch.bytesText(), QString());
}

void TestDownloadBatch::recordsJoinARunningBatch()
{
    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    batch.start({cloudRecord(3005)});
    QVERIFY(batch.isRunning());
    batch.start({cloudRecord(3008)});
    QCOMPARE(batch.total(), 2);
    QCOMPARE(batch.countText(), QStringLiteral("1 / 2"));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(done.size(), 2);
    QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("3005"));
    QCOMPARE(done.at(1).at(0).toString(), QStringLiteral("3008"));

    // A new batch after the end starts its count again.
    batch.start({cloudRecord(3010)});
    QCOMPARE(batch.total(), 1);
    QVERIFY(finished.wait(30000));
    QCOMPARE(batch.succeeded(), 1);
}

void TestDownloadBatch::cancelStopsTheFileUnderWayAndTheRest_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("slowPath");
    // A photo without an HD copy is fetched at once; one with a copy asks for its link first.
    QTest::newRow("while the file is fetched") << 3001 << MediaFolder + "IMG_0001.JPG";
    QTest::newRow("while the HD link is asked for") << 3003 << HdPath;
}

void TestDownloadBatch::cancelStopsTheFileUnderWayAndTheRest()
{
    QFETCH(int, first);
    QFETCH(QString, slowPath);
    QVERIFY(m_emulator.hold(slowPath));

    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    batch.start({cloudRecord(first), cloudRecord(3005)});
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(slowPath), 1, 10000);
    QCOMPARE(batch.current(), 1);
    batch.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // Ended without the answer, which is still held.
    QCOMPARE(m_emulator.heldCount(slowPath), 1);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(done.size(), 0);
    QVERIFY(!batch.isRunning());
    QCOMPARE(batch.localMedia()->getLocalMedia(Imei), QVariantList());

    // The late answer, and a request answered after it, change nothing.
    QCOMPARE(m_emulator.release(slowPath), 1);
    ApiService api;
    QSignalSpy settled(api.getCameraList(), &ApiCall::settled);
    QVERIFY(settled.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(done.size(), 0);
    QCOMPARE(batch.localMedia()->getLocalMedia(Imei), QVariantList());
}

void TestDownloadBatch::seededItemsArriveWhole_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("hd");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QSize>("size");

    QTest::newRow("photo") << 3001 << false << false << QSize(640, 360);
    QTest::newRow("photo's HD copy") << 3003 << true << false << QSize(1920, 1080);
    QTest::newRow("video") << 3007 << false << true << QSize(640, 360);
    QTest::newRow("video's HD copy") << 3021 << true << true << QSize(1280, 720);
}

void TestDownloadBatch::seededItemsArriveWhole()
{
    QFETCH(int, id);
    QFETCH(bool, hd);
    QFETCH(bool, video);
    QFETCH(QSize, size);

    const QVariantMap record = cloudRecord(id);
    QCOMPARE(record.value("hasHd").toInt() == 1, hd);
    QCOMPARE(record.value("fileType").toString(),
             video ? QStringLiteral("1") : QStringLiteral("0"));
    const QUrl source(record.value(hd ? "hdFilePath" : "filePath").toString());
    const EmulatorProcess::Reply served = m_emulator.get(source);
    QCOMPARE(served.status, 200);
    QCOMPARE(served.header("content-type"), video ? QByteArray("video/mp4") : "image/jpeg");

    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QList<QPair<qint64, qint64>> progress;
    connect(&batch, &DownloadBatch::progressChanged, &batch, [&] {
        if (batch.isRunning() && batch.bytesReceived() > 0)
            progress.append({batch.bytesReceived(), batch.bytesTotal()});
    });
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(m_emulator.requestsTo(HdPath).size(), hd ? 1 : 0);

    // The object store's file, byte for byte, under its own name.
    const QString localPath = done.first().at(1).toString();
    const QByteArray file = readFile(localPath);
    QCOMPARE(file.size(), served.header("content-length").toLongLong());
    QVERIFY(file == served.body);
    QCOMPARE(QFileInfo(localPath).fileName(), source.fileName());
    if (video) {
        const MediaFixture::Mp4Layout layout = MediaFixture::mp4Layout(file);
        QVERIFY(layout.typeFirst);
        QVERIFY(layout.indexBeforeData);
        QCOMPARE(layout.videoSize, size);
    } else {
        QCOMPARE(QImage::fromData(file, "JPEG").size(), size);
    }
    // The last report counted every byte, of as many as announced.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first, file.size());
    QCOMPARE(progress.last().second, file.size());

    // The gallery got the same file, among the videos or the pictures, and nothing else.
    const QDir gallery(
        PhotoGallery::folder(video ? PhotoGallery::Kind::Video : PhotoGallery::Kind::Image));
    QCOMPARE(gallery.entryList(QDir::Files | QDir::Hidden), QStringList{source.fileName()});
    QVERIFY(readFile(gallery.filePath(source.fileName())) == file);
    QVERIFY(!QFileInfo::exists(
        PhotoGallery::folder(video ? PhotoGallery::Kind::Image : PhotoGallery::Kind::Video)));

    // Recorded with the cloud's own address and the local file.
    const QVariantList local = batch.localMedia()->getLocalMedia(Imei);
    QCOMPARE(local.size(), 1);
    QCOMPARE(local.first().toMap().value("filePath"), record.value("filePath"));
    QCOMPARE(local.first().toMap().value("localPath").toString(), localPath);
}

QTEST_GUILESS_MAIN(TestDownloadBatch)
#include "tst_downloadbatch.moc"
