// The fleet health table in the real window, signed in with the demo account against the
// cloud emulator: the count of cameras that need attention on the sidebar and on the narrow
// layout's camera list button, the rows with "—" for what a record lacks, sorting by a
// header, the filters and the search, a row opening the camera card, a refresh the cloud
// fails keeping the table, and one capture interval applied to three cameras, which the
// cloud then holds with their other settings as they were.
#include "CameraPageTestCase.h"
#include "DemoCameras.h"
#include "cameras/CameraHealth.h"
#include "providers/CameraProvider.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace DemoCameras;

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString SavePath = QStringLiteral("/apiAppCamera/updateSettingsCamera");
const QString LakeShore = QStringLiteral("861234056000109");
const QString OldTeaFarm = QStringLiteral("861234056000110"); // the oldest report
const QString CliffPath = QStringLiteral("861234056000113");  // no battery, no report time

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The settings a save cannot leave as they were, whatever was chosen.
QJsonObject withoutSaveMarks(QJsonObject settings)
{
    for (const char *key : {"waitSynced", "imei", "timelapseIntervalTime"})
        settings.remove(QLatin1String(key));
    return settings;
}

} // namespace

class TestFleetHealthScreen : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void badgeCountsWhatNeedsAttention();
    void rowsShowEachCamera();
    void headerSortsAndTurnsRound();
    void filtersAndSearch();
    void rowOpensTheCameraCard();
    void failedRefreshKeepsTheTable();
    void oneIntervalOnThreeCameras();
    void narrowLayoutBadgeAndPage();
    void controlsAreNamedByTheirLabels();

private:
    bool openDesktopTable();
    int expectedAttention() const;
    QQuickItem *tableRow(const QString &imei) const;
    // The IMEIs of the table's rows in the model's order, drawn or not.
    QStringList modelImeis() const;
};

bool TestFleetHealthScreen::openDesktopTable()
{
    if (!openSignedIn(QSize(1280, 800)) ||
        !m_driver.click(shown(QStringLiteral("nav:fleetHealth"))))
        return false;
    return QTest::qWaitFor(
        [this] {
            QQuickItem *rows = shown(QStringLiteral("fleetRows"));
            return rows && rows->property("count").toInt() == cameras()->cameras().size() &&
                   !cameras()->isLoading();
        },
        10000);
}

int TestFleetHealthScreen::expectedAttention() const
{
    QList<QVariantMap> records;
    for (const QVariant &camera : cameras()->cameras())
        records.append(camera.toMap());
    return CameraHealth::countNeedingAttention(records, QDateTime::currentDateTime());
}

QStringList TestFleetHealthScreen::modelImeis() const
{
    QQuickItem *rows = shown(QStringLiteral("fleetRows"));
    auto *model = rows ? rows->property("model").value<QAbstractItemModel *>() : nullptr;
    QStringList imeis;
    if (!model)
        return imeis;
    const int role = model->roleNames().key("imei");
    for (int row = 0; row < model->rowCount(); ++row)
        imeis.append(model->index(row, 0).data(role).toString());
    return imeis;
}

QQuickItem *TestFleetHealthScreen::tableRow(const QString &imei) const
{
    return shown(QStringLiteral("fleetRow:") + imei);
}

void TestFleetHealthScreen::badgeCountsWhatNeedsAttention()
{
    QVERIFY(openSignedIn(QSize(1280, 800)));
    QTRY_VERIFY(!cameras()->cameras().isEmpty());
    const int attention = expectedAttention();
    QVERIFY(attention > 0 && attention < cameras()->cameras().size());
    QQuickItem *badge =
        shown(QStringLiteral("attentionBadge"), shown(QStringLiteral("nav:fleetHealth")));
    QVERIFY(badge);
    QTRY_COMPARE(badge->property("count").toInt(), attention);
    QCOMPARE(accessibleName(badge), QStringLiteral("%1 cameras need attention").arg(attention));

    // A camera's battery runs low: after the next load the count has one more.
    QVERIFY(m_driver.emulator().updateDevice(RidgeTrail,
                                             {{"camera", QJsonObject{{"mainBatPercent", 3}}}}));
    QVERIFY(m_driver.click(shown(QStringLiteral("nav:fleetHealth"))));
    QTRY_COMPARE(badge->property("count").toInt(), attention + 1);
    // Nothing needs attention: no badge.
    QVERIFY(serveNoCameras());
    QVERIFY(m_driver.click(shown(QStringLiteral("refreshWideButton"))));
    QTRY_VERIFY(!badge->isVisible());
}

