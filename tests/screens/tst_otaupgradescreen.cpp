// The firmware upgrade page in the real window, against the cloud emulator: the version read
// when it opens, the button's states, the request with the version as shown, and the message
// box in green or orange for each outcome.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "ConfigScreenTestCase.h"
#include "l10n/AppLocalizations.h"
#include "theme/AppColorScheme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

const QString Ridge = QStringLiteral("861234056000101");    // fwVer and firmwareVersion
const QString Bamboo = QStringLiteral("861234056000102");   // fwVer only
const QString Workshop = QStringLiteral("861234056000106"); // neither
const QString Newest = QStringLiteral("861234056000107");   // already runs the newest
const QString StatusPath = QStringLiteral("/apiAppCamera/statusCamera");
const QString UpgradePath = QStringLiteral("/apiAppMedia/fwDownload");
const QString SentText =
    QStringLiteral("升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级");

} // namespace

class TestOtaUpgradeScreen : public ConfigScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void readsTheVersion_data();
    void readsTheVersion();
    void buttonWaitsForTheRead();
    void outcomes_data();
    void outcomes();
    void failedReadSendsNoVersion_data();
    void failedReadSendsNoVersion();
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

void TestOtaUpgradeScreen::readsTheVersion_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("version");
    QTest::newRow("firmwareVersion before fwVer") << Ridge << "V2.3.5_20261105";
    QTest::newRow("fwVer") << Bamboo << "ZC4G_V2.3.6_20261105";
    QTest::newRow("neither") << Workshop << "Unknown";
}

void TestOtaUpgradeScreen::readsTheVersion()
{
    QFETCH(QString, imei);
    QFETCH(QString, version);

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
    QVERIFY(m_driver.emulator().setFault({{"path", StatusPath}, {"delayMs", 2000}}));
    QVERIFY(openUpgrade(Ridge));
    QCOMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: Loading..."));
    QVERIFY(!item("upgradeButton")->isEnabled());
    QVERIFY(item("upgradeProgress"));
    // A click meanwhile sends nothing.
    m_driver.clickAt(item("upgradeButton")->mapToScene({20, 20}));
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
    QTest::newRow("sent, in Chinese")
        << Ridge << QJsonObject{} << "zh_CN" << SentText << "successFill";
    QTest::newRow("refused by the cloud with its reason") << Newest << QJsonObject{} << "en_US"
                                                          << ""
                                                          << "warningFill";
    QTest::newRow("refused without a reason")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "en_US"
        << "Upgrade Failed"
        << "warningFill";
    QTest::newRow("a refusal whose reason holds 成功 is green")
        << Ridge << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "已成功排队"}}}}
        << "en_US"
        << "已成功排队"
        << "successFill";
    QTest::newRow("no connection") << Ridge << QJsonObject{{"drop", true}} << "en_US"
                                   << "Network error: "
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
    QVERIFY(m_driver.emulator().setFault({{"path", UpgradePath}, {"delayMs", 1500}}));
    const qsizetype sent = bodies.size();
    QVERIFY(press(item("upgradeButton")));
    QTRY_VERIFY(!item("messageBox"));
    QVERIFY(!item("upgradeButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(item("messageBox"), 10000);
    QCOMPARE(bodiesTo(UpgradePath).size(), sent + 1);
    QCOMPARE(bodiesTo(UpgradePath).constLast().value("fwVerName").toString(), shown);
}

void TestOtaUpgradeScreen::failedReadSendsNoVersion_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("status refused")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}
        << "Camera asleep";
    QTest::newRow("status refused without a reason")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "Failed to get status";
    QTest::newRow("status unreachable")
        << QJsonObject{{"status", 503}} << "Failed to get version: ";
}

void TestOtaUpgradeScreen::failedReadSendsNoVersion()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    fault.insert("path", StatusPath);
    QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(openUpgrade(Ridge));
    QTRY_VERIFY_WITH_TIMEOUT(item("messageBox"), 15000);
    QVERIFY2(textOf(item("messageText")).startsWith(message),
             qPrintable(textOf(item("messageText"))));
    QCOMPARE(boxColour(), QStringLiteral("warningFill"));
    QCOMPARE(textOf(item("versionLine")), QStringLiteral("Current Version: Loading..."));
    QVERIFY(item("upgradeButton")->isEnabled());
    QVERIFY(press(item("upgradeButton")));
    QTRY_COMPARE(bodiesTo(UpgradePath).size(), 1);
    QCOMPARE(bodiesTo(UpgradePath).constFirst().value("fwVerName"), QJsonValue(QString()));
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
                        QVERIFY(m_driver.pushPage(QStringLiteral("OTAUpgradeScreen"), inputs));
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
