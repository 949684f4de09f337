// The same settings on many cameras, against the cloud emulator over HTTPS: only the chosen
// keys change on each camera's record, every camera gets its own result (saved, waiting for
// the camera, refused with the reply's message, failed, not loaded), nothing is sent for a
// camera whose record did not load, a retry runs the failed ones alone, and leaving in the
// middle of a run sends nothing more.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "services/ApiCall.h"
#include "settings/BulkSettingsController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101");    // interval 300, work time off
const QString Bamboo = QStringLiteral("861234056000102");   // interval 600, work time on
const QString Deer = QStringLiteral("861234056000103");     // offline, interval 1800
const QString Workshop = QStringLiteral("861234056000106"); // work time on

const QString SettingsPath = QStringLiteral("/apiAppCamera/settingsCamera");
const QString SavePath = QStringLiteral("/apiAppCamera/updateSettingsCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");

QVariantList camerasOf(const QStringList &imeis)
{
    QVariantList cameras;
    for (const QString &imei : imeis)
        cameras.append(QVariantMap{{"imei", imei}, {"name", "Camera " + imei.right(3)}});
    return cameras;
}

// A settings record without what any save changes, whatever was chosen: the sync mark and
// the IMEI the cloud sets, and the key the settings page's body never sends.
QJsonObject withoutSaveMarks(QJsonObject settings)
{
    for (const char *key : {"waitSynced", "imei", "timelapseIntervalTime"})
        settings.remove(QLatin1String(key));
    return settings;
}

} // namespace

class TestBulkSettingsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void onlyTheChosenKeysChange_data();
    void onlyTheChosenKeysChange();
    void eachCameraGetsItsResult();
    void retryRunsTheFailedOnes();
    void guards();
    void intervalRule();
    void leavingDuringARun();

private:
    void open(const QStringList &imeis);
    bool runEnded();
    QStringList states() const;
    QStringList savedImeis();

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<CameraProvider> m_cameras;
    std::unique_ptr<BulkSettingsController> m_controller;
    std::unique_ptr<QSignalSpy> m_messages;
    std::unique_ptr<QSignalSpy> m_finished;
};

void TestBulkSettingsController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("bulk-settings-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestBulkSettingsController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(
        m_emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"))));
    m_cameras = std::make_unique<CameraProvider>(nullptr);
}

void TestBulkSettingsController::cleanup()
{
    m_messages.reset();
    m_finished.reset();
    m_controller.reset();
    m_cameras.reset();
    m_emulator.release();
    m_emulator.clearFaults();
}

void TestBulkSettingsController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestBulkSettingsController::open(const QStringList &imeis)
{
    m_controller = std::make_unique<BulkSettingsController>();
    m_controller->setCameraList(m_cameras.get());
    m_controller->setCameras(camerasOf(imeis));
    m_messages = std::make_unique<QSignalSpy>(m_controller.get(), &PageController::message);
    m_finished =
        std::make_unique<QSignalSpy>(m_controller.get(), &BulkSettingsController::finished);
    m_emulator.clearRequests();
}

bool TestBulkSettingsController::runEnded()
{
    return QTest::qWaitFor([this] { return !m_finished->isEmpty(); }, 30000) &&
           !m_controller->isBusy();
}

QStringList TestBulkSettingsController::states() const
{
    QStringList states;
    for (const QVariant &result : m_controller->results())
        states.append(result.toMap().value("state").toString());
    return states;
}

QStringList TestBulkSettingsController::savedImeis()
{
    QStringList imeis;
    for (const QJsonValue &request : m_emulator.requestsTo(SavePath))
        imeis.append(QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8())
                         .object()
                         .value("imei")
                         .toString());
    return imeis;
}

void TestBulkSettingsController::onlyTheChosenKeysChange_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QJsonObject>("expected"); // the changed keys, as the cloud stores them

    QTest::newRow("capture interval")
        << "timelapseIntervalS" << QJsonObject{{"timelapseIntervalS", 1800}};
    QTest::newRow("photo resolution")
        << "photoResolution" << QJsonObject{{"photoResolution", "16M"}};
    QTest::newRow("work time on with its hours") << "workTime"
                                                 << QJsonObject{{"workTimeOnOff", true},
                                                                {"workTimeStartHour", 5},
                                                                {"workTimeStartMinute", 30},
                                                                {"workTimeEndHour", 20},
                                                                {"workTimeEndMinute", 0}};
    // The hours of a camera whose work time is turned off stay as they were.
    QTest::newRow("work time off") << "workTimeOff" << QJsonObject{{"workTimeOnOff", false}};
}

