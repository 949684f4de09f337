// The firmware upgrade page in the real window, against the cloud emulator: the version read
// when it opens, the button's states, the request with the version as shown, the message box
// in green or orange, and leaving while the cloud has not answered. What each kind of reply
// leads to is the controller's (tst_firmwareupgradecontroller).
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "ConfigScreenTestCase.h"
#include "devicestatus/FirmwareUpgradeController.h"
#include "l10n/AppLocalizations.h"
#include "theme/AppColorScheme.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101");  // fwVer and firmwareVersion
const QString Newest = QStringLiteral("861234056000107"); // already runs the newest
const QString StatusPath = QStringLiteral("/apiAppCamera/statusCamera");
const QString UpgradePath = QStringLiteral("/apiAppMedia/fwDownload");
const QString SentText =
    QStringLiteral("升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级");

} // namespace

class TestOtaUpgradeScreen : public ConfigScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void readsTheVersion();
    void buttonWaitsForTheRead();
    void outcomes_data();
    void outcomes();
    void failedReadSendsNoVersion();
    void leavingWhileAnsweredShowsNothing_data();
    void leavingWhileAnsweredShowsNothing();
    void screenshots();

private:
    QQuickItem *openUpgrade(const QString &imei);
    QString boxColour() const;
};

QQuickItem *TestOtaUpgradeScreen::openUpgrade(const QString &imei)
{
    return openPage(QStringLiteral("OTAUpgradeScreen"),
                    {{"imei", imei}, {"cameraName", QStringLiteral("Trail Cam")}});
}

// The message box's fill by the role it is painted with.
QString TestOtaUpgradeScreen::boxColour() const
{
    const QColor fill = item("messageBox")->property("color").value<QColor>();
    for (const char *role : {"successFill", "warningFill"}) {
        if (AppColorScheme::light().role(QString::fromLatin1(role)) == fill)
            return QString::fromLatin1(role);
    }
    return fill.name();
}

void TestOtaUpgradeScreen::readsTheVersion()
{
    const QString imei = Ridge;
    const QString version = QStringLiteral("V2.3.5_20261105");
    QVERIFY(openUpgrade(imei));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("OTA Upgrade"));
    QCOMPARE(textOf(item("nameLine")), QStringLiteral("Device Name: Trail Cam"));
    QCOMPARE(textOf(item("imeiLine")), QStringLiteral("IMEI: ") + imei);
    QTRY_COMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: ") + version);
    QVERIFY(!item("messageBox"));
    QVERIFY(item("upgradeButton")->isEnabled());
    QVERIFY(item("notesCard"));
}