void TestFleetHealthScreen::rowsShowEachCamera()
{
    QVERIFY(openDesktopTable());
    QQuickItem *cliff = tableRow(CliffPath);
    QVERIFY(cliff);
    // What the record lacks reads "—"; a camera without a battery level or a report time
    // needs attention.
    QCOMPARE(textOf(shown(QStringLiteral("battery"), cliff)), QStringLiteral("—"));
    QCOMPARE(textOf(shown(QStringLiteral("reportText"), cliff)), QStringLiteral("—"));
    QVERIFY(!shown(QStringLiteral("reportAge"), cliff));
    QVERIFY(shown(QStringLiteral("attention"), cliff));
    QQuickItem *ridge = tableRow(RidgeTrail);
    QVERIFY(ridge);
    QCOMPARE(textOf(shown(QStringLiteral("battery"), ridge)), QStringLiteral("92%"));
    QCOMPARE(textOf(shown(QStringLiteral("card"), ridge)), QStringLiteral("Normal"));
    QVERIFY(!shown(QStringLiteral("attention"), ridge));
    QVERIFY(textOf(shown(QStringLiteral("reportAge"), ridge)).endsWith(QStringLiteral("ago")));
    QVERIFY(textOf(shown(QStringLiteral("fleetSummary")))
                .startsWith(QStringLiteral("13 cameras · %1 need attention · Updated ")
                                .arg(expectedAttention())));
}

void TestFleetHealthScreen::headerSortsAndTurnsRound()
{
    QVERIFY(openDesktopTable());
    QCOMPARE(modelImeis().first(), Unnamed); // by name: digits first
    QVERIFY(m_driver.click(shown(QStringLiteral("sort:lastReport"))));
    QTRY_COMPARE(modelImeis().first(), OldTeaFarm);
    QVERIFY(m_driver.click(shown(QStringLiteral("sort:lastReport"))));
    // Newest first; the camera without a report time stays last either way.
    QTRY_VERIFY(modelImeis().first() != OldTeaFarm);
    // Another column starts from its lowest value.
    QVERIFY(m_driver.click(shown(QStringLiteral("sort:battery"))));
    QTRY_COMPARE(modelImeis().mid(0, 1), QStringList{QStringLiteral("861234056000103")}); // 3 %
}

void TestFleetHealthScreen::filtersAndSearch()
{
    QVERIFY(openDesktopTable());
    const int attention = expectedAttention();
    QVERIFY(m_driver.click(shown(QStringLiteral("showAttention"))));
    QTRY_COMPARE(shown(QStringLiteral("fleetRows"))->property("count").toInt(), attention);
    QVERIFY(!modelImeis().contains(RidgeTrail));
    QVERIFY(m_driver.click(shown(QStringLiteral("showAll"))));
    QVERIFY(m_driver.fill(shown(QStringLiteral("fleetSearch")), QStringLiteral("ridge")));
    QTRY_COMPARE(modelImeis(), QStringList{RidgeTrail});
    QVERIFY(m_driver.fill(shown(QStringLiteral("fleetSearch")), QStringLiteral("no such camera")));
    QTRY_COMPARE(shown(QStringLiteral("fleetRows"))->property("count").toInt(), 0);
    QCOMPARE(textOf(shown(QStringLiteral("fleetEmpty"))),
             QStringLiteral("No camera matches the filter"));
}

