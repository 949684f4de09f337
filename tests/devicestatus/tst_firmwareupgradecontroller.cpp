// The firmware upgrade page's work without a window, against the cloud emulator over HTTPS:
// the version read from the status record and the words of a read that takes none, the
// download request with the version as shown (or none), each outcome with its colour in
// either language, no second request while one runs, and answers that come after the page
// was left.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "devicestatus/FirmwareUpgradeController.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Ridge = QStringLiteral("861234056000101");    // fwVer and firmwareVersion
const QString Bamboo = QStringLiteral("861234056000102");   // fwVer only
const QString Workshop = QStringLiteral("861234056000106"); // neither
const QString Newest = QStringLiteral("861234056000107");   // already runs the newest
const QString StatusPath = QStringLiteral("/apiAppCamera/statusCamera");
const QString UpgradePath = QStringLiteral("/apiAppMedia/fwDownload");
const QString SentText =
    QStringLiteral("升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级");

// The calls of the controller's cloud client that are under way.
qsizetype callsUnderWay(const QObject &controller)
{
    qsizetype count = 0;
    for (const ApiCall *call : controller.findChildren<ApiCall *>()) {
        if (!call->isDone())
            ++count;
    }
    return count;
}

} // namespace

class TestFirmwareUpgradeController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readsTheVersion_data();
    void readsTheVersion();
    void nothingIsSentWhileTheReadRuns();
    void outcomes_data();
    void outcomes();
    void aSecondRequestClearsTheOutcomeAndSendsTheSame();
    void answerAfterLeavingChangesNothing_data();
    void answerAfterLeavingChangesNothing();

private:
    bool waitUntilIdle(FirmwareUpgradeController &controller);
    QList<QJsonObject> upgradeBodies();

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestFirmwareUpgradeController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("firmware-controller-test"), &error),
             qPrintable(error));
}

void TestFirmwareUpgradeController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(m_emulator.signIn(Demo, QStringLiteral("Demo1234"))));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestFirmwareUpgradeController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

bool TestFirmwareUpgradeController::waitUntilIdle(FirmwareUpgradeController &controller)
{
    return QTest::qWaitFor([&] { return !controller.isBusy(); }, 15000);
}

QList<QJsonObject> TestFirmwareUpgradeController::upgradeBodies()
{
    QList<QJsonObject> bodies;
    for (const QJsonValue &request : m_emulator.requestsTo(UpgradePath))
        bodies << QJsonDocument::fromJson(request["body"].toString().toUtf8()).object();
    return bodies;
}

void TestFirmwareUpgradeController::readsTheVersion_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    // The version line after the read, and what the request then names.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("sent");
    // The words of a read that took no version (their start when the error follows).
    QTest::addColumn<QString>("outcome");

    QTest::newRow("firmwareVersion before fwVer") << Ridge << QJsonObject{} << "V2.3.5_20261105"
                                                  << "V2.3.5_20261105"
                                                  << "";
    QTest::newRow("fwVer") << Bamboo << QJsonObject{} << "ZC4G_V2.3.6_20261105"
                           << "ZC4G_V2.3.6_20261105"
                           << "";
    QTest::newRow("neither: Unknown, and sent as such") << Workshop << QJsonObject{} << "Unknown"
                                                        << "Unknown"
                                                        << "";
    QTest::newRow("refused") << Ridge
                             << QJsonObject{{"refusal",
                                             QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}
                             << "Loading..."
                             << ""
                             << "Camera asleep";
    QTest::newRow("refused without a reason")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "Loading..."
        << ""
        << "Failed to get status";
    QTest::newRow("code 200 and data null")
        << Ridge << QJsonObject{{"body", R"({"code":200,"msg":"Not reported yet","data":null})"}}
        << "Loading..."
        << ""
        << "Not reported yet";
    QTest::newRow("data that is not an object")
        << Ridge << QJsonObject{{"body", R"({"code":200,"data":"V9"})"}} << "Loading..."
        << ""
        << "Failed to get version: The status record is not a JSON object";
    QTest::newRow("unreachable") << Ridge << QJsonObject{{"status", 503}} << "Loading..."
                                 << ""
                                 << "Failed to get version: ";
}

