// The camera settings page's work without a window, against the cloud emulator over HTTPS:
// loading the record and its failures, the body Save sends and what refusals of the rename,
// the settings update and the unbind lead to, the maintenance commands with the reload after
// a status report, the location line, and leaving while any of the page's requests is still
// on its way.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "services/ApiCall.h"
#include "settings/CameraSettingsController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101");    // motion detection, work time off
const QString Bamboo = QStringLiteral("861234056000102");   // work time on, 18:30 to 06:05
const QString Workshop = QStringLiteral("861234056000106"); // no position

const QString SettingsPath = QStringLiteral("/apiAppCamera/settingsCamera");
const QString SavePath = QStringLiteral("/apiAppCamera/updateSettingsCamera");
const QString RenamePath = QStringLiteral("/apiAppCamera/updateNameCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString UnbindPath = QStringLiteral("/apiAppCamera/delCamera");
const QString FormatPath = QStringLiteral("/apiAppMedia/formatSdcard");
const QString ReportPath = QStringLiteral("/apiAppMedia/reportStatus");
const QString ClearPath = QStringLiteral("/apiAppMedia/deleteSDMedias");

const QJsonObject Refusal{{"refusal", QJsonObject{{"code", 500}, {"msg", "refused"}}}};

QJsonObject faultAt(const QString &path, QJsonObject fault)
{
    fault.insert("path", path);
    return fault;
}

} // namespace

class TestCameraSettingsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void load_data();
    void load();
    void edits();
    void intervalRule_data();
    void intervalRule();
    void saveBody_data();
    void saveBody();
    void saveFailures_data();
    void saveFailures();
    void commands_data();
    void commands();
    void reportStatusReloadsOncePerReport();
    void leavingDropsScheduledReloads();
    void copyCoordinates_data();
    void copyCoordinates();
    void locationStoredReadsTheList();
    void leavingDuringARequest_data();
    void leavingDuringARequest();

private:
    // A controller for `imei` with the inputs the camera card gives it; loaded when asked.
    bool open(const QString &imei, bool loaded = true);
    // Every call the controller sent has settled.
    bool callsSettled() const;
    QStringList texts() const;
    QList<QJsonObject> bodiesTo(const QString &path);

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<CameraProvider> m_cameras;
    std::unique_ptr<CameraSettingsController> m_controller;
    std::unique_ptr<QSignalSpy> m_messages;
    std::unique_ptr<QSignalSpy> m_closes;
};

void TestCameraSettingsController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("settings-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestCameraSettingsController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(
        m_emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"))));
    m_cameras = std::make_unique<CameraProvider>(nullptr);
}

void TestCameraSettingsController::cleanup()
{
    // A case that switched the language leaves the next one in English.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    m_messages.reset();
    m_closes.reset();
    m_controller.reset();
    m_cameras.reset();
    m_emulator.release();
    m_emulator.clearFaults();
}

void TestCameraSettingsController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

bool TestCameraSettingsController::open(const QString &imei, bool loaded)
{
    const QJsonObject camera = m_emulator.device(imei).value("camera").toObject();
    m_controller = std::make_unique<CameraSettingsController>();
    m_controller->setImei(imei);
    m_controller->setCameraName(camera.value("cameraName").toString());
    m_controller->setCameras(m_cameras.get());
    m_controller->setLatitude(camera.value("latitude").toVariant());
    m_controller->setLongitude(camera.value("longitude").toVariant());
    m_controller->setLocationName(camera.value("locationName").toVariant());
    m_messages =
        std::make_unique<QSignalSpy>(m_controller.get(), &CameraSettingsController::message);
    m_closes =
        std::make_unique<QSignalSpy>(m_controller.get(), &CameraSettingsController::closeRequested);
    if (!loaded)
        return true;
    m_controller->load();
    if (!QTest::qWaitFor([this] { return !m_controller->isLoading(); }, 15000)) {
        qWarning("the settings never arrived");
        return false;
    }
    m_emulator.clearRequests();
    return true;
}

bool TestCameraSettingsController::callsSettled() const
{
    const QList<ApiCall *> calls = m_controller->findChildren<ApiCall *>();
    return std::all_of(calls.begin(), calls.end(), [](ApiCall *call) { return call->isDone(); });
}

