// The camera settings page in the real window, against the cloud emulator: what it shows for
// a record, the choice lists and wheels used with the mouse, Save and what the emulator then
// keeps, the failures that keep the edits, the maintenance commands with their dialogs and
// messages, the location line and the round trip through the location picker.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "ConfigScreenTestCase.h"
#include "TestShard.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiCall.h"
#include "settings/CameraSettingsController.h"
#include "settings/SettingsView.h"
#include "theme/AppColorScheme.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Ridge = QStringLiteral("861234056000101");  // motion detection, photo
const QString Bamboo = QStringLiteral("861234056000102"); // timelapse, video, work time on
const QString FireTower = QStringLiteral("861234056000105");
const QString Workshop = QStringLiteral("861234056000106"); // no position
const QString Unnamed = QStringLiteral("861234056000107");  // no name, work or shoot mode
const QString LakeShore = QStringLiteral("861234056000109");
const QString BoarWallow = QStringLiteral("861234056000111");

const QString SettingsPath = QStringLiteral("/apiAppCamera/settingsCamera");
const QString SavePath = QStringLiteral("/apiAppCamera/updateSettingsCamera");
const QString RenamePath = QStringLiteral("/apiAppCamera/updateNameCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString ReportPath = QStringLiteral("/apiAppMedia/reportStatus");

} // namespace

class TestCameraSettingsScreen : public ConfigScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void showsTheRecord_data();
    void showsTheRecord();
    void chineseTexts();
    void unknownValueIsTheCurrentOption();
    void choosingChangesTheDependentControls();
    void intervalWheels_data();
    void intervalWheels();
    void intervalPickerCancelled_data();
    void intervalPickerCancelled();
    void workTimePickerStartsAtTheClock();
    void saveSendsTheWorkingCopy();
    void saveWithWorkTimeOnSendsTexts();
    void renameOnlyWhenTheNameChanged_data();
    void renameOnlyWhenTheNameChanged();
    void saveFailureKeepsTheEdits_data();
    void saveFailureKeepsTheEdits();
    void leavingWhileTheCloudAnswersShowsNothing_data();
    void leavingWhileTheCloudAnswersShowsNothing();
    void loadFailures_data();
    void loadFailures();
    void confirmationsAnswerNo_data();
    void confirmationsAnswerNo();
    void commandsSucceed_data();
    void commandsSucceed();
    void commandsFail_data();
    void commandsFail();
    void reportStatusReloadsEachTime();
    void reloadKeepsTheEdits();
    void unbindClosesWithTrue();
    void locationLineCopies();
    void locationLineWithoutPosition();
    void pickerRoundTripReloadsTheLocation();
    void accessibleNamesAreTheLabels();
    void screenshots();

private:
    QQuickItem *openSettings(const QString &imei);
    CameraSettingsController *controller() const;
    // The page's calls have been answered (an answered call goes).
    bool callsAnswered() const;
    QVariantMap record() const;
    QString valueOf(const char *row) const;
    QString choiceText(const QString &key) const;
    bool rowShown(const QString &name) const;
    bool setInterval(int hours, int minutes, int seconds);
    bool answer(const QString &how);
    // A popup of the page (a dialog, a picker) by name: opened is true once it has finished
    // opening, gone once it has finished closing.
    QObject *popup(const char *name) const;
    bool opened(const char *name) const;
    bool gone(const char *name) const;

    QQuickItem *m_page = nullptr;
};

QQuickItem *TestCameraSettingsScreen::openSettings(const QString &imei)
{
    m_page = openPage(QStringLiteral("CameraSettingsScreen"), settingsInputs(imei));
    if (!m_page)
        return nullptr;
    if (!QTest::qWaitFor([this] { return item("settingsForm") != nullptr; }, 15000)) {
        qWarning("the settings never arrived");
        return nullptr;
    }
    return m_page;
}

CameraSettingsController *TestCameraSettingsScreen::controller() const
{
    return m_page ? m_page->findChild<CameraSettingsController *>() : nullptr;
}

bool TestCameraSettingsScreen::callsAnswered() const
{
    return controller()->findChildren<ApiCall *>().isEmpty();
}

QVariantMap TestCameraSettingsScreen::record() const
{
    return controller()->settings().record();
}

QString TestCameraSettingsScreen::valueOf(const char *row) const
{
    return textOf(item(row), "value");
}

QString TestCameraSettingsScreen::choiceText(const QString &key) const
{
    return textOf(m_driver.find(key + QStringLiteral("Choice")), "displayText");
}

bool TestCameraSettingsScreen::rowShown(const QString &name) const
{
    return m_driver.find(name) != nullptr;
}

bool TestCameraSettingsScreen::setInterval(int hours, int minutes, int seconds)
{
    if (!press(item("captureIntervalRow")))
        return false;
    if (!QTest::qWaitFor([this] { return opened("intervalPicker"); }))
        return false;
    return turnWheel(shown("intervalHoursTumbler"), hours) &&
           turnWheel(shown("intervalMinutesTumbler"), minutes) &&
           turnWheel(shown("intervalSecondsTumbler"), seconds);
}

