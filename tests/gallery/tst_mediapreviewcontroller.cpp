// The preview's controller against the emulator: the address a video plays from (the HD link
// for the cloud's copy, the item's own file otherwise, and only the latest preparation
// answered), the HD request with the reply's reason or the fixed fall-back, the deletion in
// the cloud (also of a downloaded item, whose local record stays), and the page left while
// either is answered, which then shows nothing.
#include "EmulatorProcess.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaPreviewController.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString HdPath = QStringLiteral("/apiAppMedia/getHdFile");
const QString RequestHdPath = QStringLiteral("/apiAppMedia/reqHdFile");
const QString DeletePath = QStringLiteral("/apiAppMedia/deleteSDMedias");
// Record 3000 + n is file n: a video when n is a multiple of 7, with an HD copy when it is a
// multiple of 3.
const QString Imei = QStringLiteral("861234056000101");

QJsonObject bodyOf(const QJsonArray &requests, qsizetype index)
{
    return QJsonDocument::fromJson(requests.at(index).toObject().value("body").toString().toUtf8())
        .object();
}

QJsonObject faultFrom(const QString &json, const QString &path)
{
    QJsonObject fault = QJsonDocument::fromJson(json.toUtf8()).object();
    fault.insert("path", path);
    return fault;
}

} // namespace

class TestMediaPreviewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void playbackAddress_data();
    void playbackAddress();
    void onlyTheLatestPreparationIsAnswered();
    void hdRequest_data();
    void hdRequest();
    void deleteInTheCloud_data();
    void deleteInTheCloud();
    void leavingDuringARequestShowsNothing_data();
    void leavingDuringARequestShowsNothing();

private:
    // The busy camera's records n, as the cloud lists them.
    QVariantList records(const QList<int> &numbers) const;

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
    QList<QVariantMap> m_cloud;
};

void TestMediaPreviewController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "preview-controller", &error), qPrintable(error));
    QVERIFY(MediaFixture::useFolders(m_root.path(), QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QJsonObject page =
        m_emulator
            .api("GET",
                 QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=1&pageSize=1000"
                                "&orderByColumn=capture_time&isAsc=desc")
                     .arg(Imei),
                 {}, token)
            .json();
    for (const QJsonValue &row : page.value("rows").toArray())
        m_cloud.append(row.toObject().toVariantMap());
    QCOMPARE(m_cloud.size(), 210);
}

void TestMediaPreviewController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
}

void TestMediaPreviewController::cleanup()
{
    m_emulator.clearFaults();
    m_emulator.release();
}

QVariantList TestMediaPreviewController::records(const QList<int> &numbers) const
{
    QVariantList list;
    for (const int n : numbers) {
        for (const QVariantMap &record : m_cloud) {
            if (record.value("id").toInt() == 3000 + n)
                list.append(record);
        }
    }
    return list;
}

void TestMediaPreviewController::playbackAddress_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("hdCalls");

    QTest::newRow("a video without a copy: its file") << 203 << false << "filePath" << 0;
    QTest::newRow("the cloud's copy: the HD link") << 210 << false << "hdFilePath" << 1;
    QTest::newRow("downloaded: its file, no HD link") << 210 << true << "filePath" << 0;
}

void TestMediaPreviewController::playbackAddress()
{
    QFETCH(int, number);
    QFETCH(bool, local);
    QFETCH(QString, field);
    QFETCH(int, hdCalls);

    MediaPreviewController preview;
    preview.setImei(Imei);
    preview.setLocal(local);
    preview.setRecords(records({number}));
    QSignalSpy ready(&preview, &MediaPreviewController::playbackReady);
    preview.preparePlayback(0);
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.first().at(0).toInt(), 0);
    QCOMPARE(ready.first().at(1).toString(), records({number}).first().toMap().value(field));
    const QJsonArray asked = m_emulator.requestsTo(HdPath);
    QCOMPARE(asked.size(), hdCalls);
    if (hdCalls) {
        QCOMPARE(bodyOf(asked, 0),
                 (QJsonObject{{"imei", Imei}, {"mediaId", "20210"}, {"fileType", "1"}}));
    }
}

void TestMediaPreviewController::onlyTheLatestPreparationIsAnswered()
{
    MediaPreviewController preview;
    preview.setImei(Imei);
    preview.setRecords(records({210, 203}));
    QSignalSpy ready(&preview, &MediaPreviewController::playbackReady);
    // The first video's HD link is held; the page turns meanwhile.
    QVERIFY(m_emulator.hold(HdPath));
    preview.preparePlayback(0);
    QTRY_COMPARE(m_emulator.heldCount(HdPath), 1);
    preview.preparePlayback(1);
    QVERIFY(ready.wait(10000));
    QCOMPARE(m_emulator.release(HdPath), 1);
    QCOMPARE(m_emulator.heldCount(HdPath), 0);
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.first().at(0).toInt(), 1);
}

void TestMediaPreviewController::hdRequest_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");

    // 高清资源请求已发送，请稍后刷新列表: HD request sent, refresh the list later.
    QTest::newRow("accepted") << QString() << "高清资源请求已发送，请稍后刷新列表"
                              << "success";
    QTest::newRow("refused: the reply's reason")
        << R"({"refusal":{"code":500,"msg":"Camera offline"}})"
        << "Camera offline"
        << "error";
    // 请求失败: request failed.
    QTest::newRow("refused without a reason") << R"({"refusal":{"code":500}})"
                                              << "请求失败"
                                              << "error";
    QTest::newRow("refused with an empty reason") << R"({"refusal":{"code":500,"msg":""}})"
                                                  << "请求失败"
                                                  << "error";
    QTest::newRow("no answer: the error") << R"({"status":502})"
                                          << "请求失败: .*502"
                                          << "error";
}