QStringList TestCameraSettingsController::texts() const
{
    QStringList shown;
    for (const QList<QVariant> &message : std::as_const(*m_messages))
        shown << message.at(0).toString();
    return shown;
}

QList<QJsonObject> TestCameraSettingsController::bodiesTo(const QString &path)
{
    QList<QJsonObject> bodies;
    const QJsonArray requests = m_emulator.requestsTo(path);
    for (const QJsonValue &request : requests)
        bodies << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8())
                      .object();
    return bodies;
}

void TestCameraSettingsController::load_data()
{
    QTest::addColumn<QJsonObject>("fault");    // for the settings request; {} for none
    QTest::addColumn<QJsonObject>("settings"); // merged into Ridge's record first
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message"); // its start; empty: none

    QTest::newRow("the record") << QJsonObject{} << QJsonObject{} << true << "";
    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}} << QJsonObject{} << false
                              << "Failed to get settings: ";
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>busy</html>"},
                                             {"contentType", "text/html"}}
                              << QJsonObject{} << false << "Failed to get settings: ";
    // The load reads no `code`: a refusal has no record, and nothing is said.
    QTest::newRow("a refusal without data") << Refusal << QJsonObject{} << false << "";
    QTest::newRow("an interval with a fraction")
        << QJsonObject{} << QJsonObject{{"timelapseIntervalS", 300.5}} << false
        << "Failed to get settings: The capture interval is not a whole number: 300.5";
}

void TestCameraSettingsController::load()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QJsonObject, settings);
    QFETCH(bool, loaded);
    QFETCH(QString, message);

    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(faultAt(SettingsPath, fault)));
    if (!settings.isEmpty())
        QVERIFY(m_emulator.updateDevice(Ridge, {{"settings", settings}}));
    QVERIFY(open(Ridge, false));
    QSignalSpy loading(m_controller.get(), &CameraSettingsController::loadingChanged);
    QVERIFY(m_controller->isLoading());
    m_controller->load();
    QTRY_VERIFY_WITH_TIMEOUT(callsSettled(), 15000);
    QCOMPARE(m_emulator.requestsTo(SettingsPath).size(), 1);
    QCOMPARE(m_controller->isLoading(), !loaded);
    QCOMPARE(loading.size(), loaded ? 1 : 0);
    if (message.isEmpty()) {
        QCOMPARE(texts(), QStringList());
    } else {
        QCOMPARE(m_messages->size(), 1);
        QVERIFY2(texts().constFirst().startsWith(message), qPrintable(texts().constFirst()));
        QVERIFY(texts().constFirst().size() > QStringLiteral("Failed to get settings: ").size());
    }
    if (loaded) {
        const SettingsView view = m_controller->settings();
        QCOMPARE(view.record().value("pirDetDelay"), QVariant(30));
        QVERIFY(view.showsDetectionControls());
        QCOMPARE(view.choice("pirDetDelay").labels().at(view.choice("pirDetDelay").currentIndex()),
                 QStringLiteral("30 seconds"));
    } else {
        QVERIFY(m_controller->settings().record().isEmpty());
    }
}