QObject *TestCameraSettingsScreen::popup(const char *name) const
{
    return m_page ? m_page->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

bool TestCameraSettingsScreen::opened(const char *name) const
{
    QObject *found = popup(name);
    return found && found->property("opened").toBool();
}

bool TestCameraSettingsScreen::gone(const char *name) const
{
    QObject *found = popup(name);
    return found && !found->property("visible").toBool();
}

// Closes a confirmation or picker the way named: "cancel", "outside" or "escape".
bool TestCameraSettingsScreen::answer(const QString &how)
{
    if (how == u"cancel")
        return m_driver.click(shown("confirmCancel"));
    if (how == u"outside")
        clickOutside();
    else
        m_driver.key(Qt::Key_Escape);
    return true;
}

void TestCameraSettingsScreen::showsTheRecord_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QStringList>("shownRows");
    QTest::addColumn<QStringList>("hiddenRows");
    QTest::addColumn<QVariantMap>("texts");

    QTest::newRow("motion detection, photos")
        << Ridge
        << QStringList{"workModeRow", "pirSensitivityRow", "pirDetDelayRow", "photoResolutionRow",
                       "photoBurstRow"}
        << QStringList{"syncNotice",         "captureIntervalRow", "videoResolutionRow",
                       "recordDurationSRow", "recordAudioRow",     "startTimeRow",
                       "endTimeRow"}
        << QVariantMap{{"workModeChoice", "Motion Detection"},
                       {"pirDetDelayChoice", "30 seconds"},
                       {"shootModeChoice", "Photo"},
                       {"photoResolutionChoice", "8MP"},
                       {"photoBurstChoice", "1 burst"},
                       {"dateFormatChoice", "MM/DD/YYYY"},
                       {"timeFormatChoice", "24-hour"},
                       {"fillLightDistanceChoice", "Near"},
                       {"loopRecordSwitch", true},
                       {"workTimeOnOffSwitch", false}};
    QTest::newRow("timelapse, videos, work time, waiting for the camera")
        << Bamboo << QStringList{"syncNotice",         "captureIntervalRow", "videoResolutionRow",
                                 "recordDurationSRow", "recordAudioRow",     "startTimeRow",
                                 "endTimeRow"}
        << QStringList{"pirSensitivityRow", "pirDetDelayRow", "photoResolutionRow", "photoBurstRow"}
        << QVariantMap{{"captureIntervalRow", "10 minutes"},
                       {"startTimeRow", "18:30"},
                       {"endTimeRow", "06:05"},
                       {"dateFormatChoice", "DD/MM/YYYY"},
                       {"recordDurationSChoice", "5 seconds"},
                       {"recordAudioSwitch", false},
                       {"workTimeOnOffSwitch", true}};
    QTest::newRow("no work mode and no capture mode: everything but the detection")
        << Unnamed << QStringList{"captureIntervalRow", "photoResolutionRow", "photoBurstRow",
                                  "videoResolutionRow", "recordDurationSRow", "recordAudioRow"}
        << QStringList{"pirSensitivityRow", "pirDetDelayRow", "syncNotice"}
        << QVariantMap{{"workModeChoice", ""},
                       {"shootModeChoice", ""},
                       {"captureIntervalRow", "10 minutes"}};
    QTest::newRow("waitSynced true; a 1h 1m 1s interval elsewhere")
        << LakeShore << QStringList{"syncNotice", "pirDetDelayRow"}
        << QStringList{"captureIntervalRow"} << QVariantMap{{"pirDetDelayChoice", "7 (Current)"}};
    QTest::newRow("waitSynced the text 1, no interval, recordAudio 1 elsewhere")
        << BoarWallow << QStringList{"captureIntervalRow"} << QStringList{"syncNotice"}
        << QVariantMap{{"captureIntervalRow", "5 minutes"}};
    QTest::newRow("recordAudio the number 1 is off")
        << FireTower << QStringList{"recordAudioRow"} << QStringList{}
        << QVariantMap{{"recordAudioSwitch", false}, {"captureIntervalRow", "1h 1m 1s"}};
}

void TestCameraSettingsScreen::showsTheRecord()
{
    QFETCH(QString, imei);
    QFETCH(QStringList, shownRows);
    QFETCH(QStringList, hiddenRows);
    QFETCH(QVariantMap, texts);

    QVERIFY(openSettings(imei));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("Camera Settings"));
    QVERIFY(item("saveButton")->isEnabled());
    for (const QString &row : shownRows)
        QVERIFY2(rowShown(row), qPrintable(row));
    for (const QString &row : hiddenRows)
        QVERIFY2(!rowShown(row), qPrintable(row));
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        QQuickItem *control = m_driver.find(it.key());
        QVERIFY2(control, qPrintable(it.key()));
        if (it.key().endsWith(u"Switch"))
            QCOMPARE(control->property("checked"), it.value());
        else if (it.key().endsWith(u"Row"))
            QCOMPARE(textOf(control, "value"), it.value().toString());
        else
            QCOMPARE(textOf(control, "displayText"), it.value().toString());
    }
    // The name field starts with the camera's name.
    QCOMPARE(textOf(item("nameField")),
             m_driver.emulator().device(imei)["camera"].toObject()["cameraName"].toString());
}

void TestCameraSettingsScreen::chineseTexts()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QVERIFY(openSettings(BoarWallow));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("相机设置"));
    QCOMPARE(valueOf("captureIntervalRow"), QStringLiteral("5分钟"));
    QCOMPARE(choiceText("workMode"), QStringLiteral("定时抓拍模式"));
    QCOMPARE(textOf(item("saveButton")), QStringLiteral("保存"));
    // The language changes under an open page.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QTRY_COMPARE(valueOf("captureIntervalRow"), QStringLiteral("5 minutes"));
    QTRY_COMPARE(choiceText("workMode"), QStringLiteral("Timelapse Mode"));
}