void TestFirmwareUpgradeController::readsTheVersion()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, line);
    QFETCH(QString, sent);
    QFETCH(QString, outcome);

    if (!fault.isEmpty()) {
        fault.insert("path", StatusPath);
        QVERIFY(m_emulator.setFault(fault));
    }
    FirmwareUpgradeController controller;
    controller.setImei(imei);
    QCOMPARE(controller.versionLine(), QStringLiteral("Loading..."));
    controller.load();
    QVERIFY(controller.isBusy());
    QVERIFY(waitUntilIdle(controller));
    QCOMPARE(controller.versionLine(), line);
    if (outcome.endsWith(QLatin1String(": ")))
        QVERIFY2(controller.outcome().startsWith(outcome) &&
                     controller.outcome().size() > outcome.size(),
                 qPrintable(controller.outcome()));
    else
        QCOMPARE(controller.outcome(), outcome);
    if (!outcome.isEmpty())
        QVERIFY(!controller.outcomeIsSuccess());
    QCOMPARE(QJsonDocument::fromJson(
                 m_emulator.requestsTo(StatusPath).first()["body"].toString().toUtf8())
                 .object(),
             (QJsonObject{{"imei", imei}}));

    // The request names the version as shown, or none.
    m_emulator.clearFaults();
    controller.startUpgrade();
    QVERIFY(controller.isBusy());
    QVERIFY(waitUntilIdle(controller));
    QCOMPARE(upgradeBodies(), (QList<QJsonObject>{{{"imei", imei}, {"fwVerName", sent}}}));
}

void TestFirmwareUpgradeController::nothingIsSentWhileTheReadRuns()
{
    QVERIFY(m_emulator.hold(StatusPath));
    FirmwareUpgradeController controller;
    controller.setImei(Ridge);
    controller.load();
    QTRY_COMPARE(m_emulator.heldCount(StatusPath), 1);
    controller.startUpgrade();
    QVERIFY(controller.isBusy());
    QCOMPARE(callsUnderWay(controller), 1);
    QCOMPARE(m_emulator.release(StatusPath), 1);
    QVERIFY(waitUntilIdle(controller));
    QCOMPARE(callsUnderWay(controller), 0);
    QCOMPARE(controller.outcome(), QString());
}

void TestFirmwareUpgradeController::outcomes_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("outcome"); // its start when it ends with ": "; "" for any text
    QTest::addColumn<bool>("success");

    QTest::newRow("sent: the Chinese lines, in English too")
        << Ridge << QJsonObject{} << "en_US" << SentText << true;
    QTest::newRow("sent, in Chinese") << Ridge << QJsonObject{} << "zh_CN" << SentText << true;
    QTest::newRow("refused by the cloud with its reason") << Newest << QJsonObject{} << "en_US"
                                                          << "" << false;
    QTest::newRow("refused without a reason")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "en_US"
        << "Upgrade Failed" << false;
    QTest::newRow("refused without a reason, in Chinese")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "zh_CN"
        << "升级失败" << false;
    QTest::newRow("a refusal whose reason holds 成功")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "已成功排队"}}}}
        << "en_US"
        << "已成功排队" << true;
    QTest::newRow("a refusal whose reason holds 已发送")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 409}, {"msg", "请求已发送过"}}}}
        << "en_US"
        << "请求已发送过" << true;
    QTest::newRow("no connection") << Ridge << QJsonObject{{"drop", true}} << "en_US"
                                   << "Network error: " << false;
    QTest::newRow("HTTP 500, in Chinese") << Ridge << QJsonObject{{"status", 500}} << "zh_CN"
                                          << "网络错误: " << false;
    QTest::newRow("not JSON") << Ridge
                              << QJsonObject{{"body", "<html/>"}, {"contentType", "text/html"}}
                              << "en_US"
                              << "Network error: " << false;
}