// The copy follows the user's changes, and the view follows the language.
void TestCameraSettingsController::edits()
{
    QVERIFY(open(Ridge));
    QSignalSpy changed(m_controller.get(), &CameraSettingsController::settingsChanged);
    m_controller->choose(QStringLiteral("workMode"), 1);
    QCOMPARE(m_controller->settings().record().value("workMode"), QVariant("timelapseNormal"));
    QVERIFY(m_controller->settings().showsCaptureInterval());
    m_controller->setSwitch(QStringLiteral("recordAudio"), true);
    QVERIFY(m_controller->settings().recordAudio());
    m_controller->setWorkTime(QStringLiteral("workTimeEnd"), 21, 45);
    QCOMPARE(m_controller->settings().workTimeEndText(), QStringLiteral("21:45"));
    QCOMPARE(m_controller->settings().workTimeStartText(), QStringLiteral("08:00"));
    // Only the two time texts take a picker's result.
    m_controller->setWorkTime(QStringLiteral("timeFormat"), 1, 2);
    QCOMPARE(m_controller->settings().record().value("timeFormat"), QVariant("24h"));
    QCOMPARE(changed.size(), 3);
    QCOMPARE(m_controller->settings().captureIntervalText(), QStringLiteral("5 minutes"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(changed.size(), 4);
    QCOMPARE(m_controller->settings().captureIntervalText(), QStringLiteral("5分钟"));
    QCOMPARE(m_controller->settings().choice("workMode").title(), QStringLiteral("运行模式"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(m_controller->settings().choice("workMode").title(), QStringLiteral("Work Mode"));
    QCOMPARE(texts(), QStringList());
}

void TestCameraSettingsController::intervalRule_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");

    QTest::newRow("4 minutes 59 seconds: raised") << 0 << 4 << 59 << 300 << "5 minutes" << true;
    QTest::newRow("exactly 5 minutes") << 0 << 5 << 0 << 300 << "5 minutes" << false;
    QTest::newRow("1h 1m 1s") << 1 << 1 << 1 << 3661 << "1h 1m 1s" << false;
    QTest::newRow("1 minute 30: raised") << 0 << 1 << 30 << 300 << "5 minutes" << true;
    QTest::newRow("nothing: raised") << 0 << 0 << 0 << 300 << "5 minutes" << true;
    QTest::newRow("23 hours 59 minutes 59 seconds")
        << 23 << 59 << 59 << 86399 << "23h 59m 59s" << false;
    QTest::newRow("2 hours") << 2 << 0 << 0 << 7200 << "2 hours" << false;
}

// The capture-interval picker's Confirm: the 5-minute rule, and where the wheels start next.
void TestCameraSettingsController::intervalRule()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(bool, warned);

    QVERIFY(open(Bamboo));
    m_controller->confirmInterval(hours, minutes, seconds);
    const SettingsView view = m_controller->settings();
    QCOMPARE(view.record().value("timelapseIntervalS").toLongLong(), qint64(stored));
    QCOMPARE(view.captureIntervalText(), shown);
    QCOMPARE(texts(),
             warned ? QStringList{"Minimum timelapse interval is 5 minutes"} : QStringList());
    QCOMPARE(view.intervalHours(), stored / 3600);
    QCOMPARE(view.intervalMinutes(), stored % 3600 / 60);
    QCOMPARE(view.intervalSeconds(), stored % 60);
}

void TestCameraSettingsController::saveBody_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("settings"); // merged into the record first
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QJsonObject>("expected"); // members of the body
    QTest::addColumn<QStringList>("absent");   // keys the body must not have

    const QStringList local{"workTimeStart", "workTimeEnd", "timelapseIntervalTime"};
    QTest::newRow("work time off: the numbers as they came, unknown keys back whole")
        << Ridge << QJsonObject{} << "pirSensitivity low"
        << QJsonObject{{"imei", Ridge},          {"pirSensitivity", "low"},
                       {"workTimeStartHour", 8}, {"workTimeStartMinute", 0},
                       {"gpsOnOff", true},       {"sendMode", "instant"}}
        << local;
    QTest::newRow("work time on: the times as texts")
        << Bamboo << QJsonObject{} << "workTimeStart 8:0"
        << QJsonObject{{"workTimeStartHour", "08"},
                       {"workTimeStartMinute", "00"},
                       {"workTimeEndHour", "06"},
                       {"workTimeEndMinute", "05"},
                       {"workTimeOnOff", true}}
        << local;
    QTest::newRow("the end time picked goes into the end keys")
        << Bamboo << QJsonObject{} << "workTimeEnd 21:45"
        << QJsonObject{{"workTimeStartHour", "18"},
                       {"workTimeStartMinute", "30"},
                       {"workTimeEndHour", "21"},
                       {"workTimeEndMinute", "45"}}
        << local;
    // The fields show 00:00, but nothing was picked: the body gains no time.
    QTest::newRow("work time on without any time")
        << Bamboo
        << QJsonObject{{"workTimeStartHour", QJsonValue::Null},
                       {"workTimeStartMinute", QJsonValue::Null},
                       {"workTimeEndHour", QJsonValue::Null},
                       {"workTimeEndMinute", QJsonValue::Null}}
        << "" << QJsonObject{{"workTimeOnOff", true}}
        << local + QStringList{"workTimeStartHour", "workTimeStartMinute", "workTimeEndHour",
                               "workTimeEndMinute"};
}

void TestCameraSettingsController::saveBody()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, settings);
    QFETCH(QString, edit);
    QFETCH(QJsonObject, expected);
    QFETCH(QStringList, absent);

    if (!settings.isEmpty())
        QVERIFY(m_emulator.updateDevice(imei, {{"settings", settings}}));
    QVERIFY(open(imei));
    if (edit.isEmpty()) {
        QCOMPARE(m_controller->settings().workTimeStartText(), QStringLiteral("00:00"));
    } else {
        const QStringList words = edit.split(u' ');
        if (words.at(0) == u"pirSensitivity") {
            m_controller->choose(words.at(0), 2);
        } else {
            const QStringList clock = words.at(1).split(u':');
            m_controller->setWorkTime(words.at(0), clock.at(0).toInt(), clock.at(1).toInt());
        }
    }
    m_controller->save(m_controller->cameraName());
    QVERIFY(m_controller->isLoading());
    QVERIFY(m_controller->isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(m_closes->size(), 1, 15000);
    QCOMPARE(texts(), QStringList{"Save Successful"});
    // The list was read again before the page closes.
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    QVERIFY(!m_cameras->cameras().isEmpty());
    QCOMPARE(m_emulator.requestsTo(RenamePath).size(), 0);
    const QList<QJsonObject> bodies = bodiesTo(SavePath);
    QCOMPARE(bodies.size(), 1);
    const QJsonObject body = bodies.constFirst();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(body.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ") +
                            QJsonDocument(QJsonArray{body.value(it.key()), it.value()}).toJson()));
    for (const QString &key : absent)
        QVERIFY2(!body.contains(key), qPrintable(key));
    // The progress indicator stays until the page has closed.
    QVERIFY(m_controller->isLoading());
}