void TestCameraSettingsScreen::unknownValueIsTheCurrentOption()
{
    // pirDetDelay 120 is between the table's 60 and 300; photoResolution 8M is listed.
    QVERIFY(m_driver.emulator().updateDevice(
        Unnamed,
        {{"settings", QJsonObject{{"workMode", "motionDetection"}, {"photoResolution", "12M"}}}}));
    QVERIFY(openSettings(Unnamed));
    QQuickItem *delay = item("pirDetDelayChoice");
    QCOMPARE(delay->property("count").toInt(), 25);
    QCOMPARE(delay->property("currentIndex").toInt(), 24);
    QCOMPARE(textOf(delay, "displayText"), QStringLiteral("120 (Current)"));
    QCOMPARE(item("photoResolutionChoice")->property("count").toInt(), 7);
    QCOMPARE(choiceText("photoResolution"), QStringLiteral("12M (Current)"));

    // Choosing a listed value writes it with its JSON type; the extra option stays while the
    // record holds a value outside the table, and goes once it does not.
    QVERIFY(chooseOption(delay, 12)); // 5 minutes
    QTRY_COMPARE(record().value("pirDetDelay"), QVariant(300));
    QVERIFY(record().value("pirDetDelay").typeId() != QMetaType::QString);
    QTRY_COMPARE(delay->property("count").toInt(), 24);
    QCOMPARE(textOf(delay, "displayText"), QStringLiteral("5 minutes"));
}

void TestCameraSettingsScreen::choosingChangesTheDependentControls()
{
    QVERIFY(openSettings(Ridge));
    QVERIFY(chooseOption(item("workModeChoice"), 1)); // timelapse
    QTRY_VERIFY(rowShown("captureIntervalRow"));
    QVERIFY(!rowShown("pirSensitivityRow"));
    QCOMPARE(valueOf("captureIntervalRow"), QStringLiteral("5 minutes"));
    QVERIFY(chooseOption(item("shootModeChoice"), 1)); // video
    QTRY_VERIFY(rowShown("videoResolutionRow"));
    QVERIFY(!rowShown("photoResolutionRow"));
    QVERIFY(press(item("workTimeOnOffSwitch")));
    QTRY_VERIFY(rowShown("startTimeRow"));
    QCOMPARE(valueOf("startTimeRow"), QStringLiteral("08:00"));
    QCOMPARE(valueOf("endTimeRow"), QStringLiteral("17:30"));
    // Values of the controls that went stay in the copy.
    QCOMPARE(record().value("pirSensitivity").toString(), QStringLiteral("high"));
    QCOMPARE(record().value("workTimeOnOff"), QVariant(true));
}

void TestCameraSettingsScreen::intervalWheels_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");

    // The rule's other cases are the controller's (tst_camerasettingscontroller).
    QTest::newRow("4 minutes 59 seconds: raised") << 0 << 4 << 59 << 300 << "5 minutes" << true;
    QTest::newRow("1h 1m 1s") << 1 << 1 << 1 << 3661 << "1h 1m 1s" << false;
}

// The 5-minute rule, by turning the wheels of the real page.
void TestCameraSettingsScreen::intervalWheels()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(bool, warned);

    QVERIFY(openSettings(Bamboo)); // 10 minutes
    QVERIFY(setInterval(hours, minutes, seconds));
    // Turning alone changes nothing.
    QCOMPARE(record().value("timelapseIntervalS"), QVariant(600));
    QCOMPARE(valueOf("captureIntervalRow"), QStringLiteral("10 minutes"));
    QVERIFY(m_driver.click(this->shown("intervalConfirm")));
    QTRY_VERIFY(gone("intervalPicker"));
    QCOMPARE(record().value("timelapseIntervalS").toLongLong(), qint64(stored));
    QCOMPARE(valueOf("captureIntervalRow"), shown);
    if (warned)
        QVERIFY(waitForMessage(QStringLiteral("Minimum timelapse interval is 5 minutes")));
    else
        QVERIFY(!SnackQueue::instance()->isVisible());

    // The picker starts from the stored interval next time.
    QVERIFY(press(item("captureIntervalRow")));
    QTRY_VERIFY(this->shown("intervalHoursTumbler"));
    QCOMPARE(this->shown("intervalHoursTumbler")->property("currentIndex").toInt(), stored / 3600);
    QCOMPARE(this->shown("intervalMinutesTumbler")->property("currentIndex").toInt(),
             stored % 3600 / 60);
    QCOMPARE(this->shown("intervalSecondsTumbler")->property("currentIndex").toInt(), stored % 60);
}

void TestCameraSettingsScreen::intervalPickerCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancelButton";
    QTest::newRow("a click outside") << "outside";
    QTest::newRow("Escape") << "escape";
}

void TestCameraSettingsScreen::intervalPickerCancelled()
{
    QFETCH(QString, how);
    QVERIFY(openSettings(Bamboo));
    QVERIFY(setInterval(0, 1, 0));
    if (how == u"cancelButton")
        QVERIFY(m_driver.click(shown("intervalCancel")));
    else
        QVERIFY(answer(how));
    QTRY_VERIFY(gone("intervalPicker"));
    QCOMPARE(record().value("timelapseIntervalS"), QVariant(600));
    QVERIFY(!SnackQueue::instance()->isVisible());
}

void TestCameraSettingsScreen::workTimePickerStartsAtTheClock()
{
    QVERIFY(openSettings(Bamboo)); // 18:30 to 06:05
    const QTime now = QTime::currentTime();
    QVERIFY(press(item("startTimeRow")));
    QTRY_VERIFY(shown("timeHoursTumbler"));
    // Not at the stored time but at the clock's (a minute may pass meanwhile).
    const int hour = shown("timeHoursTumbler")->property("currentIndex").toInt();
    const int minute = shown("timeMinutesTumbler")->property("currentIndex").toInt();
    QVERIFY2(qAbs(QTime(hour, minute).secsTo(now)) < 120,
             qPrintable(QStringLiteral("%1:%2").arg(hour).arg(minute)));

    // A few rows from where they start, across midnight and the full hour as it happens.
    const int pickedHour = (hour + 23) % 24;
    const int pickedMinute = (minute + 2) % 60;
    QVERIFY(turnWheel(shown("timeHoursTumbler"), pickedHour));
    QVERIFY(turnWheel(shown("timeMinutesTumbler"), pickedMinute));
    QVERIFY(m_driver.click(shown("timeConfirm")));
    QTRY_VERIFY(gone("timePicker"));
    QCOMPARE(valueOf("startTimeRow"), QTime(pickedHour, pickedMinute).toString("HH:mm"));

    // Dismissing it changes nothing.
    QVERIFY(press(item("endTimeRow")));
    QTRY_VERIFY(shown("timeMinutesTumbler"));
    QVERIFY(turnWheel(shown("timeMinutesTumbler"),
                      (shown("timeMinutesTumbler")->property("currentIndex").toInt() + 3) % 60));
    QVERIFY(m_driver.click(shown("timeCancel")));
    QTRY_VERIFY(gone("timePicker"));
    QCOMPARE(valueOf("endTimeRow"), QStringLiteral("06:05"));
}