void TestBulkSettingsController::onlyTheChosenKeysChange()
{
    QFETCH(QString, setting);
    QFETCH(QJsonObject, expected);

    const QStringList imeis = {Ridge, Bamboo, Deer};
    QHash<QString, QJsonObject> before;
    for (const QString &imei : imeis)
        before.insert(imei, m_emulator.device(imei).value("settings").toObject());

    open(imeis);
    if (setting == QLatin1String("timelapseIntervalS"))
        m_controller->setInterval(0, 30, 0);
    else if (setting == QLatin1String("photoResolution"))
        m_controller->chooseOption(setting, 3);
    else if (setting == QLatin1String("workTime"))
        m_controller->setWorkTime(true, 5, 30, 20, 0);
    else
        m_controller->setWorkTime(false, 0, 0, 0, 0);
    QCOMPARE(m_controller->chosen().size(), 1);
    m_controller->apply();
    QVERIFY(m_controller->isBusy());
    QVERIFY(runEnded());

    // One camera after the other, each saved once.
    QCOMPARE(savedImeis(), imeis);
    for (const QString &imei : imeis) {
        const QJsonObject after = m_emulator.device(imei).value("settings").toObject();
        QJsonObject want = withoutSaveMarks(before.value(imei));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            want.insert(it.key(), it.value());
        QCOMPARE(withoutSaveMarks(after), want);
    }
    // Saved, and the cameras have yet to take the settings over.
    QCOMPARE(states(), QStringList({"syncPending", "syncPending", "syncPending"}));
    QCOMPARE(m_controller->failedCount(), 0);
    QCOMPARE(m_controller->finishedCount(), 3);
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->at(0).at(0).toString(), QStringLiteral("Settings saved on every camera"));
    QCOMPARE(m_messages->at(0).at(1).toString(), QStringLiteral("success"));
    // The camera list is read again once, at the end.
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
}

void TestBulkSettingsController::eachCameraGetsItsResult()
{
    // The first save (Workshop's) breaks off with an HTTP error; Bamboo's record has a value
    // the cloud will not take back; Deer's record cannot be read (a capture interval that is
    // no whole number); Ridge is fine.
    QVERIFY(m_emulator.updateDevice(Bamboo, {{"settings", QJsonObject{{"photoBurst", 1.5}}}}));
    QVERIFY(
        m_emulator.updateDevice(Deer, {{"settings", QJsonObject{{"timelapseIntervalS", 300.5}}}}));
    QVERIFY(m_emulator.setFault({{"path", SavePath}, {"status", 503}, {"count", 1}}));
    open({Workshop, Ridge, Bamboo, Deer});
    m_controller->chooseOption(QStringLiteral("workMode"), 1);
    m_controller->apply();
    QVERIFY(runEnded());

    QCOMPARE(states(), QStringList({"failed", "syncPending", "refused", "notLoaded"}));
    const QVariantList results = m_controller->results();
    QVERIFY(results.at(0).toMap().value("text").toString().startsWith("Failed: "));
    QCOMPARE(results.at(2).toMap().value("text").toString(),
             QStringLiteral("Refused: photoBurst must be a whole number"));
    QVERIFY2(results.at(3).toMap().value("text").toString().startsWith(
                 "Settings not loaded, nothing sent: The capture interval is not a whole number"),
             qPrintable(results.at(3).toMap().value("text").toString()));
    // Nothing went to the camera whose record did not load.
    QCOMPARE(savedImeis(), QStringList({Workshop, Ridge, Bamboo}));
    QCOMPARE(m_emulator.device(Deer).value("settings").toObject().value("workMode").toString(),
             QStringLiteral("motionDetection"));
    QCOMPARE(m_controller->failedCount(), 3);
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->at(0).at(0).toString(),
             QStringLiteral("3 camera(s) did not take the settings"));
}

void TestBulkSettingsController::retryRunsTheFailedOnes()
{
    QVERIFY(m_emulator.setFault({{"path", SavePath}, {"status", 500}, {"count", 2}}));
    open({Ridge, Bamboo, Workshop});
    m_controller->setInterval(1, 0, 0);
    m_controller->apply();
    QVERIFY(runEnded());
    QCOMPARE(states(), QStringList({"failed", "failed", "syncPending"}));

    m_emulator.clearRequests();
    m_finished->clear();
    m_controller->retryFailed();
    QVERIFY(runEnded());
    QCOMPARE(states(), QStringList({"syncPending", "syncPending", "syncPending"}));
    QCOMPARE(savedImeis(), QStringList({Ridge, Bamboo}));
    for (const QString &imei : {Ridge, Bamboo, Workshop})
        QCOMPARE(m_emulator.device(imei).value("settings").toObject().value("timelapseIntervalS"),
                 QJsonValue(3600));

    // Nothing failed: a retry sends nothing.
    m_emulator.clearRequests();
    m_controller->retryFailed();
    QVERIFY(!m_controller->isBusy());
    QCOMPARE(m_emulator.requestsTo(SettingsPath).size(), 0);
}