void TestCameraSettingsController::saveFailures_data()
{
    QTest::addColumn<QString>("name"); // typed into the name field
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("settingsRequests");

    QTest::newRow("settings update refused")
        << "Ridge Trail" << SavePath << Refusal << "Save failed: Exception: refused" << 1;
    QTest::newRow("settings update HTTP 503")
        << "Ridge Trail" << SavePath << QJsonObject{{"status", 503}} << "Save failed: " << 1;
    QTest::newRow("settings update without an answer in time")
        << "Ridge Trail" << SavePath << QJsonObject{{"delayMs", 12500}} << "Save failed: " << 1;
    // A failed rename stops the save: the settings are not sent.
    QTest::newRow("rename refused")
        << "Renamed" << RenamePath << Refusal << "Save failed: Exception: refused" << 0;
    QTest::newRow("rename refused without a message")
        << "Renamed" << RenamePath << QJsonObject{{"refusal", QJsonObject{{"code", 401}}}}
        << "Save failed: Exception: 401" << 0;
    QTest::newRow("rename HTTP 500")
        << "Renamed" << RenamePath << QJsonObject{{"status", 500}} << "Save failed: " << 0;
}

void TestCameraSettingsController::saveFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(int, settingsRequests);

    QVERIFY(open(Ridge));
    m_controller->choose(QStringLiteral("pirSensitivity"), 1); // middle
    QVERIFY(m_emulator.setFault(faultAt(path, fault)));
    m_controller->save(name);
    QVERIFY(m_controller->isLoading());
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->size(), 1, 20000);
    QVERIFY2(texts().constFirst().startsWith(message), qPrintable(texts().constFirst()));
    QVERIFY(texts().constFirst().size() > QStringLiteral("Save failed: ").size());
    QCOMPARE(m_emulator.requestsTo(SavePath).size(), settingsRequests);
    // Back to editing, the edits kept; the page stays and the list is not read.
    QVERIFY(!m_controller->isLoading());
    QVERIFY(!m_controller->isBusy());
    QCOMPARE(m_closes->size(), 0);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    QCOMPARE(m_controller->settings().record().value("pirSensitivity"), QVariant("middle"));

    // The next Save sends the rename again, then the settings.
    m_emulator.clearFaults();
    m_emulator.clearRequests();
    m_controller->save(name);
    QTRY_COMPARE_WITH_TIMEOUT(m_closes->size(), 1, 15000);
    QCOMPARE(texts().constLast(), QStringLiteral("Save Successful"));
    QCOMPARE(bodiesTo(RenamePath), (QList<QJsonObject>{{{"imei", Ridge}, {"cameraName", name}}}));
    QCOMPARE(m_emulator.device(Ridge)["settings"].toObject()["pirSensitivity"].toString(),
             QStringLiteral("middle"));
}