// The body built for Save, compared key by key with what the emulator keeps afterwards.
void TestCameraSettingsScreen::saveSendsTheWorkingCopy()
{
    QVERIFY(openSettings(Ridge));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(chooseOption(item("pirSensitivityChoice"), 2)); // low
    QVERIFY(chooseOption(item("shootModeChoice"), 2));      // photo and video
    QTRY_VERIFY(rowShown("recordAudioSwitch"));
    QVERIFY(press(item("recordAudioSwitch")));          // true to false
    QVERIFY(chooseOption(item("dateFormatChoice"), 2)); // yyyyddmm
    QTRY_COMPARE(record().value("recordAudio"), QVariant(false));
    m_driver.emulator().clearRequests();

    QVERIFY(press(item("saveButton")));
    QVERIFY(waitForMessage(QStringLiteral("Save Successful")));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));

    QCOMPARE(m_driver.emulator().requestsTo(RenamePath).size(), 0);
    const QList<QJsonObject> bodies = bodiesTo(SavePath);
    QCOMPARE(bodies.size(), 1);
    const QJsonObject body = bodies.constFirst();
    QCOMPARE(body.value("imei").toString(), Ridge);
    for (const char *local : {"workTimeStart", "workTimeEnd", "timelapseIntervalTime"})
        QVERIFY2(!body.contains(local), local);
    QCOMPARE(body.value("pirSensitivity").toString(), QStringLiteral("low"));
    QCOMPARE(body.value("shootMode").toString(), QStringLiteral("photoAndVideo"));
    QCOMPARE(body.value("recordAudio"), QJsonValue(false));
    QCOMPARE(body.value("dateFormat").toString(), QStringLiteral("yyyyddmm"));
    // Unknown keys travel back untouched; the work time is off, so its numbers stay numbers.
    QCOMPARE(body.value("gpsOnOff"), QJsonValue(true));
    QCOMPARE(body.value("sendMode").toString(), QStringLiteral("instant"));
    QCOMPARE(body.value("workTimeStartHour"), QJsonValue(8));

    const QJsonObject kept = m_driver.emulator().device(Ridge).value("settings").toObject();
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == u"waitSynced")
            continue;
        QVERIFY2(kept.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ") +
                            QJsonDocument(QJsonArray{it.value(), kept.value(it.key())}).toJson()));
    }
    // Waiting for the camera now.
    QCOMPARE(kept.value("waitSynced"), QJsonValue(1));
    // The camera list was read again after the save.
    QVERIFY(!m_driver.emulator().requestsTo(ListPath).isEmpty());
}

void TestCameraSettingsScreen::saveWithWorkTimeOnSendsTexts()
{
    QVERIFY(openSettings(Bamboo)); // work time on, 18:30 to 06:05
    // Each field's picker writes its own time.
    const struct {
        const char *row;
        int hour;
        int minute;
        const char *shown;
    } picks[] = {{"startTimeRow", 8, 0, "08:00"}, {"endTimeRow", 21, 45, "21:45"}};
    for (const auto &pick : picks) {
        QVERIFY(press(item(pick.row)));
        QTRY_VERIFY(opened("timePicker"));
        // Where the wheels come to rest; turning them by hand is workTimePickerStartsAtTheClock's.
        for (const auto &[wheel, index] : {std::pair{"timeHoursTumbler", pick.hour},
                                           std::pair{"timeMinutesTumbler", pick.minute}}) {
            QQuickItem *tumbler = shown(wheel);
            QTRY_VERIFY(!tumbler->property("moving").toBool());
            QVERIFY(tumbler->setProperty("currentIndex", index));
            QTRY_COMPARE(tumbler->property("currentIndex").toInt(), index);
        }
        QVERIFY(m_driver.click(shown("timeConfirm")));
        QTRY_VERIFY(gone("timePicker"));
        QCOMPARE(valueOf(pick.row), QString::fromLatin1(pick.shown));
    }
    QCOMPARE(valueOf("startTimeRow"), QStringLiteral("08:00"));
    m_driver.emulator().clearRequests();
    QVERIFY(press(item("saveButton")));
    QVERIFY(waitForMessage(QStringLiteral("Save Successful")));

    const QJsonObject body = bodiesTo(SavePath).value(0);
    QCOMPARE(body.value("workTimeStartHour"), QJsonValue("08"));
    QCOMPARE(body.value("workTimeStartMinute"), QJsonValue("00"));
    QCOMPARE(body.value("workTimeEndHour"), QJsonValue("21"));
    QCOMPARE(body.value("workTimeEndMinute"), QJsonValue("45"));
    const QJsonObject kept = m_driver.emulator().device(Bamboo).value("settings").toObject();
    QCOMPARE(kept.value("workTimeStartHour"), QJsonValue(8));
    QCOMPARE(kept.value("workTimeEndMinute"), QJsonValue(45));
    QCOMPARE(kept.value("timelapseIntervalS"), QJsonValue(600));
}

void TestCameraSettingsScreen::renameOnlyWhenTheNameChanged_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name"); // typed into the field; "-" leaves it alone
    QTest::addColumn<int>("renames");
    QTest::newRow("unchanged") << Ridge << "-" << 0;
    QTest::newRow("new name") << Ridge << "Ridge Trail South" << 1;
    QTest::newRow("emptied") << Ridge << "" << 1;
    QTest::newRow("the unnamed camera left unnamed") << Unnamed << "-" << 0;
}

