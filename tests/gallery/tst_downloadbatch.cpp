// The gallery's download batch against the emulator: one record after another, the HD link
// asked for records with an HD copy (given as text or as an object, or failing back to the
// normal address), failures written to the debug log in their fixed words while the batch
// goes on, records joining a running batch, progress, and a cancel.
#include "EmulatorProcess.h"
#include "JsonFixture.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/DownloadBatch.h"
#include "services/LocalMediaService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Imei = QStringLiteral("861234056000101");
const QString HdPath = QStringLiteral("/apiAppMedia/getHdFile");
const QString AvatarPath = QStringLiteral("/files/avatars/demo-owner.png");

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

private:
    // The cloud's own record `id` of the busy camera, with the given changes.
    QVariantMap cloudRecord(int id, const QVariantMap &changes = {}) const;
    bool runBatch(DownloadBatch &batch, const QVariantList &records);

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
    QString m_avatarUrl;
    QList<QVariantMap> m_cloud;
};

void TestDownloadBatch::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "download-batch", &error), qPrintable(error));
    // The Pictures and Videos folders are named where the preferences live.
    QVERIFY(MediaFixture::useFolders(m_root.path(), QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))));
    m_avatarUrl = m_emulator.baseUrl() + AvatarPath;

    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QJsonObject page = m_emulator
                                 .api("GET",
                                      "/apiAppMedia/listSDMedias?imei=" + Imei +
                                          "&pageNum=1&pageSize=20&orderByColumn=id&isAsc=asc",
                                      {}, token)
                                 .json();
    for (const QJsonValue &row : page.value("rows").toArray())
        m_cloud.append(row.toObject().toVariantMap());
    QCOMPARE(m_cloud.size(), 20);

    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.gallery.debug=true"));
    previousHandler = qInstallMessageHandler(captureLog);
}

void TestDownloadBatch::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
    capturedLog.clear();
    LocalMediaService().deleteMedias(Imei, {"1001", "1002", "1003", "1004", "1005", "1006"});
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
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
    qFatal("no cloud record %d", id);
}

bool TestDownloadBatch::runBatch(DownloadBatch &batch, const QVariantList &records)
{
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    batch.start(records);
    return finished.wait(30000) && finished.size() == 1 && !finished.first().first().toBool();
}

void TestDownloadBatch::hdLinkGivenAsText()
{
    // Record 1001 has an HD copy; the cloud names it as a bare text.
    const QVariantMap record = cloudRecord(1001);
    QVERIFY(record.value("hasHd").toInt() == 1);
    const QByteArray reply =
        QJsonDocument(QJsonObject{{"code", 200}, {"msg", "ok"}, {"data", m_avatarUrl}}).toJson();
    QVERIFY(m_emulator.setFault({{"path", HdPath}, {"body", QString::fromUtf8(reply)}}));

    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QVERIFY(runBatch(batch, {record}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toString(), QStringLiteral("1001"));
    QCOMPARE(QFileInfo(done.first().at(1).toString()).fileName(), QStringLiteral("demo-owner.png"));

    // Asked with the media number and the type as texts.
    const QJsonArray asked = m_emulator.requestsTo(HdPath);
    QCOMPARE(asked.size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(asked.first().toObject().value("body").toString().toUtf8())
            .object();
    QCOMPARE(body.value("imei").toString(), Imei);
    QCOMPARE(body.value("mediaId"), QJsonValue("20001"));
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
    QSignalSpy failed(&batch, &DownloadBatch::itemFailed);

    // The emulator answers with an object naming the HD copy, which its store does not have
    // yet: that address is the one tried.
    QVERIFY(runBatch(batch, {cloudRecord(1001)}));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(capturedLog, QStringList{"下载失败: 1001 - The server answered with HTTP status 404"});

    // The HD link cannot be had: the normal address is used, which here is served.
    capturedLog.clear();
    QVERIFY(m_emulator.setFault({{"path", HdPath}, {"status", 500}}));
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    QVERIFY(runBatch(batch, {cloudRecord(1001, {{"filePath", m_avatarUrl}})}));
    QCOMPARE(done.size(), 1);
    QCOMPARE(capturedLog.size(), 1);
    QVERIFY2(capturedLog.first().startsWith("获取HD链接失败，降级使用普通链接: "),
             qPrintable(capturedLog.first()));
    QVERIFY2(capturedLog.first().contains("HTTP status 500"), qPrintable(capturedLog.first()));
}

void TestDownloadBatch::theBatchGoesOnAfterFailures()
{
    const QVariantList records{
        cloudRecord(1002, {{"filePath", QVariant()}}),
        cloudRecord(1003),
        cloudRecord(1004, {{"filePath", m_avatarUrl}, {"hasHd", 0}}),
        cloudRecord(1005, {{"filePath", m_avatarUrl + "?x=1"}}),
    };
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
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("1002"));
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("1003"));
    QCOMPARE(capturedLog,
             (QStringList{"下载失败: 1002 - The item has no file address",
                          "下载失败: 1003 - The server answered with HTTP status 404"}));
    // Named after the last part of the address, the query made safe.
    QCOMPARE(QFileInfo(done.at(1).at(1).toString()).fileName(),
             QStringLiteral("demo-owner.png_x=1"));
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
    batch.start({cloudRecord(1004, {{"filePath", m_avatarUrl}, {"hasHd", 0}})});
    QVERIFY(batch.isRunning());
    batch.start({cloudRecord(1005, {{"filePath", m_avatarUrl + "?copy=2"}})});
    QCOMPARE(batch.total(), 2);
    QCOMPARE(batch.countText(), QStringLiteral("1 / 2"));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(done.size(), 2);

    // A new batch after the end starts its count again.
    batch.start({cloudRecord(1006, {{"filePath", m_avatarUrl}})});
    QCOMPARE(batch.total(), 1);
    QVERIFY(finished.wait(30000));
    QCOMPARE(batch.succeeded(), 1);
}

void TestDownloadBatch::cancelStopsTheFileUnderWayAndTheRest_data()
{
    QTest::addColumn<QString>("slowPath");
    QTest::newRow("while the file is fetched") << AvatarPath;
    QTest::newRow("while the HD link is asked for") << HdPath;
}

void TestDownloadBatch::cancelStopsTheFileUnderWayAndTheRest()
{
    QFETCH(QString, slowPath);
    QVERIFY(m_emulator.setFault({{"path", slowPath}, {"delayMs", 3000}}));

    DownloadBatch batch;
    batch.setImei(Imei);
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    QSignalSpy done(&batch, &DownloadBatch::itemFinished);
    // Only the second row's first record has an HD copy to ask for.
    const int hasHd = slowPath == HdPath ? 1 : 0;
    batch.start({cloudRecord(1001, {{"filePath", m_avatarUrl}, {"hasHd", hasHd}}),
                 cloudRecord(1004, {{"filePath", m_avatarUrl}, {"hasHd", 0}})});
    QTest::qWait(300);
    QCOMPARE(batch.current(), 1);
    QElapsedTimer clock;
    clock.start();
    batch.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QVERIFY(clock.elapsed() < 2500);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(done.size(), 0);
    QVERIFY(!batch.isRunning());
    QCOMPARE(batch.localMedia()->getLocalMedia(Imei), QVariantList());
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
}

QTEST_GUILESS_MAIN(TestDownloadBatch)
#include "tst_downloadbatch.moc"