void TestCameraSettingsController::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("message"); // its start; empty: none
    QTest::addColumn<bool>("closes");

    const QJsonObject imei{{"imei", Ridge}};
    const QJsonObject all{{"imei", Ridge}, {"deleteAll", true}, {"ids", QJsonArray()}};
    const QJsonObject unavailable{{"status", 503}};
    QTest::newRow("format") << "formatSdCard" << FormatPath << QJsonObject{} << imei
                            << "Format request sent" << false;
    // The replies of the first three are not examined.
    QTest::newRow("format refused: still sent")
        << "formatSdCard" << FormatPath << Refusal << imei << "Format request sent" << false;
    QTest::newRow("format failed")
        << "formatSdCard" << FormatPath << unavailable << imei << "Request failed: " << false;
    QTest::newRow("report status") << "reportStatus" << ReportPath << QJsonObject{} << imei
                                   << "Status update requested" << false;
    QTest::newRow("report status refused: still requested")
        << "reportStatus" << ReportPath << Refusal << imei << "Status update requested" << false;
    // The fixed Chinese text, with the interface in English.
    QTest::newRow("report status failed")
        << "reportStatus" << ReportPath << unavailable << imei << "请求失败: " << false;
    QTest::newRow("clear gallery") << "clearGallery" << ClearPath << QJsonObject{} << all
                                   << "Clear gallery request sent" << false;
    QTest::newRow("clear gallery refused: still sent")
        << "clearGallery" << ClearPath << Refusal << all << "Clear gallery request sent" << false;
    QTest::newRow("clear gallery failed")
        << "clearGallery" << ClearPath << unavailable << all << "Request failed: " << false;
    QTest::newRow("unbind") << "unbind" << UnbindPath << QJsonObject{} << imei << "" << true;
    QTest::newRow("unbind refused") << "unbind" << UnbindPath << Refusal << imei
                                    << "Unbind failed: Exception: refused" << false;
    QTest::newRow("unbind failed")
        << "unbind" << UnbindPath << unavailable << imei << "Unbind failed: " << false;
}

void TestCameraSettingsController::commands()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(QJsonObject, fault);
    QFETCH(QJsonObject, body);
    QFETCH(QString, message);
    QFETCH(bool, closes);

    QVERIFY(open(Ridge));
    m_controller->setReloadDelayMs(60000);
    QSignalSpy asked(m_controller.get(), &CameraSettingsController::confirmationRequested);
    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(faultAt(path, fault)));
    const qsizetype calls = m_controller->findChildren<ApiCall *>().size();
    m_controller->startCommand(command);
    // Three ask first; the status report goes at once.
    QCOMPARE(asked.size(), command == u"reportStatus" ? 0 : 1);
    if (!asked.isEmpty()) {
        const auto view = asked.constFirst().at(0).value<MaintenanceCommandView>();
        QCOMPARE(view.id(), command);
        QVERIFY(!view.titleKey().isEmpty());
        // Asking sends nothing.
        QCOMPARE(m_controller->findChildren<ApiCall *>().size(), calls);
        m_controller->runCommand(command);
    }
    // No busy state: the page stays as it is while the command runs.
    QVERIFY(!m_controller->isBusy());
    if (closes) {
        QTRY_COMPARE_WITH_TIMEOUT(m_closes->size(), 1, 15000);
        QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
        QCOMPARE(m_emulator.device(Ridge).value("owner").toString(), QString());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_messages->size(), 1, 15000);
        QTRY_VERIFY(callsSettled());
        QCOMPARE(m_closes->size(), 0);
        QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    }
    QCOMPARE(m_messages->size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(texts().constFirst().startsWith(message), qPrintable(texts().constFirst()));
    if (message.endsWith(u": "))
        QVERIFY2(texts().constFirst().size() > message.size(), qPrintable(texts().constFirst()));
    QCOMPARE(bodiesTo(path), QList<QJsonObject>{body});
    // Only a status report that got an answer reloads the settings.
    QCOMPARE(m_controller->scheduledReloads(),
             command == u"reportStatus" && message.startsWith(u"Status") ? 1 : 0);
}