void TestCameraSettingsScreen::renameOnlyWhenTheNameChanged()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(int, renames);

    QVERIFY(openSettings(imei));
    if (name != u"-")
        QVERIFY(m_driver.fill(item("nameField"), name));
    m_driver.emulator().clearRequests();
    QVERIFY(press(item("saveButton")));
    QVERIFY(waitForMessage(QStringLiteral("Save Successful")));
    const QList<QJsonObject> bodies = bodiesTo(RenamePath);
    QCOMPARE(bodies.size(), renames);
    if (renames) {
        QCOMPARE(bodies.constFirst().value("imei").toString(), imei);
        QCOMPARE(bodies.constFirst().value("cameraName"), QJsonValue(name));
        QCOMPARE(m_driver.emulator().device(imei)["camera"].toObject()["cameraName"].toString(),
                 name);
        // The rename goes first.
        const QJsonArray requests = m_driver.emulator().requests();
        QStringList paths;
        for (const QJsonValue &request : requests)
            paths << request.toObject().value("path").toString();
        QVERIFY(paths.indexOf(RenamePath) < paths.indexOf(SavePath));
    }
}

void TestCameraSettingsScreen::saveFailureKeepsTheEdits_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}} << "Save failed: ";
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>busy</html>"},
                                             {"contentType", "text/html"}}
                              << "Save failed: ";
    // A request that outlasts its deadline is the controller's (tst_camerasettingscontroller).
}

void TestCameraSettingsScreen::leavingWhileTheCloudAnswersShowsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("control"); // pressed, and confirmed where it asks
    // Answered once the page is gone, or while it is still sliding out (left at Back).
    QTest::addColumn<bool>("sliding");
    QTest::newRow("settings") << SavePath << "saveButton" << false;
    // The camera list reloads after the settings were stored, before the page closes.
    QTest::newRow("reload") << ListPath << "saveButton" << false;
    QTest::newRow("report status") << ReportPath << "reportStatusControl" << false;
    QTest::newRow("unbind") << "/apiAppCamera/delCamera"
                            << "unbindControl" << false;
    QTest::newRow("reload, the page sliding out") << ListPath << "saveButton" << true;
    QTest::newRow("report status, the page sliding out")
        << ReportPath << "reportStatusControl" << true;
}

// Back while the cloud has not answered yet: the answer, when it comes, shows nothing and
// runs nothing against the page that is gone.
void TestCameraSettingsScreen::leavingWhileTheCloudAnswersShowsNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, control);
    QFETCH(bool, sliding);
    QVERIFY(openSettings(Ridge));
    QVERIFY(chooseOption(item("pirSensitivityChoice"), 2));
    // A status report that was answered would reload at once.
    controller()->setReloadDelayMs(0);
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    m_driver.emulator().clearRequests();
    QVERIFY(leaveDuringRequest(
        path,
        [&] {
            if (!press(m_driver.find(control)))
                return false;
            return control == u"saveButton" || control == u"reportStatusControl" ||
                   (QTest::qWaitFor([this] { return opened("confirmDialog"); }) &&
                    m_driver.click(shown("confirmAccept")) &&
                    QTest::qWaitFor([this] { return gone("confirmDialog"); }));
        },
        [&] {
            if (!m_driver.click(item("backButton")))
                return false;
            // Sliding: the answer comes while the page is still drawn, on its way out.
            return sliding ? m_driver.stackBusy() : waitForTopPage(QStringLiteral("authWrapper"));
        }));
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));
    QVERIFY(!m_driver.snackVisible());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(m_driver.emulator().requestsTo(SettingsPath).size(), 0);
}

void TestCameraSettingsScreen::saveFailureKeepsTheEdits()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    QVERIFY(openSettings(Ridge));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(m_driver.fill(item("nameField"), QStringLiteral("Renamed")));
    QVERIFY(chooseOption(item("pirSensitivityChoice"), 1)); // middle
    fault.insert("path", SavePath);
    QVERIFY(m_driver.emulator().setFault(fault));
    m_driver.emulator().clearRequests();

    QVERIFY(press(item("saveButton")));
    QTRY_VERIFY(!item("saveButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackText().startsWith(message), 20000);
    QTRY_VERIFY(item("settingsForm"));
    QVERIFY(item("saveButton")->isEnabled());
    QCOMPARE(topPage(), m_page);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(textOf(item("nameField")), QStringLiteral("Renamed"));
    QCOMPARE(choiceText("pirSensitivity"), QStringLiteral("Middle"));
    // The rename went through before the failure; the next Save sends it again.
    QCOMPARE(m_driver.emulator().device(Ridge)["camera"].toObject()["cameraName"].toString(),
             QStringLiteral("Renamed"));
    m_driver.emulator().clearFaults();
    m_driver.clearSnacks();
    m_driver.emulator().clearRequests();
    QVERIFY(press(item("saveButton")));
    QVERIFY(waitForMessage(QStringLiteral("Save Successful")));
    QCOMPARE(bodiesTo(RenamePath).size(), 1);
    QCOMPARE(m_driver.emulator().device(Ridge)["settings"].toObject()["pirSensitivity"].toString(),
             QStringLiteral("middle"));
}

void TestCameraSettingsScreen::loadFailures_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QJsonObject>("settings"); // merged into the record
    QTest::addColumn<QString>("message");      // its start; empty: none

    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}} << QJsonObject{}
                              << "Failed to get settings: ";
    QTest::newRow("dropped connection")
        << QJsonObject{{"drop", true}} << QJsonObject{} << "Failed to get settings: ";
    QTest::newRow("a refusal without data: nothing shown")
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "no"}}}} << QJsonObject{}
        << "";
    QTest::newRow("an interval with a fraction")
        << QJsonObject{} << QJsonObject{{"timelapseIntervalS", 300.5}}
        << "Failed to get settings: ";
}

