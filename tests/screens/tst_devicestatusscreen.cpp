// The device status page in the real window, against the cloud emulator: the four cards and
// their rows with the fallbacks, the bars and their colours, loading by opening, refresh,
// pulling the list down and Retry, the failures, copying by double click, the way on to the
// firmware upgrade page, and leaving while the status is on its way. The words of each kind of
// reply are the controller's (tst_devicestatuscontroller).
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "ConfigScreenTestCase.h"
#include "devicestatus/DeviceStatusController.h"
#include "devicestatus/StatusRowView.h"
#include "l10n/AppLocalizations.h"
#include "theme/AppColorScheme.h"
#include "ui/SnackQueue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101");
const QString Bamboo = QStringLiteral("861234056000102");
const QString StatusPath = QStringLiteral("/apiAppCamera/statusCamera");

using Rows = QMap<QString, QString>;

} // namespace

class TestDeviceStatusScreen : public ConfigScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void rowsShowTheRecord_data();
    void rowsShowTheRecord();
    void chineseLabels();
    void bars_data();
    void bars();
    void failuresOfferRetry_data();
    void failuresOfferRetry();
    void refreshShowsTheProgress();
    void pullingDownReloads();
    void copyableRows_data();
    void copyableRows();
    void otherRowsDoNotCopy();
    void firmwareRowOpensTheUpgrade();
    void leavingWhileTheStatusLoadsShowsNothing();
    void screenshots();

private:
    QQuickItem *openStatus(const QString &imei, const QString &name = QStringLiteral("Camera"));
    QString value(const QString &row) const;
    QString label(const char *row) const;

    QQuickItem *m_page = nullptr;
};

QQuickItem *TestDeviceStatusScreen::openStatus(const QString &imei, const QString &name)
{
    m_page = openPage(QStringLiteral("DeviceStatusScreen"), {{"imei", imei}, {"cameraName", name}});
    return m_page;
}

QString TestDeviceStatusScreen::value(const QString &row) const
{
    return textOf(m_driver.find(row + QStringLiteral("Value")));
}

QString TestDeviceStatusScreen::label(const char *row) const
{
    return item(row)->property("modelData").value<StatusRowView>().label();
}

void TestDeviceStatusScreen::rowsShowTheRecord_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("patch"); // merged into the status record
    QTest::addColumn<Rows>("rows");

    QTest::newRow("every field") << Ridge << QJsonObject{}
                                 << Rows{{"signalStrength", "86%"},
                                         {"simStatus", "Normal"},
                                         {"mainBattery", "92%"},
                                         {"emergencyBattery", "100%"},
                                         {"temperature", "18°C"},
                                         {"deviceId", "ZZ56000101"},
                                         {"iccid", "89860400041234500000"},
                                         {"imei", Ridge},
                                         {"deviceModel", "ZC-4G Pro-V2"},
                                         {"firmwareVersion", "ZC4G_V2.3.5_20261105"},
                                         {"basebandVersion", "EC200U_CNLB_R03A01"},
                                         {"mcuVersion", "MCU_1.0.7"}};
    QTest::newRow("ABNORMAL in capitals, a fraction of a degree")
        << Bamboo << QJsonObject{}
        << Rows{{"simStatus", "Format Error"}, {"temperature", "23.5°C"}};
    QTest::newRow("fallbacks") << Ridge
                               << QJsonObject{{"signalPercent", QJsonValue::Null},
                                              {"temperature", QJsonValue::Null},
                                              {"deviceId", QJsonValue::Null},
                                              {"modelName", QJsonValue::Null},
                                              {"subModelName", QJsonValue::Null},
                                              {"fwVer", QJsonValue::Null},
                                              {"iccid", QJsonValue::Null},
                                              {"reportTime", QJsonValue::Null},
                                              {"memoryCardStatus", QJsonValue::Null},
                                              {"mcuVer", QJsonValue::Null}}
                               << Rows{{"signalStrength", "0%"},
                                       {"temperature", "N/A°C"},
                                       {"deviceId", Ridge},
                                       {"deviceModel", "-"},
                                       {"firmwareVersion", "Unknown"},
                                       {"iccid", "Unknown"},
                                       {"lastUpdate", "Unknown"},
                                       {"simStatus", "Unknown"},
                                       {"mcuVersion", "Unknown"}};
    QTest::newRow("only the model name, an unknown card word, text readings")
        << Ridge
        << QJsonObject{{"subModelName", QJsonValue::Null},
                       {"memoryCardStatus", "Full"},
                       {"mainBatPercent", "75"},
                       {"temperature", "-3"}}
        << Rows{{"deviceModel", "ZC-4G Pro-"},
                {"simStatus", "Full"},
                {"mainBattery", "75%"},
                {"temperature", "-3°C"}};
}