void TestCameraSettingsController::reportStatusReloadsOncePerReport()
{
    QVERIFY(open(Ridge));
    m_controller->setReloadDelayMs(50);
    m_controller->choose(QStringLiteral("pirSensitivity"), 2); // low
    QVERIFY(
        m_emulator.updateDevice(Ridge, {{"settings", QJsonObject{{"photoResolution", "16M"}}}}));
    m_controller->runCommand(QStringLiteral("reportStatus"));
    m_controller->runCommand(QStringLiteral("reportStatus"));
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.requestsTo(SettingsPath).size(), 2, 15000);
    QTRY_VERIFY(callsSettled());
    QCOMPARE(texts(), (QStringList{"Status update requested", "Status update requested"}));
    QCOMPARE(m_controller->scheduledReloads(), 0);
    // The form never went back to loading; the reload came in under the edits.
    QVERIFY(!m_controller->isLoading());
    QCOMPARE(m_controller->settings().record().value("photoResolution"), QVariant("16M"));
    QCOMPARE(m_controller->settings().record().value("pirSensitivity"), QVariant("low"));
}

void TestCameraSettingsController::leavingDropsScheduledReloads()
{
    QVERIFY(open(Ridge));
    m_controller->setReloadDelayMs(60000);
    m_controller->runCommand(QStringLiteral("reportStatus"));
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->size(), 1, 15000);
    QCOMPARE(m_controller->scheduledReloads(), 1);
    m_controller->leave();
    QCOMPARE(m_controller->scheduledReloads(), 0);
    // A page that was left sends nothing more.
    m_controller->load();
    m_controller->runCommand(QStringLiteral("formatSdCard"));
    m_controller->save(QStringLiteral("Another"));
    m_controller->locationStored();
    QVERIFY(!m_cameras->isLoading());
    QCOMPARE(m_controller->findChildren<ApiCall *>().size(), 0);
}

void TestCameraSettingsController::copyCoordinates_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("copied");
    QTest::newRow("a position") << Ridge << "30.3456, 119.4421";
    QTest::newRow("no position") << Workshop << "";
}

void TestCameraSettingsController::copyCoordinates()
{
    QFETCH(QString, imei);
    QFETCH(QString, copied);

    QVERIFY(open(imei, false));
    QCOMPARE(m_controller->positionText(), copied);
    QCOMPARE(m_controller->copyCoordinates(), copied);
    if (copied.isEmpty()) {
        QCOMPARE(m_messages->size(), 0);
        QCOMPARE(m_controller->pickerLatitude(), 0.0);
        return;
    }
    QCOMPARE(m_messages->size(), 1);
    const QList<QVariant> message = m_messages->constFirst();
    QCOMPARE(message.at(0).toString(), QStringLiteral("Copied: ") + copied);
    QCOMPARE(message.at(1).toString(), QStringLiteral("default"));
    // Shown for one second, not the default four.
    QCOMPARE(message.at(2).toInt(), 1000);
    QCOMPARE(m_controller->placeName(),
             QStringLiteral("Tianmu Mountain, Lin'an District, Hangzhou"));
    QCOMPARE(m_controller->pickerLatitude(), 30.3456);
}