void TestCameraSettingsScreen::loadFailures()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QJsonObject, settings);
    QFETCH(QString, message);

    if (!fault.isEmpty()) {
        fault.insert("path", SettingsPath);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    if (!settings.isEmpty())
        QVERIFY(m_driver.emulator().updateDevice(Ridge, {{"settings", settings}}));
    m_page = openPage(QStringLiteral("CameraSettingsScreen"), settingsInputs(Ridge));
    QVERIFY(m_page);
    QTRY_VERIFY(!m_driver.emulator().requestsTo(SettingsPath).isEmpty());
    if (message.isEmpty()) {
        // Its answer has come, and said nothing.
        QTRY_VERIFY_WITH_TIMEOUT(callsAnswered(), 15000);
        m_driver.settle();
        QVERIFY(!SnackQueue::instance()->isVisible());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackText().startsWith(message), 15000);
    }
    // The progress indicator stays and Save cannot be pressed.
    QVERIFY(item("loadingIndicator"));
    QVERIFY(!item("settingsForm"));
    QVERIFY(!item("saveButton")->isEnabled());
}

void TestCameraSettingsScreen::confirmationsAnswerNo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("how");

    const struct {
        const char *name;
        const char *control;
        const char *title;
        const char *text;
        const char *confirm;
        const char *colour;
    } commands[] = {
        {"format", "formatSdCardControl", "Format SD Card",
         "Format SD card? All data will be erased.", "Confirm", "danger"},
        {"clear gallery", "clearGalleryControl", "Clear Gallery",
         "Are you sure you want to delete all photos and videos from this camera? This action "
         "cannot be undone!",
         "Confirm", "warning"},
        {"unbind", "unbindControl", "Unbind Camera", "Unbind this camera?", "Unbind",
         "danger"},
    };
    for (const auto &command : commands) {
        for (const char *how : {"cancel", "outside", "escape"})
            QTest::addRow("%s, %s", command.name, how)
                << command.control << command.title << command.text << command.confirm
                << command.colour << how;
    }
}

void TestCameraSettingsScreen::confirmationsAnswerNo()
{
    QFETCH(QString, control);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, confirm);
    QFETCH(QString, colour);
    QFETCH(QString, how);

    QVERIFY(openSettings(Ridge));
    m_driver.emulator().clearRequests();
    QVERIFY(press(m_driver.find(control)));
    QTRY_VERIFY(opened("confirmDialog"));
    QCOMPARE(textOf(findItem(m_driver.window(), "confirmText")), text);
    QCOMPARE(textOf(shown("confirmCancel")), QStringLiteral("Cancel"));
    QQuickItem *accept = shown("confirmAccept");
    QCOMPARE(textOf(accept), confirm);
    QCOMPARE(accept->property("fill").value<QColor>(), AppColorScheme::light().role(colour));
    // Cancel is at the left of the confirming button.
    QVERIFY(shown("confirmCancel")->mapToScene({0, 0}).x() < accept->mapToScene({0, 0}).x());
    QCOMPARE(textOf(popup("confirmDialog"), "title"), title);

    QVERIFY(answer(how));
    QTRY_VERIFY(gone("confirmDialog"));
    QVERIFY(!SnackQueue::instance()->isVisible());
    QCOMPARE(topPage(), m_page);
    // Nothing was sent: a command sent now, and answered, is the only request.
    QVERIFY(press(item("reportStatusControl")));
    QVERIFY(waitForMessage(QStringLiteral("Status update requested")));
    const QJsonArray requests = m_driver.emulator().requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toObject().value("path").toString(), ReportPath);
}

void TestCameraSettingsScreen::commandsSucceed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    const QJsonObject imei{{"imei", Ridge}};
    const QJsonObject refusal{{"refusal", QJsonObject{{"code", 500}, {"msg", "refused"}}}};
    QTest::newRow("format") << "formatSdCardControl"
                            << "/apiAppMedia/formatSdcard" << imei << QJsonObject{}
                            << "Format request sent";
    QTest::newRow("format refused with code 500: still sent")
        << "formatSdCardControl"
        << "/apiAppMedia/formatSdcard" << imei << refusal << "Format request sent";
    QTest::newRow("report status, no dialog")
        << "reportStatusControl"
        << "/apiAppMedia/reportStatus" << imei << QJsonObject{} << "Status update requested";
    QTest::newRow("report status refused with code 500")
        << "reportStatusControl"
        << "/apiAppMedia/reportStatus" << imei << refusal << "Status update requested";
    QTest::newRow("clear gallery")
        << "clearGalleryControl"
        << "/apiAppMedia/deleteSDMedias"
        << QJsonObject{{"imei", Ridge}, {"deleteAll", true}, {"ids", QJsonArray()}} << QJsonObject{}
        << "Clear gallery request sent";
    QTest::newRow("clear gallery refused with code 500")
        << "clearGalleryControl"
        << "/apiAppMedia/deleteSDMedias"
        << QJsonObject{{"imei", Ridge}, {"deleteAll", true}, {"ids", QJsonArray()}} << refusal
        << "Clear gallery request sent";
}

void TestCameraSettingsScreen::commandsSucceed()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    QVERIFY(openSettings(Ridge));
    if (!fault.isEmpty()) {
        fault.insert("path", path);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    m_driver.emulator().clearRequests();
    QVERIFY(press(m_driver.find(control)));
    if (control != u"reportStatusControl") {
        QTRY_VERIFY(shown("confirmAccept"));
        QCOMPARE(m_driver.emulator().requestsTo(path).size(), 0);
        QVERIFY(m_driver.click(shown("confirmAccept")));
    }
    QVERIFY(waitForMessage(message));
    QCOMPARE(bodiesTo(path), (QList<QJsonObject>{body}));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    QCOMPARE(topPage(), m_page);
    if (fault.isEmpty() && path != u"/apiAppMedia/reportStatus")
        QCOMPARE(m_driver.emulator().device(Ridge).value("mediaCount").toInt(), 0);
}

