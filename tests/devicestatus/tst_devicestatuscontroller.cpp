// The device status page's work without a window, against the cloud emulator over HTTPS: the
// record a load takes and the cards made of it, every kind of reply that takes none and the
// words it leaves, a later load that keeps the earlier record, the cards in the language of
// the moment, the copy confirmation, and a load answered after the page was left.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "devicestatus/DeviceStatusController.h"
#include "l10n/AppLocalizations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Ridge = QStringLiteral("861234056000101");
const QString StatusPath = QStringLiteral("/apiAppCamera/statusCamera");

// The row named `rowId` of the view, or an empty one.
StatusRowView rowOf(const StatusView &view, const QString &rowId)
{
    for (const StatusCardView &card : view.cards()) {
        for (const StatusRowView &row : card.rows()) {
            if (row.rowId() == rowId)
                return row;
        }
    }
    return {};
}

} // namespace

class TestDeviceStatusController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadTakesTheRecord();
    void loadsThatTakeNoRecord_data();
    void loadsThatTakeNoRecord();
    void aLaterLoadKeepsTheRecordUntilItTakesOne();
    void cardsFollowTheLanguage();
    void copyIsConfirmed_data();
    void copyIsConfirmed();
    void answerAfterLeavingChangesNothing_data();
    void answerAfterLeavingChangesNothing();

private:
    // Loads and waits for the answer; false when none came.
    bool loadAndWait(DeviceStatusController &controller);

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestDeviceStatusController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("devicestatus-controller-test"), &error),
             qPrintable(error));
}

void TestDeviceStatusController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(m_emulator.signIn(Demo, QStringLiteral("Demo1234"))));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestDeviceStatusController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

bool TestDeviceStatusController::loadAndWait(DeviceStatusController &controller)
{
    controller.load();
    return controller.isBusy() && QTest::qWaitFor([&] { return !controller.isBusy(); }, 15000);
}

void TestDeviceStatusController::loadTakesTheRecord()
{
    // The record has no `imei`: the page's own is shown.
    QVERIFY(m_emulator.updateDevice(Ridge, {{"status", QJsonObject{{"imei", QJsonValue::Null}}}}));
    DeviceStatusController controller;
    controller.setImei(Ridge);
    QVERIFY(!controller.status().isValid());
    QVERIFY(controller.status().cards().isEmpty());
    QSignalSpy taken(&controller, &DeviceStatusController::statusChanged);
    QSignalSpy messages(&controller, &PageController::message);
    QVERIFY(loadAndWait(controller));

    QCOMPARE(taken.size(), 1);
    QCOMPARE(controller.failureText(), QString());
    const StatusView view = controller.status();
    QVERIFY(view.isValid());
    QStringList cards;
    for (const StatusCardView &card : view.cards())
        cards << card.titleKey() + QLatin1Char(':') + QString::number(card.rows().size());
    QCOMPARE(cards.join(u','),
             QStringLiteral("networkStatus:2,powerStatus:2,deviceInfo:2,versionInfo:7"));
    QCOMPARE(view.cards().first().title(), QStringLiteral("Network Status"));
    const StatusRowView signal = rowOf(view, QStringLiteral("signalStrength"));
    QCOMPARE(signal.label(), QStringLiteral("Signal Strength"));
    QCOMPARE(signal.value(), QStringLiteral("86%"));
    QVERIFY(signal.hasBar());
    QCOMPARE(signal.fill(), 0.86);
    QCOMPARE(signal.level(), QStringLiteral("good"));
    const StatusRowView imei = rowOf(view, QStringLiteral("imei"));
    QCOMPARE(imei.value(), Ridge);
    QVERIFY(imei.isCopyable());
    QVERIFY(!imei.opensPage());
    QVERIFY(rowOf(view, QStringLiteral("firmwareVersion")).opensPage());
    QVERIFY(!rowOf(view, QStringLiteral("temperature")).hasBar());
    QCOMPARE(messages.size(), 0);

    // The request named the camera.
    const QJsonArray requests = m_emulator.requestsTo(StatusPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(requests.first()["body"].toString().toUtf8()).object(),
             (QJsonObject{{"imei", Ridge}}));
}