// After the location picker stored a position, the line shows what the reloaded list says.
void TestCameraSettingsController::locationStoredReadsTheList()
{
    QVERIFY(open(Workshop, false));
    QCOMPARE(m_controller->positionText(), QString());
    QVERIFY(m_emulator.updateDevice(Workshop,
                                    {{"camera", QJsonObject{{"latitude", "22.5"},
                                                            {"longitude", 114.0},
                                                            {"locationName", "Harbour Gate"}}}}));
    QSignalSpy moved(m_controller.get(), &CameraSettingsController::positionChanged);
    m_controller->locationStored();
    QVERIFY(moved.wait(15000));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    QCOMPARE(m_controller->positionText(), QStringLiteral("22.5, 114.0"));
    QCOMPARE(m_controller->placeName(), QStringLiteral("Harbour Gate"));
    QCOMPARE(m_controller->pickerLongitude(), 114.0);
    QCOMPARE(m_messages->size(), 0);
}

void TestCameraSettingsController::leavingDuringARequest_data()
{
    QTest::addColumn<QString>("path");   // held while the page is left
    QTest::addColumn<QString>("action"); // what the page does first
    QTest::addColumn<bool>("loaded");

    QTest::newRow("load") << SettingsPath << "load" << false;
    QTest::newRow("rename") << RenamePath << "save Renamed" << true;
    QTest::newRow("save") << SavePath << "save" << true;
    QTest::newRow("the list after the save") << ListPath << "save" << true;
    QTest::newRow("format") << FormatPath << "formatSdCard" << true;
    QTest::newRow("report status") << ReportPath << "reportStatus" << true;
    QTest::newRow("the reload after a status report") << SettingsPath << "reportStatus" << true;
    QTest::newRow("clear gallery") << ClearPath << "clearGallery" << true;
    QTest::newRow("unbind") << UnbindPath << "unbind" << true;
    QTest::newRow("the list after the unbind") << ListPath << "unbind" << true;
    QTest::newRow("the list after the location picker") << ListPath << "locationStored" << true;
}

// The page is left while the cloud holds an answer: when it comes, nothing is said, nothing
// closes, nothing more is sent and nothing is scheduled.
void TestCameraSettingsController::leavingDuringARequest()
{
    QFETCH(QString, path);
    QFETCH(QString, action);
    QFETCH(bool, loaded);

    QVERIFY(open(Ridge, loaded));
    m_controller->setReloadDelayMs(0);
    // Meanwhile the cloud's record and position changed: an answer taken would show it.
    QVERIFY(m_emulator.updateDevice(
        Ridge, {{"settings", QJsonObject{{"photoResolution", "16M"}}},
                {"camera", QJsonObject{{"latitude", 22.5}, {"longitude", 114.0}}}}));
    const SettingsView before = m_controller->settings();
    const QString position = m_controller->positionText();
    QVERIFY(m_emulator.hold(path));
    const QStringList words = action.split(u' ');
    if (words.at(0) == u"load")
        m_controller->load();
    else if (words.at(0) == u"save")
        m_controller->save(words.size() > 1 ? words.at(1) : m_controller->cameraName());
    else if (words.at(0) == u"locationStored")
        m_controller->locationStored();
    else
        m_controller->runCommand(words.at(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(path), 1, 15000);
    m_messages->clear();
    const int sent = int(m_emulator.requests().size());
    const bool loading = m_controller->isLoading();
    QList<QPointer<ApiCall>> calls;
    for (ApiCall *call : m_controller->findChildren<ApiCall *>())
        calls << call;

    m_controller->leave();
    QVERIFY(!m_controller->isOpen());
    QCOMPARE(m_emulator.release(path), 1);
    QCOMPARE(m_emulator.heldCount(path), 0);
    // The page's calls went with it, or (were they kept) have taken their answers; a list
    // reload is the provider's, which outlives the page: it ends, and is heard by no one.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(calls.begin(), calls.end(),
                    [](const QPointer<ApiCall> &call) { return !call || call->isDone(); }),
        15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_cameras->isLoading(), 15000);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(m_closes->size(), 0);
    QCOMPARE(m_controller->scheduledReloads(), 0);
    QCOMPARE(m_controller->findChildren<ApiCall *>().size(), 0);
    QCOMPARE(m_emulator.requests().size(), sent);
    QCOMPARE(m_controller->isLoading(), loading);
    QCOMPARE(m_controller->settings().record(), before.record());
    QCOMPARE(m_controller->positionText(), position);
}

QTEST_GUILESS_MAIN(TestCameraSettingsController)
#include "tst_camerasettingscontroller.moc"