void TestMediaPreviewController::hdRequest()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, kind);
    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(faultFrom(fault, RequestHdPath)));

    MediaPreviewController preview;
    preview.setImei(Imei);
    preview.setRecords(records({210, 209}));
    // An item with a copy asks for none.
    QVERIFY(!preview.requestHd(0));
    QSignalSpy said(&preview, &PageController::message);
    QVERIFY(preview.requestHd(1));
    QVERIFY(preview.isBusy());
    // One at a time.
    QVERIFY(!preview.requestHd(1));
    QTRY_VERIFY(!preview.isBusy());
    QCOMPARE(said.size(), 1);
    const QString text = said.first().at(0).toString();
    QVERIFY2(QRegularExpression("^" + message + "$").match(text).hasMatch(), qPrintable(text));
    QCOMPARE(said.first().at(1).toString(), kind);
    // Every field as text.
    const QJsonArray asked = m_emulator.requestsTo(RequestHdPath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(bodyOf(asked, 0), (QJsonObject{{"imei", Imei},
                                            {"mediaId", "20209"},
                                            {"fileType", "0"},
                                            {"dirNum", "102"},
                                            {"mediaNum", "9"}}));
}

void TestMediaPreviewController::deleteInTheCloud_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("message");

    QTest::newRow("accepted: deleted") << QString() << false << QString();
    QTest::newRow("a downloaded item: in the cloud too") << QString() << true << QString();
    // 删除失败: delete failed.
    QTest::newRow("refused: Exception and the reason")
        << R"({"refusal":{"code":500,"msg":"SD card busy"}})" << false
        << "删除失败: Exception: SD card busy";
    QTest::newRow("refused without a reason: the code")
        << R"({"refusal":{"code":500}})" << false << "删除失败: Exception: 500";
    QTest::newRow("no answer: the error") << R"({"status":502})" << false << "删除失败: .*502.*";
}

void TestMediaPreviewController::deleteInTheCloud()
{
    QFETCH(QString, fault);
    QFETCH(bool, local);
    QFETCH(QString, message);
    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(faultFrom(fault, DeletePath)));
    // The downloaded item's record, as the store keeps it.
    QVariantMap item = records({209}).first().toMap();
    AppSettings settings;
    settings.setLocalMedia(Imei, {});
    LocalMediaService store;
    if (local) {
        item.insert("localPath", "/tmp/IMG_0209.JPG");
        QCOMPARE(store.saveMedia(Imei, item), QString());
        item = store.getLocalMedia(Imei).first().toMap();
    }

    MediaPreviewController preview;
    preview.setImei(Imei);
    preview.setLocal(local);
    preview.setRecords({item});
    QSignalSpy said(&preview, &PageController::message);
    QSignalSpy deleted(&preview, &MediaPreviewController::deleted);
    QVERIFY(preview.deleteItem(0));
    QVERIFY(preview.isBusy());
    QVERIFY(!preview.deleteItem(0));
    if (message.isEmpty()) {
        QVERIFY(deleted.wait(10000));
        QCOMPARE(said.size(), 0);
        // The page closes; busy stays raised until it has.
        QVERIFY(preview.isBusy());
    } else {
        QTRY_VERIFY(!preview.isBusy());
        QCOMPARE(deleted.size(), 0);
        QCOMPARE(said.size(), 1);
        const QString text = said.first().at(0).toString();
        QVERIFY2(QRegularExpression("^" + message + "$").match(text).hasMatch(), qPrintable(text));
        QCOMPARE(said.first().at(1).toString(), QStringLiteral("error"));
    }
    const QJsonArray asked = m_emulator.requestsTo(DeletePath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(bodyOf(asked, 0),
             (QJsonObject{{"imei", Imei}, {"deleteAll", false}, {"ids", QJsonArray{"3209"}}}));
    // The local record stays as it was.
    QCOMPARE(store.getLocalMedia(Imei), local ? QVariantList{item} : QVariantList());
}

void TestMediaPreviewController::leavingDuringARequestShowsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the HD request") << RequestHdPath;
    QTest::newRow("a deletion") << DeletePath;
}

void TestMediaPreviewController::leavingDuringARequestShowsNothing()
{
    QFETCH(QString, path);
    MediaPreviewController preview;
    preview.setImei(Imei);
    preview.setRecords(records({209}));
    QVERIFY(m_emulator.hold(path));
    QVERIFY(path == DeletePath ? preview.deleteItem(0) : preview.requestHd(0));
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    QSignalSpy said(&preview, &PageController::message);
    QSignalSpy deleted(&preview, &MediaPreviewController::deleted);
    preview.leave();
    QCOMPARE(m_emulator.release(path), 1);
    QCOMPARE(m_emulator.heldCount(path), 0);
    QCoreApplication::processEvents();
    QCOMPARE(said.size(), 0);
    QCOMPARE(deleted.size(), 0);
    // Nothing more goes out.
    QVERIFY(!preview.requestHd(0));
    QVERIFY(!preview.deleteItem(0));
}

QTEST_GUILESS_MAIN(TestMediaPreviewController)
#include "tst_mediapreviewcontroller.moc"