void TestBulkSettingsController::guards()
{
    // No setting chosen, then no camera: a message each, nothing sent.
    open({Ridge});
    m_controller->apply();
    m_controller->setCameras({});
    m_controller->chooseOption(QStringLiteral("pirSensitivity"), 2);
    m_controller->apply();
    QCOMPARE(m_messages->size(), 2);
    QCOMPARE(m_messages->at(0).at(0).toString(), QStringLiteral("Choose at least one setting"));
    QCOMPARE(m_messages->at(1).at(0).toString(), QStringLiteral("Select cameras first"));
    QVERIFY(!m_controller->isBusy());
    QCOMPARE(m_emulator.requests().size(), 0);

    // The same camera twice, and one without an IMEI, go once and not at all.
    m_controller->setCameras({QVariantMap{{"imei", Ridge}}, QVariantMap{{"imei", Ridge}},
                              QVariantMap{{"name", "nameless"}}});
    QCOMPARE(m_controller->results().size(), 1);
    QCOMPARE(m_controller->results().at(0).toMap().value("name").toString(), Ridge);

    // A choice outside the list is no choice; unchoosing takes the key out of the edits.
    m_controller->chooseOption(QStringLiteral("workMode"), 7);
    QCOMPARE(m_controller->chosen(), QStringList({"pirSensitivity"}));
    QCOMPARE(m_controller->edits(), QVariantMap({{"pirSensitivity", "low"}}));
    m_controller->setChosen(QStringLiteral("pirSensitivity"), false);
    QVERIFY(m_controller->edits().isEmpty());
    QCOMPARE(m_controller->optionIndex(QStringLiteral("pirSensitivity")), 2);
    m_controller->setWorkTime(true, 24, 0, 6, 0);
    QVERIFY(m_controller->chosen().isEmpty());
}

void TestBulkSettingsController::intervalRule()
{
    open({Ridge});
    m_controller->setInterval(0, 4, 59);
    QCOMPARE(m_controller->edits(), QVariantMap({{"timelapseIntervalS", 300}}));
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->at(0).at(0).toString(),
             QStringLiteral("Minimum timelapse interval is 5 minutes"));
    m_controller->setInterval(2, 0, 5);
    QCOMPARE(m_controller->edits(), QVariantMap({{"timelapseIntervalS", 7205}}));
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_controller->title(QStringLiteral("timelapseIntervalS")),
             QStringLiteral("Capture Interval"));
    QCOMPARE(m_controller->title(QStringLiteral("recordDurationS")),
             QStringLiteral("Video Duration (s)"));
    QCOMPARE(m_controller->options(QStringLiteral("recordDurationS")).size(), 4);
}

void TestBulkSettingsController::leavingDuringARun()
{
    open({Ridge, Bamboo});
    m_controller->chooseOption(QStringLiteral("workMode"), 1);
    QVERIFY(m_emulator.hold(SavePath));
    m_controller->apply();
    QVERIFY(QTest::qWaitFor([this] { return m_emulator.heldCount(SavePath) == 1; }, 30000));
    const int sent = int(m_emulator.requests().size());
    QList<QPointer<ApiCall>> calls;
    for (ApiCall *call : m_controller->findChildren<ApiCall *>())
        calls << call;
    QVERIFY(!calls.isEmpty());

    m_controller->leave();
    QCOMPARE(m_emulator.release(SavePath), 1);
    // The page's calls went with it: the answer is heard by no one, and nothing follows it.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(calls.begin(), calls.end(),
                    [](const QPointer<ApiCall> &call) { return !call || call->isDone(); }),
        15000);
    QCOMPARE(m_emulator.requests().size(), sent);
    QCOMPARE(savedImeis(), QStringList({Ridge}));
    QVERIFY(m_messages->isEmpty());
    QVERIFY(m_finished->isEmpty());
}

QTEST_MAIN(TestBulkSettingsController)
#include "tst_bulksettingscontroller.moc"