void TestDeviceStatusScreen::rowsShowTheRecord()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, patch);
    QFETCH(Rows, rows);

    if (!patch.isEmpty())
        QVERIFY(m_driver.emulator().updateDevice(imei, {{"status", patch}}));
    QVERIFY(openStatus(imei, QStringLiteral("Bamboo Grove")));
    QTRY_VERIFY(item("statusList"));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("Bamboo Grove"));
    for (auto it = rows.begin(); it != rows.end(); ++it)
        QCOMPARE(value(it.key()), it.value());
    // The cards in their order.
    QStringList cards;
    for (const char *card :
         {"networkStatusCard", "powerStatusCard", "deviceInfoCard", "versionInfoCard"})
        cards << (item(card) ? QString::fromLatin1(card) : QString());
    QCOMPARE(cards.join(u','),
             QStringLiteral("networkStatusCard,powerStatusCard,deviceInfoCard,versionInfoCard"));
    QTRY_VERIFY(item("networkStatusCard")->y() < item("versionInfoCard")->y());
}

void TestDeviceStatusScreen::chineseLabels()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QVERIFY(m_driver.emulator().updateDevice(
        Bamboo, {{"status", QJsonObject{{"temperature", QJsonValue::Null}}}}));
    QVERIFY(openStatus(Bamboo, QStringLiteral("竹林")));
    QTRY_VERIFY(item("statusList"));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("竹林"));
    QCOMPARE(value("simStatus"), QStringLiteral("格式错误"));
    QCOMPARE(value("temperature"), QStringLiteral("N/A°C"));
    QCOMPARE(label("signalStrengthRow"), QStringLiteral("信号强度"));
    QCOMPARE(item("networkStatusCard")->property("modelData").value<StatusCardView>().title(),
             QStringLiteral("网络状态"));
    // The fixed labels stay.
    QCOMPARE(label("imeiRow"), QStringLiteral("IMEI"));

    // A change of language relabels the page shown.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(label("signalStrengthRow"), QStringLiteral("Signal Strength"));
    QCOMPARE(value("simStatus"), QStringLiteral("Format Error"));
}

void TestDeviceStatusScreen::bars_data()
{
    QTest::addColumn<QJsonValue>("signal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("role"); // empty: no bar
    QTest::addColumn<double>("fill");

    QTest::newRow("51: green") << QJsonValue(51) << "51%"
                               << "success" << 0.51;
    QTest::newRow("50: orange") << QJsonValue(50) << "50%"
                                << "warning" << 0.5;
    QTest::newRow("21: orange") << QJsonValue(21) << "21%"
                                << "warning" << 0.21;
    QTest::newRow("20: red") << QJsonValue(20) << "20%"
                             << "danger" << 0.2;
    QTest::newRow("0: red, empty") << QJsonValue(0) << "0%"
                                   << "danger" << 0.0;
    QTest::newRow("above 100 fills it") << QJsonValue(130) << "130%"
                                        << "success" << 1.0;
    QTest::newRow("a text holding a number") << QJsonValue("64") << "64%"
                                             << "success" << 0.64;
    QTest::newRow("absent: no bar") << QJsonValue(QJsonValue::Null) << "0%"
                                    << "" << 0.0;
    QTest::newRow("a word: no bar") << QJsonValue("strong") << "0%"
                                    << "" << 0.0;
}

void TestDeviceStatusScreen::bars()
{
    QFETCH(QJsonValue, signal);
    QFETCH(QString, text);
    QFETCH(QString, role);
    QFETCH(double, fill);

    QVERIFY(m_driver.emulator().updateDevice(Ridge,
                                             {{"status", QJsonObject{{"signalPercent", signal}}}}));
    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY(item("statusList"));
    QCOMPARE(value("signalStrength"), text);
    QQuickItem *bar = item("signalStrengthBar");
    if (role.isEmpty()) {
        QVERIFY(!bar);
        return;
    }
    QVERIFY(bar);
    QCOMPARE(bar->property("color").value<QColor>(), AppColorScheme::light().role("placeholder"));
    QQuickItem *filled = item("signalStrengthBarFill");
    QCOMPARE(filled->property("color").value<QColor>(), AppColorScheme::light().role(role));
    QVERIFY2(qAbs(filled->width() - bar->width() * fill) < 1.0,
             qPrintable(QStringLiteral("%1 of %2").arg(filled->width()).arg(bar->width())));
    // The batteries have bars of their own.
    QVERIFY(item("mainBatteryBar"));
    QVERIFY(!item("temperatureBar"));
}

void TestDeviceStatusScreen::failuresOfferRetry_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message"); // its start

    QTest::newRow("refused with a reason")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}
        << "Camera asleep";
    QTest::newRow("HTTP 502") << QJsonObject{{"status", 502}} << "Network error: ";
}