void TestCameraSettingsScreen::commandsFail_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("format") << "formatSdCardControl"
                            << "/apiAppMedia/formatSdcard"
                            << "Request failed: ";
    // The fixed Chinese text, also with the interface in English.
    QTest::newRow("report status") << "reportStatusControl"
                                   << "/apiAppMedia/reportStatus"
                                   << "请求失败: ";
    QTest::newRow("clear gallery") << "clearGalleryControl"
                                   << "/apiAppMedia/deleteSDMedias"
                                   << "Request failed: ";
    QTest::newRow("unbind") << "unbindControl"
                            << "/apiAppCamera/delCamera"
                            << "Unbind failed: ";
}

void TestCameraSettingsScreen::commandsFail()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(QString, message);

    QVERIFY(openSettings(Ridge));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(m_driver.emulator().setFault({{"path", path}, {"status", 503}}));
    m_driver.emulator().clearRequests();
    QVERIFY(press(m_driver.find(control)));
    if (control != u"reportStatusControl") {
        QTRY_VERIFY(shown("confirmAccept"));
        QVERIFY(m_driver.click(shown("confirmAccept")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackText().startsWith(message), 15000);
    // The error's description follows the words.
    QVERIFY2(m_driver.snackText().size() > message.size(), qPrintable(m_driver.snackText()));
    // A failed status report schedules no reload.
    QCOMPARE(controller()->scheduledReloads(), 0);
    QCOMPARE(topPage(), m_page);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), 0);
    // A failed status report reloads nothing.
    QCOMPARE(m_driver.emulator().requestsTo(SettingsPath).size(), 0);
}

void TestCameraSettingsScreen::reportStatusReloadsEachTime()
{
    QVERIFY(openSettings(Ridge));
    QCOMPARE(controller()->reloadDelayMs(), 1000);
    // Each reload waits for its report's answer and its delay; the test shortens the delay.
    controller()->setReloadDelayMs(100);
    m_driver.emulator().clearRequests();
    QVERIFY(m_driver.emulator().hold(ReportPath, 2));
    QVERIFY(press(item("reportStatusControl")));
    QVERIFY(press(item("reportStatusControl")));
    QTRY_COMPARE(m_driver.emulator().heldCount(ReportPath), 2);
    QCOMPARE(m_driver.emulator().requestsTo(SettingsPath).size(), 0);
    QCOMPARE(m_driver.emulator().release(ReportPath), 2);
    QTRY_COMPARE(SnackQueue::instance()->pending() + (SnackQueue::instance()->isVisible() ? 1 : 0),
                 2);
    QCOMPARE(SnackQueue::instance()->text(), QStringLiteral("Status update requested"));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.emulator().requestsTo(SettingsPath).size(), 2, 5000);
    // The form stayed up meanwhile.
    QVERIFY(item("settingsForm"));
}

// A reload that arrives while the user edits keeps the edits on top of the new record.
void TestCameraSettingsScreen::reloadKeepsTheEdits()
{
    QVERIFY(openSettings(Ridge));
    QVERIFY(chooseOption(item("pirSensitivityChoice"), 2)); // low
    // Meanwhile the camera's record changed on the cloud.
    QVERIFY(m_driver.emulator().updateDevice(
        Ridge,
        {{"settings", QJsonObject{{"photoResolution", "16M"}, {"pirSensitivity", "middle"}}}}));
    m_driver.emulator().clearRequests();
    controller()->setReloadDelayMs(0);
    QVERIFY(press(item("reportStatusControl")));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.emulator().requestsTo(SettingsPath).size(), 1, 5000);
    QTRY_COMPARE(choiceText("photoResolution"), QStringLiteral("16MP"));
    QCOMPARE(choiceText("pirSensitivity"), QStringLiteral("Low"));
}

void TestCameraSettingsScreen::unbindClosesWithTrue()
{
    QVERIFY(openSettings(Ridge));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    m_driver.emulator().clearRequests();
    QVERIFY(press(item("unbindControl")));
    QTRY_VERIFY(shown("confirmAccept"));
    QVERIFY(m_driver.click(shown("confirmAccept")));
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper"), 15000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    const QList<QJsonObject> unbinds = bodiesTo("/apiAppCamera/delCamera");
    QCOMPARE(unbinds.size(), 1);
    QCOMPARE(unbinds.constFirst(), (QJsonObject{{"imei", Ridge}}));
    // The list was reloaded before the page closed, and no longer has the camera.
    QVERIFY(!m_driver.emulator().requestsTo(ListPath).isEmpty());
    QCOMPARE(m_driver.emulator().device(Ridge).value("owner").toString(), QString());
    QVERIFY(!SnackQueue::instance()->isVisible());
}