void TestOtaUpgradeScreen::buttonWaitsForTheRead()
{
    QVERIFY(m_driver.emulator().hold(StatusPath));
    QVERIFY(openUpgrade(Ridge));
    QTRY_COMPARE(m_driver.emulator().heldCount(StatusPath), 1);
    QCOMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: Loading..."));
    QVERIFY(!item("upgradeButton")->isEnabled());
    QVERIFY(item("upgradeProgress"));
    // A click meanwhile sends nothing.
    QVERIFY(m_driver.clickAt(item("upgradeButton")->mapToScene({20, 20})));
    QCOMPARE(m_driver.emulator().release(StatusPath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(item("upgradeButton")->isEnabled(), 10000);
    QCOMPARE(m_driver.emulator().requestsTo(UpgradePath).size(), 0);
    QVERIFY(!item("upgradeProgress"));
    QCOMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: V2.3.5_20261105"));
}

void TestOtaUpgradeScreen::outcomes_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message"); // its start
    QTest::addColumn<QString>("box");

    QTest::newRow("sent: the Chinese lines in green, in English too")
        << Ridge << QJsonObject{} << "en_US" << SentText << "successFill";
    QTest::newRow("refused without a reason")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "en_US"
        << "Upgrade Failed"
        << "warningFill";
    QTest::newRow("no connection, in Chinese") << Ridge << QJsonObject{{"status", 500}} << "zh_CN"
                                               << "网络错误: "
                                               << "warningFill";
}

void TestOtaUpgradeScreen::outcomes()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, language);
    QFETCH(QString, message);
    QFETCH(QString, box);

    AppLocalizations::instance()->setLocaleName(language);
    QVERIFY(openUpgrade(imei));
    QTRY_VERIFY(item("upgradeButton")->isEnabled());
    const QString shown = textOf(item("versionLine")).section(QStringLiteral(": "), 1);
    if (!fault.isEmpty()) {
        fault.insert("path", UpgradePath);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    QVERIFY(press(item("upgradeButton")));
    QTRY_VERIFY_WITH_TIMEOUT(item("messageBox"), 15000);
    const QString text = textOf(item("messageText"));
    QVERIFY2(message.isEmpty() ? !text.isEmpty() : text.startsWith(message), qPrintable(text));
    QCOMPARE(boxColour(), box);
    QVERIFY(item("upgradeButton")->isEnabled());
    // The version as the page shows it.
    const QList<QJsonObject> bodies = bodiesTo(UpgradePath);
    QVERIFY(!bodies.isEmpty());
    QCOMPARE(bodies.constLast(), (QJsonObject{{"imei", imei}, {"fwVerName", shown}}));

    // The message stays until the next request clears it; a second press sends the same.
    QVERIFY(m_driver.emulator().hold(UpgradePath));
    const qsizetype sent = bodies.size();
    QVERIFY(press(item("upgradeButton")));
    QVERIFY(!item("messageBox"));
    QVERIFY(!item("upgradeButton")->isEnabled());
    QVERIFY(item("upgradeProgress"));
    QTRY_COMPARE(m_driver.emulator().heldCount(UpgradePath), 1);
    QCOMPARE(m_driver.emulator().release(UpgradePath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(item("messageBox"), 10000);
    QCOMPARE(bodiesTo(UpgradePath).size(), sent + 1);
    QCOMPARE(bodiesTo(UpgradePath).constLast().value("fwVerName").toString(), shown);
}

void TestOtaUpgradeScreen::failedReadSendsNoVersion()
{
    QVERIFY(m_driver.emulator().setFault(
        {{"path", StatusPath}, {"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}));
    QVERIFY(openUpgrade(Ridge));
    QTRY_VERIFY_WITH_TIMEOUT(item("messageBox"), 15000);
    QCOMPARE(textOf(item("messageText")), QStringLiteral("Camera asleep"));
    QCOMPARE(boxColour(), QStringLiteral("warningFill"));
    QCOMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: Loading..."));
    QVERIFY(item("upgradeButton")->isEnabled());
    QVERIFY(press(item("upgradeButton")));
    QTRY_COMPARE(bodiesTo(UpgradePath).size(), 1);
    QCOMPARE(bodiesTo(UpgradePath).constFirst().value("fwVerName"), QJsonValue(QString()));
}

void TestOtaUpgradeScreen::leavingWhileAnsweredShowsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the version read") << StatusPath;
    QTest::newRow("the download request") << UpgradePath;
}

// Back while the cloud has not answered yet: the answer, when it comes, changes nothing on the
// page (also while it slides away) and shows nothing.
void TestOtaUpgradeScreen::leavingWhileAnsweredShowsNothing()
{
    QFETCH(QString, path);
    QPointer<FirmwareUpgradeController> controller;
    std::unique_ptr<QSignalSpy> versions;
    std::unique_ptr<QSignalSpy> outcomes;
    const auto send = [&] {
        QQuickItem *page = path == StatusPath ? openUpgrade(Ridge) : m_driver.currentPage();
        controller = page ? page->findChild<FirmwareUpgradeController *>() : nullptr;
        if (!controller)
            return false;
        versions = std::make_unique<QSignalSpy>(controller.data(),
                                                &FirmwareUpgradeController::versionChanged);
        outcomes = std::make_unique<QSignalSpy>(controller.data(),
                                                &FirmwareUpgradeController::outcomeChanged);
        return path == StatusPath || press(item("upgradeButton"));
    };
    if (path == UpgradePath) {
        QVERIFY(openUpgrade(Ridge));
        QTRY_VERIFY(item("upgradeButton")->isEnabled());
    }
    QVERIFY(leaveDuringRequest(path, send, [&] {
        // The answer goes out as soon as the page has started to go.
        QQuickItem *page = m_driver.currentPage();
        return m_driver.click(m_driver.find("backButton")) &&
               QTest::qWaitFor([&] { return topPage() != page; });
    }));
    QCOMPARE(versions->size(), 0);
    QCOMPARE(outcomes->size(), 0);
    if (controller)
        QVERIFY(controller->isBusy());
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));
    QVERIFY(!m_driver.snackVisible());
}

void TestOtaUpgradeScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    const QVariantMap inputs{{"imei", Ridge}, {"cameraName", QStringLiteral("Trail Cam")}};
    QVERIFY(
        forEachLook([this] { return openUpgrade(Ridge) != nullptr; },
                    [&](const QString &look) {
                        // A fresh page for each size.
                        m_driver.emulator().clearFaults();
                        QVERIFY(m_driver.click(item("backButton")));
                        QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));
                        QVERIFY(m_driver.openPage(QStringLiteral("OTAUpgradeScreen"), inputs));
                        QTRY_VERIFY(item("upgradeButton")->isEnabled());
                        QVERIFY(m_driver.screenshot(QStringLiteral("ota") + look));
                        QVERIFY(press(item("upgradeButton")));
                        QTRY_VERIFY(item("messageBox"));
                        QVERIFY(m_driver.screenshot(QStringLiteral("ota-sent") + look));
                        QVERIFY(m_driver.emulator().setFault(
                            {{"path", UpgradePath},
                             {"refusal", QJsonObject{{"code", 500}, {"msg", "Camera offline"}}}}));
                        QVERIFY(press(item("upgradeButton")));
                        QTRY_COMPARE(textOf(item("messageText")), QStringLiteral("Camera offline"));
                        QVERIFY(m_driver.screenshot(QStringLiteral("ota-refused") + look));
                    }));
}

QTEST_MAIN(TestOtaUpgradeScreen)
#include "tst_otaupgradescreen.moc"