void TestFleetHealthScreen::rowOpensTheCameraCard()
{
    QVERIFY(openDesktopTable());
    QVERIFY(m_driver.click(tableRow(BambooGrove)));
    QTRY_COMPARE(textOf(shown(QStringLiteral("cameraCardTitle"))), QStringLiteral("Bamboo Grove"));
}

void TestFleetHealthScreen::failedRefreshKeepsTheTable()
{
    QVERIFY(openDesktopTable());
    const QStringList before = modelImeis();
    QCOMPARE(before.size(), 13);
    QVERIFY(m_driver.emulator().setFault({{"path", ListPath}, {"status", 503}}));
    QVERIFY(m_driver.click(shown(QStringLiteral("refreshWideButton"))));
    QVERIFY(waitForMessage(QStringLiteral("Could not refresh; showing the list as last loaded")));
    QCOMPARE(modelImeis(), before);
    QVERIFY(tableRow(RidgeTrail) || tableRow(BambooGrove));
    QCOMPARE(shown(QStringLiteral("fleetRows"))->property("count").toInt(), 13);
    m_driver.emulator().clearFaults();
}

void TestFleetHealthScreen::oneIntervalOnThreeCameras()
{
    const QStringList three = {RidgeTrail, BambooGrove, LakeShore};
    QHash<QString, QJsonObject> before;
    for (const QString &imei : three)
        before.insert(imei, m_driver.emulator().device(imei).value("settings").toObject());

    QVERIFY(openDesktopTable());
    // Ridge Trail is found by the search; the selection stays when the search is cleared.
    QVERIFY(m_driver.fill(shown(QStringLiteral("fleetSearch")), QStringLiteral("Ridge")));
    QTRY_COMPARE(modelImeis(), QStringList{RidgeTrail});
    QVERIFY(m_driver.click(shown(QStringLiteral("select:") + RidgeTrail)));
    QVERIFY(m_driver.fill(shown(QStringLiteral("fleetSearch")), QString()));
    QTRY_VERIFY(shown(QStringLiteral("select:") + BambooGrove));
    QVERIFY(m_driver.click(shown(QStringLiteral("select:") + BambooGrove)));
    QVERIFY(m_driver.click(shown(QStringLiteral("select:") + LakeShore)));
    QTRY_COMPARE(textOf(shown(QStringLiteral("selectedCount"))), QStringLiteral("3 selected"));
    QVERIFY(m_driver.click(shown(QStringLiteral("applySettingsButton"))));
    QQuickItem *page = waitForPage(QStringLiteral("bulkSettingsScreen"));
    QVERIFY(page);

    // 30 minutes in the picker.
    QVERIFY(m_driver.click(shown(QStringLiteral("value:timelapseIntervalS"), page)));
    QQuickItem *minutes = nullptr;
    QTRY_VERIFY(minutes = shown(QStringLiteral("pickerMinutes")));
    shown(QStringLiteral("pickerHours"))->setProperty("value", 0);
    minutes->setProperty("value", 30);
    shown(QStringLiteral("pickerSeconds"))->setProperty("value", 0);
    QQuickItem *ok = nullptr;
    QTRY_VERIFY(ok = [this]() -> QQuickItem * {
        // The dialog's OK button, by its text.
        QList<QQuickItem *> all;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->inherits("QQuickAbstractButton") && item->isVisible() &&
                textOf(item) == QLatin1String("OK"))
                all.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(m_driver.window()->contentItem());
        return all.isEmpty() ? nullptr : all.first();
    }());
    QVERIFY(m_driver.click(ok));
    // The dialog has gone, and its overlay with it.
    QTRY_VERIFY(!shown(QStringLiteral("pickerMinutes")));
    m_driver.settle();
    QTRY_COMPARE(textOf(shown(QStringLiteral("value:timelapseIntervalS"), page)),
                 QStringLiteral("30 minutes"));
    QVERIFY(shown(QStringLiteral("choose:timelapseIntervalS"), page)->property("checked").toBool());

    QVERIFY(m_driver.click(shown(QStringLiteral("bulkApplyButton"), page)));
    QVERIFY(waitForMessage(QStringLiteral("Settings saved on every camera")));
    for (const QString &imei : three) {
        QQuickItem *result = shown(QStringLiteral("result:") + imei, page);
        QVERIFY(result);
        QCOMPARE(textOf(shown(QStringLiteral("resultText"), result)),
                 QStringLiteral("Waiting for camera to sync"));
        QJsonObject want = withoutSaveMarks(before.value(imei));
        want.insert("timelapseIntervalS", 1800);
        QCOMPARE(withoutSaveMarks(m_driver.emulator().device(imei).value("settings").toObject()),
                 want);
    }
    QCOMPARE(m_driver.emulator().requestsTo(SavePath).size(), 3);
}