void TestCameraSettingsScreen::locationLineCopies()
{
    QVERIFY(openSettings(Ridge));
    QCOMPARE(textOf(item("locationText")), QStringLiteral("30.3456, 119.4421"));
    QCOMPARE(textOf(item("locationName")),
             QStringLiteral("Tianmu Mountain, Lin'an District, Hangzhou"));
    QGuiApplication::clipboard()->clear();
    doubleClick(item("locationLine"));
    QVERIFY(waitForMessage(QStringLiteral("Copied: 30.3456, 119.4421")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("30.3456, 119.4421"));
    // Shown for one second, then gone; the double click opened nothing.
    QCOMPARE(SnackQueue::instance()->durationMs(), 1000);
    QVERIFY(!m_page->findChild<QObject *>("locationClickTimer")->property("running").toBool());
    QTRY_VERIFY(!SnackQueue::instance()->isVisible());
    QCOMPARE(topPage(), m_page);
}

void TestCameraSettingsScreen::locationLineWithoutPosition()
{
    QVERIFY(openSettings(Workshop));
    QCOMPARE(textOf(item("locationText")), QStringLiteral("Location not set"));
    QVERIFY(!item("locationName"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    doubleClick(item("locationLine"));
    // The double click stopped the click's wait for a second one: nothing will open.
    QVERIFY(!m_page->findChild<QObject *>("locationClickTimer")->property("running").toBool());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!SnackQueue::instance()->isVisible());
    QCOMPARE(topPage(), m_page);

    // A click opens the picker with 0 and 0 for the unknown position.
    QVERIFY(press(item("locationLine")));
    QVERIFY(waitForTopPage(QStringLiteral("locationPickerScreen")));
    QCOMPARE(topPage()->property("latitude").toDouble(), 0.0);
    QCOMPARE(topPage()->property("longitude").toDouble(), 0.0);
    QCOMPARE(topPage()->property("imei").toString(), Workshop);
}

// The picker stores a new position; back on the page the line shows what the reloaded
// camera list says.
void TestCameraSettingsScreen::pickerRoundTripReloadsTheLocation()
{
    QVERIFY(openSettings(Ridge));
    QVERIFY(press(item("locationLine")));
    QVERIFY(waitForTopPage(QStringLiteral("locationPickerScreen")));
    QQuickItem *picker = topPage();
    QObject *pickerController = picker->findChild<QObject *>(QStringLiteral("pickerController"));
    QVERIFY(pickerController);
    QCOMPARE(picker->property("latitude").toDouble(), 30.3456);
    QCOMPARE(picker->property("longitude").toDouble(), 119.4421);
    QTRY_VERIFY_WITH_TIMEOUT(!textOf(m_driver.find("addressText", picker)).startsWith(u"Getting"),
                             10000);
    // Half a view west: the centre moves east.
    QQuickItem *map = m_driver.find("pickerMap", picker);
    drag(map->mapToScene({map->width() / 2, map->height() / 2}), QPointF(-120, 0));
    QTRY_VERIFY(pickerController->property("currentLongitude").toDouble() > 119.4421);
    const double longitude = pickerController->property("currentLongitude").toDouble();
    // The address of the new centre has come (it may be the same place's).
    QTRY_VERIFY_WITH_TIMEOUT(!pickerController->property("geocoding").toBool(), 10000);
    QVERIFY(!pickerController->property("address").toString().isEmpty());
    m_driver.emulator().clearRequests();
    QVERIFY(press(m_driver.find("confirmLocationButton", picker)));
    QVERIFY(waitForMessage(QStringLiteral("Location Updated")));
    QVERIFY(waitForTopPage(QStringLiteral("cameraSettingsScreen")));

    QTRY_VERIFY(!m_driver.emulator().requestsTo(ListPath).isEmpty());
    const QJsonObject camera = m_driver.emulator().device(Ridge).value("camera").toObject();
    QCOMPARE(camera.value("longitude").toDouble(), longitude);
    const auto shortest = [](double value) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    };
    QTRY_COMPARE(textOf(item("locationText")), shortest(camera.value("latitude").toDouble()) +
                                                   QStringLiteral(", ") + shortest(longitude));
    QTRY_COMPARE(textOf(item("locationName")), camera.value("locationName").toString());
}

void TestCameraSettingsScreen::accessibleNamesAreTheLabels()
{
    QVERIFY(openSettings(Ridge));
    const auto name = [](QQuickItem *control) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        return face ? face->text(QAccessible::Name) : QString();
    };
    QCOMPARE(name(item("saveButton")), QStringLiteral("Save"));
    QCOMPARE(name(item("workModeChoice")), QStringLiteral("Work Mode"));
    QCOMPARE(name(item("loopRecordSwitch")), QStringLiteral("Loop Recording"));
    QCOMPARE(name(item("unbindControl")), QStringLiteral("Unbind Device"));
    QCOMPARE(name(item("nameField")), QStringLiteral("Camera Name"));
    QCOMPARE(name(item("backButton")), QStringLiteral("Back"));
}

void TestCameraSettingsScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    QVERIFY(
        forEachLook([this] { return openSettings(Bamboo) != nullptr; },
                    [this](const QString &look) {
                        QQuickItem *flick = item("settingsForm");
                        flick->setProperty("contentY", 0);
                        QVERIFY(m_driver.screenshot(QStringLiteral("settings") + look));
                        flick->setProperty("contentY", flick->property("contentHeight").toReal() -
                                                           flick->height());
                        QVERIFY(m_driver.screenshot(QStringLiteral("settings-foot") + look));
                        QVERIFY(press(item("unbindControl")));
                        QTRY_VERIFY(opened("confirmDialog"));
                        QVERIFY(m_driver.screenshot(QStringLiteral("settings-confirm") + look));
                        m_driver.key(Qt::Key_Escape);
                        QTRY_VERIFY(gone("confirmDialog"));
                        QVERIFY(press(item("captureIntervalRow")));
                        QTRY_VERIFY(opened("intervalPicker"));
                        QVERIFY(m_driver.screenshot(QStringLiteral("settings-interval") + look));
                        m_driver.key(Qt::Key_Escape);
                        QTRY_VERIFY(gone("intervalPicker"));
                        QVERIFY(press(item("startTimeRow")));
                        QTRY_VERIFY(opened("timePicker"));
                        QVERIFY(m_driver.screenshot(QStringLiteral("settings-time") + look));
                        m_driver.key(Qt::Key_Escape);
                        QTRY_VERIFY(gone("timePicker"));
                    }));
}

ZZ_TEST_MAIN(TestCameraSettingsScreen)
#include "tst_camerasettingsscreen.moc"