void TestFirmwareUpgradeController::outcomes()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, language);
    QFETCH(QString, outcome);
    QFETCH(bool, success);

    AppLocalizations::instance()->setLocaleName(language);
    FirmwareUpgradeController controller;
    controller.setImei(imei);
    controller.load();
    QVERIFY(waitUntilIdle(controller));
    QCOMPARE(controller.outcome(), QString());
    if (!fault.isEmpty()) {
        fault.insert("path", UpgradePath);
        QVERIFY(m_emulator.setFault(fault));
    }
    QSignalSpy messages(&controller, &PageController::message);
    controller.startUpgrade();
    QVERIFY(waitUntilIdle(controller));
    const QString shown = controller.outcome();
    if (outcome.isEmpty())
        QVERIFY(!shown.isEmpty());
    else if (outcome.endsWith(QLatin1String(": ")))
        QVERIFY2(shown.startsWith(outcome) && shown.size() > outcome.size(), qPrintable(shown));
    else
        QCOMPARE(shown, outcome);
    QCOMPARE(controller.outcomeIsSuccess(), success);
    // The page shows it in its box, not as a snack message.
    QCOMPARE(messages.size(), 0);
    // The client may send a request again on a connection that closed under it.
    QVERIFY(!upgradeBodies().isEmpty());
    QCOMPARE(upgradeBodies().constLast().value("imei").toString(), imei);
}

void TestFirmwareUpgradeController::aSecondRequestClearsTheOutcomeAndSendsTheSame()
{
    FirmwareUpgradeController controller;
    controller.setImei(Bamboo);
    controller.load();
    QVERIFY(waitUntilIdle(controller));
    controller.startUpgrade();
    QVERIFY(waitUntilIdle(controller));
    QCOMPARE(controller.outcome(), SentText);

    QVERIFY(m_emulator.hold(UpgradePath));
    controller.startUpgrade();
    QVERIFY(controller.isBusy());
    QCOMPARE(controller.outcome(), QString());
    QVERIFY(!controller.outcomeIsSuccess());
    QTRY_COMPARE(m_emulator.heldCount(UpgradePath), 1);
    // Pressed again meanwhile: nothing more is sent.
    controller.startUpgrade();
    QCOMPARE(callsUnderWay(controller), 1);
    QCOMPARE(m_emulator.release(UpgradePath), 1);
    QVERIFY(waitUntilIdle(controller));
    // The emulator's camera is busy with the first one by now.
    QCOMPARE(controller.outcome(), QStringLiteral("The camera is already installing new firmware"));
    QVERIFY(!controller.outcomeIsSuccess());
    const QList<QJsonObject> bodies = upgradeBodies();
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies.at(1), bodies.at(0));
    QCOMPARE(bodies.at(1).value("fwVerName").toString(), QStringLiteral("ZC4G_V2.3.6_20261105"));
}

void TestFirmwareUpgradeController::answerAfterLeavingChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the version read") << StatusPath;
    QTest::newRow("the download request") << UpgradePath;
}

void TestFirmwareUpgradeController::answerAfterLeavingChangesNothing()
{
    QFETCH(QString, path);
    FirmwareUpgradeController controller;
    controller.setImei(Ridge);
    if (path == UpgradePath) {
        controller.load();
        QVERIFY(waitUntilIdle(controller));
    }
    QVERIFY(m_emulator.hold(path));
    QSignalSpy versions(&controller, &FirmwareUpgradeController::versionChanged);
    QSignalSpy outcomes(&controller, &FirmwareUpgradeController::outcomeChanged);
    QSignalSpy busy(&controller, &PageController::busyChanged);
    if (path == UpgradePath)
        controller.startUpgrade();
    else
        controller.load();
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    const QString line = controller.versionLine();
    controller.leave();
    QCOMPARE(m_emulator.release(path), 1);
    // The control request's own round trip lets the client take what came.
    QCOMPARE(m_emulator.heldCount(path), 0);
    QCOMPARE(versions.size(), 0);
    QCOMPARE(outcomes.size(), 0);
    QCOMPARE(busy.size(), 1);
    QCOMPARE(controller.versionLine(), line);
    QCOMPARE(controller.outcome(), QString());

    // A page that was left sends nothing more.
    controller.startUpgrade();
    controller.load();
    QCOMPARE(busy.size(), 1);
    QCOMPARE(m_emulator.requestsTo(UpgradePath).size(), path == UpgradePath ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestFirmwareUpgradeController)
#include "tst_firmwareupgradecontroller.moc"