void TestDeviceStatusController::loadsThatTakeNoRecord_data()
{
    QTest::addColumn<QJsonObject>("fault");
    // The words left, or their start when they end with the request's own error.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("whole");

    QTest::newRow("refused with a reason")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}
        << "Camera asleep" << true;
    QTest::newRow("refused without a reason")
        << QJsonObject{{"refusal", QJsonObject{{"code", 401}}}} << "Failed to get status" << true;
    QTest::newRow("code 200 and data null")
        << QJsonObject{{"body", R"({"code":200,"msg":"Not reported yet","data":null})"}}
        << "Not reported yet" << true;
    QTest::newRow("code 200 without data")
        << QJsonObject{{"body", R"({"code":200})"}} << "Failed to get status" << true;
    QTest::newRow("code \"200\" as a text")
        << QJsonObject{{"body", R"({"code":"200","msg":"odd","data":{"signalPercent":5}})"}}
        << "odd" << true;
    QTest::newRow("data that is not an object")
        << QJsonObject{{"body", R"({"code":200,"msg":"ok","data":[1,2]})"}}
        << "Network error: The status record is not a JSON object" << true;
    QTest::newRow("HTTP 502") << QJsonObject{{"status", 502}} << "Network error: " << false;
    QTest::newRow("not JSON") << QJsonObject{{"body", "down"}, {"contentType", "text/plain"}}
                              << "Network error: " << false;
    QTest::newRow("the connection dropped")
        << QJsonObject{{"drop", true}} << "Network error: " << false;
}

void TestDeviceStatusController::loadsThatTakeNoRecord()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, failure);
    QFETCH(bool, whole);

    fault.insert("path", StatusPath);
    QVERIFY(m_emulator.setFault(fault));
    DeviceStatusController controller;
    controller.setImei(Ridge);
    QSignalSpy taken(&controller, &DeviceStatusController::statusChanged);
    QSignalSpy messages(&controller, &PageController::message);
    QVERIFY(loadAndWait(controller));
    if (whole) {
        QCOMPARE(controller.failureText(), failure);
    } else {
        QVERIFY2(controller.failureText().startsWith(failure) &&
                     controller.failureText().size() > failure.size(),
                 qPrintable(controller.failureText()));
    }
    QCOMPARE(taken.size(), 0);
    QVERIFY(!controller.status().isValid());
    // The page shows the words in its body, not as a snack message.
    QCOMPARE(messages.size(), 0);
}

