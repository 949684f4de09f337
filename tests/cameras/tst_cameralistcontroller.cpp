// The camera list page's reorder step without a window, against the emulator: a drop
// changes the shared list at once, sends the whole order as the cloud reads it and then
// reloads; a failed save says so and reloads nothing; an answer after the page was left
// does neither.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/CameraListController.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraTask.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString SortPath = QStringLiteral("/apiAppCamera/updateSortOrderCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");

QStringList imeis(const QVariantList &cameras)
{
    QStringList list;
    for (const QVariant &camera : cameras)
        list.append(CameraRecord::bindImei(camera.toMap()));
    return list;
}

qsizetype positionOf(const QJsonArray &log, const QString &path)
{
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i).toObject().value("path").toString() == path)
            return i;
    }
    return -1;
}
} // namespace

class TestCameraListController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dropSendsTheOrderThenReloads_data();
    void dropSendsTheOrderThenReloads();
    void dropOutsideTheListSendsNothing();
    void failedSaveSaysSo_data();
    void failedSaveSaysSo();
    void answerAfterLeavingDoesNothing();

private:
    bool load(CameraProvider &provider, int count);

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestCameraListController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("camera-list-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestCameraListController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
}

void TestCameraListController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

bool TestCameraListController::load(CameraProvider &provider, int count)
{
    QSignalSpy done(provider.fetchCameras(), &CameraTask::finished);
    const bool loaded = done.wait(20000) && provider.cameras().size() == count;
    m_emulator.clearRequests();
    return loaded;
}

void TestCameraListController::dropSendsTheOrderThenReloads_data()
{
    QTest::addColumn<QString>("rows"); // the list the cloud gives, as JSON
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("body");

    const QString three =
        R"({"bindImei":"A1","cameraName":"Alpha"},{"bindImei":"B2"},{"cameraName":"No IMEI"})";
    // The first of three to the end: entries numbered 1, 2, 3, the former first last.
    QTest::newRow("first to the end")
        << three << 0 << 3
        << QByteArray(R"([{"imei":"B2","sortIndex":1},{"imei":null,"sortIndex":2},)"
                      R"({"imei":"A1","sortIndex":3}])");
    QTest::newRow("last to the top")
        << three << 2 << 0
        << QByteArray(R"([{"imei":null,"sortIndex":1},{"imei":"A1","sortIndex":2},)"
                      R"({"imei":"B2","sortIndex":3}])");
    // A number where the IMEI is, as the cloud may write one: its plain digits.
    QTest::newRow("a numeric IMEI")
        << R"({"bindImei":861234056000999},{"bindImei":"B2"})" << 1 << 0
        << QByteArray(R"([{"imei":"B2","sortIndex":1},{"imei":"861234056000999","sortIndex":2}])");
}

void TestCameraListController::dropSendsTheOrderThenReloads()
{
    QFETCH(QString, rows);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, body);
    const QString list = QStringLiteral(R"({"code":200,"msg":"ok","rows":[%1]})").arg(rows);
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"body", list}}));
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, int(rows.count(QLatin1Char('{')))));
    QVERIFY(m_emulator.hold(SortPath));

    CameraListController controller;
    controller.setCameras(&provider);
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy notified(&provider, &CameraProvider::camerasChanged);
    const QStringList before = imeis(provider.cameras());
    controller.moveCamera(from, to);
    // The shared list changed at once, without a notification, before the cloud answered.
    QStringList expected = before;
    expected.move(from, from < to ? to - 1 : to);
    QCOMPARE(imeis(provider.cameras()), expected);
    QCOMPARE(notified.size(), 0);
    QTRY_COMPARE(m_emulator.heldCount(SortPath), 1);
    QCOMPARE(m_emulator.requestsTo(SortPath).at(0).toObject().value("body").toString().toUtf8(),
             body);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);

    QCOMPARE(m_emulator.release(SortPath), 1);
    QTRY_COMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    const QJsonArray log = m_emulator.requests();
    QVERIFY(positionOf(log, ListPath) > positionOf(log, SortPath));
    QCOMPARE(messages.size(), 0);
}

void TestCameraListController::dropOutsideTheListSendsNothing()
{
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, 13));
    CameraListController controller;
    controller.setCameras(&provider);
    const QStringList before = imeis(provider.cameras());
    controller.moveCamera(0, 14);
    controller.moveCamera(-1, 2);
    QCOMPARE(imeis(provider.cameras()), before);
    // The control request's round trip: anything sent would be in the log by now.
    QCOMPARE(m_emulator.requestsTo(SortPath).size(), 0);
}

void TestCameraListController::failedSaveSaysSo_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message"); // a prefix when it ends in "*"
    QTest::addColumn<bool>("reloads");

    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}}
                              << "排序保存失败: The cloud service answered with HTTP status 500"
                              << false;
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>busy</html>"},
                                             {"contentType", "text/html"}}
                              << "排序保存失败: The cloud service sent a reply that is not JSON"
                              << false;
    QTest::newRow("dropped") << QJsonObject{{"drop", true}}
                             << "排序保存失败: Cannot reach the cloud service: *" << false;
    // What the cloud answers is not looked at: a refusal reloads like a success.
    QTest::newRow("refusal is not looked at")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "No"}}}} << "" << true;
}

void TestCameraListController::failedSaveSaysSo()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(bool, reloads);
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, 13));
    fault.insert("path", SortPath);
    QVERIFY(m_emulator.setFault(fault));
    CameraListController controller;
    controller.setCameras(&provider);
    QSignalSpy messages(&controller, &PageController::message);
    controller.moveCamera(0, 2);
    const QStringList moved = imeis(provider.cameras());
    if (reloads) {
        QTRY_COMPARE(m_emulator.requestsTo(ListPath).size(), 1);
        QCOMPARE(messages.size(), 0);
        return;
    }
    QVERIFY(messages.wait(20000));
    const QString text = messages.at(0).at(0).toString();
    if (message.endsWith(QLatin1Char('*')))
        QVERIFY2(text.startsWith(message.chopped(1)) && text.size() >= message.size(),
                 qPrintable(text));
    else
        QCOMPARE(text, message);
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    QCOMPARE(imeis(provider.cameras()), moved);
}

void TestCameraListController::answerAfterLeavingDoesNothing()
{
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, 13));
    QVERIFY(m_emulator.hold(SortPath));
    CameraListController controller;
    controller.setCameras(&provider);
    QSignalSpy messages(&controller, &PageController::message);
    controller.moveCamera(0, 2);
    QTRY_COMPARE(m_emulator.heldCount(SortPath), 1);
    controller.leave();
    QCOMPARE(m_emulator.release(SortPath), 1);
    QCOMPARE(m_emulator.heldCount(SortPath), 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    QCOMPARE(messages.size(), 0);
    // A page that was left sends no more drops.
    controller.moveCamera(0, 2);
    QCOMPARE(m_emulator.requestsTo(SortPath).size(), 1);
}

QTEST_GUILESS_MAIN(TestCameraListController)
#include "tst_cameralistcontroller.moc"