void TestDeviceStatusScreen::failuresOfferRetry()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    fault.insert("path", StatusPath);
    QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY_WITH_TIMEOUT(item("failureView"), 15000);
    QVERIFY2(textOf(item("failureMessage")).startsWith(message),
             qPrintable(textOf(item("failureMessage"))));
    QVERIFY(!item("statusList"));
    QCOMPARE(textOf(item("retryButton")), QStringLiteral("Retry"));

    m_driver.emulator().clearFaults();
    QVERIFY(press(item("retryButton")));
    QTRY_VERIFY(item("statusList"));
    QVERIFY(!item("failureView"));
    QCOMPARE(value("signalStrength"), QStringLiteral("86%"));
}

void TestDeviceStatusScreen::refreshShowsTheProgress()
{
    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY(item("statusList"));
    QCOMPARE(m_driver.emulator().requestsTo(StatusPath).size(), 1);
    // The camera reports meanwhile.
    QVERIFY(
        m_driver.emulator().updateDevice(Ridge, {{"status", QJsonObject{{"signalPercent", 12}}}}));
    QVERIFY(m_driver.emulator().hold(StatusPath));
    QVERIFY(press(item("refreshButton")));
    QTRY_COMPARE(m_driver.emulator().heldCount(StatusPath), 1);
    QVERIFY(item("loadingIndicator"));
    QVERIFY(!item("statusList"));
    QCOMPARE(m_driver.emulator().release(StatusPath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(item("statusList"), 10000);
    QVERIFY(!item("loadingIndicator"));
    QCOMPARE(value("signalStrength"), QStringLiteral("12%"));
    QCOMPARE(m_driver.emulator().requestsTo(StatusPath).size(), 2);
}

void TestDeviceStatusScreen::pullingDownReloads()
{
    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY(item("statusList"));
    QVERIFY(
        m_driver.emulator().updateDevice(Ridge, {{"status", QJsonObject{{"mainBatPercent", 41}}}}));
    QQuickItem *list = item("statusList");
    // A short pull does nothing (a load would show its progress at once); a long one reloads.
    drag(list->mapToScene({list->width() / 2, 120}), QPointF(0, 40));
    QVERIFY(!item("loadingIndicator"));
    QVERIFY(item("statusList"));
    drag(list->mapToScene({list->width() / 2, 120}), QPointF(0, 260), 20);
    QVERIFY(item("loadingIndicator"));
    QTRY_COMPARE(value("mainBattery"), QStringLiteral("41%"));
    QCOMPARE(m_driver.emulator().requestsTo(StatusPath).size(), 2);
}

void TestDeviceStatusScreen::copyableRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("message");
    QTest::newRow("IMEI") << "imeiRow" << Ridge << "IMEI copied: " + Ridge;
    QTest::newRow("Device ID") << "deviceIdRow"
                               << "ZZ56000101"
                               << "Device ID copied: ZZ56000101";
}

void TestDeviceStatusScreen::copyableRows()
{
    QFETCH(QString, row);
    QFETCH(QString, copied);
    QFETCH(QString, message);

    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY(item("statusList"));
    QGuiApplication::clipboard()->clear();
    doubleClick(m_driver.find(row));
    QVERIFY(waitForMessage(message));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("success"));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Two seconds on screen.
    QCOMPARE(SnackQueue::instance()->durationMs(), 2000);
}