void TestFleetHealthScreen::narrowLayoutBadgeAndPage()
{
    QVERIFY(openSignedIn(QSize(420, 800)));
    QTRY_VERIFY(!cameras()->cameras().isEmpty());
    QQuickItem *button = shown(QStringLiteral("cameraListButton"));
    QVERIFY(button);
    QQuickItem *badge = shown(QStringLiteral("attentionBadge"), button);
    QVERIFY(badge);
    QTRY_COMPARE(badge->property("count").toInt(), expectedAttention());

    QVERIFY(openScreen(QStringLiteral("CameraListScreen"), QStringLiteral("cameraListScreen")));
    QVERIFY(m_driver.click(shown(QStringLiteral("fleetHealthButton"))));
    QQuickItem *page = waitForPage(QStringLiteral("fleetHealthScreen"));
    QVERIFY(page);
    QTRY_COMPARE(shown(QStringLiteral("fleetRows"), page)->property("count").toInt(), 13);
    // The narrow table: the name with the age, battery and card under it.
    QVERIFY(!shown(QStringLiteral("sort:signal"), page));
    QVERIFY(m_driver.click(tableRow(BambooGrove)));
    QTRY_COMPARE(textOf(shown(QStringLiteral("cameraCardTitle"))), QStringLiteral("Bamboo Grove"));
}

void TestFleetHealthScreen::controlsAreNamedByTheirLabels()
{
    QVERIFY(openDesktopTable());
    const QList<QPair<QString, QString>> named = {
        {"nav:fleetHealth", "Fleet Health"},
        {"sort:battery", "Battery"},
        {"sort:lastReport", "Last Report"},
        {"select:" + BambooGrove, "Select Bamboo Grove"},
        {"showAttention", textOf(shown(QStringLiteral("showAttention")))},
        {"fleetSearch", "Search name or IMEI"},
        {"refreshWideButton", "Refresh"},
        {"applySettingsButton", "Apply Settings"},
    };
    for (const auto &[objectName, name] : named)
        QCOMPARE(accessibleName(shown(objectName)), name);

    QVERIFY(m_driver.click(shown(QStringLiteral("select:") + BambooGrove)));
    QVERIFY(m_driver.click(shown(QStringLiteral("applySettingsButton"))));
    QQuickItem *page = waitForPage(QStringLiteral("bulkSettingsScreen"));
    QVERIFY(page);
    const QList<QPair<QString, QString>> onPage = {
        {"choose:workMode", "Work Mode"},
        {"value:workMode", "Work Mode"},
        {"choose:timelapseIntervalS", "Capture Interval"},
        {"value:workTimeOn", "Enable Work Time"},
        {"bulkApplyButton", "Apply"},
    };
    for (const auto &[objectName, name] : onPage)
        QCOMPARE(accessibleName(shown(objectName, page)), name);
}

QTEST_MAIN(TestFleetHealthScreen)
#include "tst_fleethealthscreen.moc"