void TestDeviceStatusController::aLaterLoadKeepsTheRecordUntilItTakesOne()
{
    DeviceStatusController controller;
    controller.setImei(Ridge);
    QVERIFY(loadAndWait(controller));
    QVERIFY(controller.status().isValid());

    // A refused reload: the words are cleared while it runs, and the earlier record stays.
    QVERIFY(m_emulator.setFault(
        {{"path", StatusPath}, {"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}));
    QVERIFY(loadAndWait(controller));
    QCOMPARE(controller.failureText(), QStringLiteral("Camera asleep"));
    QCOMPARE(rowOf(controller.status(), QStringLiteral("signalStrength")).value(),
             QStringLiteral("86%"));

    // Retry, with the camera reporting meanwhile: the words go while it runs, the new record
    // comes with the answer.
    m_emulator.clearFaults();
    QVERIFY(m_emulator.updateDevice(Ridge, {{"status", QJsonObject{{"signalPercent", 12}}}}));
    QVERIFY(m_emulator.hold(StatusPath));
    controller.load();
    QVERIFY(controller.isBusy());
    QCOMPARE(controller.failureText(), QString());
    QTRY_COMPARE(m_emulator.heldCount(StatusPath), 1);
    QCOMPARE(rowOf(controller.status(), QStringLiteral("signalStrength")).value(),
             QStringLiteral("86%"));
    QCOMPARE(m_emulator.release(StatusPath), 1);
    QTRY_VERIFY(!controller.isBusy());
    const StatusRowView signal = rowOf(controller.status(), QStringLiteral("signalStrength"));
    QCOMPARE(signal.value(), QStringLiteral("12%"));
    QCOMPARE(signal.level(), QStringLiteral("critical"));
    QCOMPARE(controller.failureText(), QString());
}

void TestDeviceStatusController::cardsFollowTheLanguage()
{
    DeviceStatusController controller;
    controller.setImei(Ridge);
    QVERIFY(loadAndWait(controller));
    QSignalSpy changed(&controller, &DeviceStatusController::statusChanged);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(changed.size(), 1);
    const StatusView view = controller.status();
    QCOMPARE(view.cards().first().title(), QStringLiteral("网络状态"));
    QCOMPARE(rowOf(view, QStringLiteral("signalStrength")).label(), QStringLiteral("信号强度"));
    QCOMPARE(rowOf(view, QStringLiteral("simStatus")).value(), QStringLiteral("正常"));
    // The fixed labels stay.
    QCOMPARE(rowOf(view, QStringLiteral("imei")).label(), QStringLiteral("IMEI"));
}

void TestDeviceStatusController::copyIsConfirmed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("IMEI") << "en_US"
                          << "IMEI"
                          << "IMEI copied: " + Ridge;
    QTest::newRow("Device ID") << "en_US"
                               << "Device ID"
                               << "Device ID copied: " + Ridge;
    QTest::newRow("Chinese") << "zh_CN"
                             << "设备ID"
                             << "设备ID已复制: " + Ridge;
}

void TestDeviceStatusController::copyIsConfirmed()
{
    QFETCH(QString, language);
    QFETCH(QString, label);
    QFETCH(QString, expected);

    AppLocalizations::instance()->setLocaleName(language);
    DeviceStatusController controller;
    QSignalSpy messages(&controller, &PageController::message);
    controller.confirmCopy(label, Ridge);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), expected);
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("success"));
    QCOMPARE(messages.first().at(2).toInt(), 2000);
}

void TestDeviceStatusController::answerAfterLeavingChangesNothing_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("a record") << QJsonObject{};
    QTest::newRow("a refusal") << QJsonObject{
        {"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}};
}

void TestDeviceStatusController::answerAfterLeavingChangesNothing()
{
    QFETCH(QJsonObject, fault);
    // Held, then answered as the row says.
    fault.insert("path", StatusPath);
    fault.insert("hold", true);
    QVERIFY(m_emulator.setFault(fault));
    DeviceStatusController controller;
    controller.setImei(Ridge);
    QSignalSpy taken(&controller, &DeviceStatusController::statusChanged);
    QSignalSpy failures(&controller, &DeviceStatusController::failureTextChanged);
    QSignalSpy busy(&controller, &PageController::busyChanged);
    QSignalSpy messages(&controller, &PageController::message);
    controller.load();
    QTRY_COMPARE(m_emulator.heldCount(StatusPath), 1);
    controller.leave();
    QCOMPARE(m_emulator.release(StatusPath), 1);
    // The control request's own round trip lets the client take what came.
    QCOMPARE(m_emulator.heldCount(StatusPath), 0);
    QCOMPARE(taken.size(), 0);
    QCOMPARE(failures.size(), 0);
    QCOMPARE(busy.size(), 1);
    QCOMPARE(messages.size(), 0);
    QVERIFY(!controller.status().isValid());
    QCOMPARE(controller.failureText(), QString());

    // A page that was left loads nothing more.
    controller.load();
    QCOMPARE(busy.size(), 1);
    QCOMPARE(m_emulator.requestsTo(StatusPath).size(), 1);
}

QTEST_GUILESS_MAIN(TestDeviceStatusController)
#include "tst_devicestatuscontroller.moc"