void TestDeviceStatusScreen::otherRowsDoNotCopy()
{
    QVERIFY(openStatus(Ridge));
    QTRY_VERIFY(item("statusList"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    doubleClick(item("iccidRow"));
    doubleClick(item("signalStrengthRow"));
    press(item("imeiRow")); // a single click on a copyable row does nothing either
    // A copy puts the value on the clipboard and shows its message at once.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!SnackQueue::instance()->isVisible());
    QCOMPARE(topPage(), m_page);
    // While a double click on a copyable row does, and nothing came before it.
    doubleClick(item("imeiRow"));
    QCOMPARE(QGuiApplication::clipboard()->text(), Ridge);
    QCOMPARE(m_driver.snackText(), QStringLiteral("IMEI copied: ") + Ridge);
    QCOMPARE(SnackQueue::instance()->pending(), 0);
}

void TestDeviceStatusScreen::firmwareRowOpensTheUpgrade()
{
    QVERIFY(openStatus(Bamboo, QStringLiteral("Bamboo Grove")));
    QTRY_VERIFY(item("statusList"));
    QVERIFY(press(item("firmwareVersionRow")));
    QVERIFY(waitForTopPage(QStringLiteral("otaUpgradeScreen")));
    QCOMPARE(topPage()->property("imei").toString(), Bamboo);
    QCOMPARE(topPage()->property("cameraName").toString(), QStringLiteral("Bamboo Grove"));
    // And back.
    QVERIFY(m_driver.click(m_driver.find("backButton")));
    QVERIFY(waitForTopPage(QStringLiteral("deviceStatusScreen")));
}

// Back while the cloud has not answered yet: the answer, when it comes, changes nothing on the
// page (also while it slides away) and shows nothing.
void TestDeviceStatusScreen::leavingWhileTheStatusLoadsShowsNothing()
{
    QPointer<DeviceStatusController> controller;
    std::unique_ptr<QSignalSpy> shown;
    QVERIFY(leaveDuringRequest(
        StatusPath,
        [&] {
            if (!openStatus(Ridge))
                return false;
            controller = m_page->findChild<DeviceStatusController *>();
            shown = std::make_unique<QSignalSpy>(controller.data(),
                                                 &DeviceStatusController::statusChanged);
            return controller && item("loadingIndicator");
        },
        [&] {
            // The answer goes out as soon as the page has started to go.
            return m_driver.click(m_driver.find("backButton")) &&
                   QTest::qWaitFor([&] { return topPage() != m_page; });
        }));
    QCOMPARE(shown->size(), 0);
    if (controller)
        QVERIFY(controller->isBusy());
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));
    QVERIFY(!m_driver.snackVisible());
}

void TestDeviceStatusScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    const auto open = [this] {
        return openStatus(Bamboo, QStringLiteral("Bamboo Grove")) != nullptr;
    };
    QVERIFY(forEachLook(open, [this](const QString &look) {
        m_driver.emulator().clearFaults();
        QVERIFY(press(item("refreshButton")));
        QTRY_VERIFY(item("statusList"));
        QVERIFY(m_driver.screenshot(QStringLiteral("status") + look));
        doubleClick(item("imeiRow"));
        QTRY_VERIFY(SnackQueue::instance()->isVisible());
        QVERIFY(m_driver.screenshot(QStringLiteral("status-copied") + look));
        QVERIFY(dismissMessages());
        QVERIFY(m_driver.emulator().setFault(
            {{"path", StatusPath},
             {"refusal", QJsonObject{{"code", 500}, {"msg", "Camera asleep"}}}}));
        QVERIFY(press(item("refreshButton")));
        QTRY_VERIFY(item("failureView"));
        QVERIFY(m_driver.screenshot(QStringLiteral("status-failed") + look));
    }));
}

QTEST_MAIN(TestDeviceStatusScreen)
#include "tst_devicestatusscreen.moc"
