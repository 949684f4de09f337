// The emulator's stateful answers, over real HTTPS on loopback: what a
// command, an upload or a profile change leaves behind for the next read, the
// simulated camera's delays, and the control endpoints that set a scene.

#include "EmulatorProcess.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString DemoEmail = QStringLiteral("demo@zeroziz.com");
const QString DemoPassword = QStringLiteral("Demo1234");
const QString RangerEmail = QStringLiteral("ranger@zeroziz.com");
const QString RangerPassword = QStringLiteral("Ranger5678");

const QString RidgeTrail = QStringLiteral("861234056000101");   // online, 130 media
const QString BambooGrove = QStringLiteral("861234056000102");  // online, waiting to sync, 9 media
const QString DeerCrossing = QStringLiteral("861234056000103"); // offline, no card detected
const QString StreamBend = QStringLiteral("861234056000104");   // Q530, no online state
const QString FireTower = QStringLiteral("861234056000105");    // online, 24 media
const QString WorkshopUnit = QStringLiteral("861234056000106"); // no firmware fields
const QString Nameless = QStringLiteral("861234056000107");     // already on the newest firmware
const QString OldTeaFarm = QStringLiteral("861234056000110");   // offline, text percentages
const QString EastGate = QStringLiteral("861234056000201");     // the ranger's

const QString LatestFirmware = QStringLiteral("ZC4G_V2.4.0_20270108");

QByteArray pngPicture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

int code(const EmulatorProcess::Reply &reply)
{
    return reply.json().value(QStringLiteral("code")).toInt(-1);
}

QString msg(const EmulatorProcess::Reply &reply)
{
    return reply.json().value(QStringLiteral("msg")).toString();
}

QDateTime reportedAt(const QJsonObject &record)
{
    return QDateTime::fromString(record.value(QStringLiteral("reportTime")).toString(),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Seconds between a report time and now; large when it does not parse.
qint64 ageSeconds(const QJsonObject &record)
{
    const QDateTime when = reportedAt(record);
    return when.isValid() ? qAbs(when.secsTo(QDateTime::currentDateTime())) : 1000000;
}

} // namespace

class TestEmulatorState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void photoRequestWaitsForTheCamera();
    void camerasRefuseCommands_data();
    void camerasRefuseCommands();
    void avatarUploadRepliesInEitherForm_data();
    void avatarUploadRepliesInEitherForm();
    void servesTheSeededAvatar();
    void profileUpdateTakesTheWholeRecord();
    void refusesProfileUpdates_data();
    void refusesProfileUpdates();
    void passwordChangeChecksTheOldOne_data();
    void passwordChangeChecksTheOldOne();

    void savedSettingsComeBackAsSent();
    void savedSettingsSyncAfterTheDelay();
    void offlineCameraSyncsWhenItComesOnline();
    void reportStatusRefreshesTheStatus();
    void formatEmptiesTheCard();
    void clearGalleryEmptiesTheMediaList();
    void capturesJoinTheGalleryNewestFirst();
    void unbindRemovesTheCamera();
    void firmwareDownloadInstallsTheNewest_data();
    void firmwareDownloadInstallsTheNewest();
    void locationMovesTheCamera();
    void seedCarriesTheRecordEdges_data();
    void seedCarriesTheRecordEdges();
    void refusesBadControlRequests_data();
    void refusesBadControlRequests();

private:
    QString demo() { return m_emulator.signIn(DemoEmail, DemoPassword); }
    EmulatorProcess::Reply command(const QString &operation, const QString &imei,
                                   const QString &token, QJsonObject body = {});
    QJsonObject settings(const QString &imei, const QString &token);
    QJsonObject status(const QString &imei, const QString &token);
    QJsonObject cameraRow(const QString &imei, const QString &token);
    int mediaTotal(const QString &imei, const QString &token);
    QJsonObject signedInUser(const QString &email, const QString &password);

    EmulatorProcess m_emulator;
};

EmulatorProcess::Reply TestEmulatorState::command(const QString &operation, const QString &imei,
                                                  const QString &token, QJsonObject body)
{
    body.insert(QStringLiteral("imei"), imei);
    return m_emulator.api("POST", operation, body, token);
}

QJsonObject TestEmulatorState::settings(const QString &imei, const QString &token)
{
    return command(QStringLiteral("/apiAppCamera/settingsCamera"), imei, token)
        .json()
        .value(QStringLiteral("data"))
        .toObject();
}

QJsonObject TestEmulatorState::status(const QString &imei, const QString &token)
{
    return command(QStringLiteral("/apiAppCamera/statusCamera"), imei, token)
        .json()
        .value(QStringLiteral("data"))
        .toObject();
}

QJsonObject TestEmulatorState::cameraRow(const QString &imei, const QString &token)
{
    const QJsonArray rows =
        m_emulator
            .api("GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100"), {},
                 token)
            .json()
            .value(QStringLiteral("rows"))
            .toArray();
    for (const QJsonValue &row : rows) {
        if (row.toObject().value(QStringLiteral("bindImei")).toString() == imei)
            return row.toObject();
    }
    return {};
}

int TestEmulatorState::mediaTotal(const QString &imei, const QString &token)
{
    return m_emulator
        .api("GET",
             QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=1&pageSize=60"
                            "&orderByColumn=capture_time&isAsc=desc")
                 .arg(imei),
             {}, token)
        .json()
        .value(QStringLiteral("total"))
        .toInt(-1);
}

QJsonObject TestEmulatorState::signedInUser(const QString &email, const QString &password)
{
    return m_emulator
        .api("POST", QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
        .json()
        .value(QStringLiteral("data"))
        .toObject();
}

void TestEmulatorState::initTestCase()
{
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
}

void TestEmulatorState::init()
{
    QVERIFY2(m_emulator.reset(), qPrintable(m_emulator.lastError()));
}

// ---- the photo request, the profile and the password ------------------------

void TestEmulatorState::photoRequestWaitsForTheCamera()
{
    QVERIFY(m_emulator.setOptions({{QStringLiteral("photoDelayMs"), 1500}}));
    const QString token = demo();
    const QString takePhoto = QStringLiteral("/apiAppMedia/takePhoto");
    const QJsonObject before = cameraRow(RidgeTrail, token);

    const EmulatorProcess::Reply sent = command(takePhoto, RidgeTrail, token);
    QCOMPARE(sent.status, 200);
    QCOMPARE(code(sent), 200);
    QVERIFY(!msg(sent).isEmpty());
    QJsonObject device = m_emulator.device(RidgeTrail);
    QCOMPARE(device.value(QStringLiteral("commands")).toArray().size(), 1);
    QCOMPARE(device.value(QStringLiteral("commands"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("command"))
                 .toString(),
             QStringLiteral("takePhoto"));
    QVERIFY(device.value(QStringLiteral("pending"))
                .toObject()
                .value(QStringLiteral("photo"))
                .isString());

    // While the camera has not taken it, a second request is refused.
    const EmulatorProcess::Reply again = command(takePhoto, RidgeTrail, token);
    QCOMPARE(code(again), 500);
    QVERIFY(msg(again).contains(QStringLiteral("already")));

    // Once taken, the camera has connected, and takes the next request.
    QTRY_VERIFY_WITH_TIMEOUT(m_emulator.device(RidgeTrail)
                                 .value(QStringLiteral("pending"))
                                 .toObject()
                                 .value(QStringLiteral("photo"))
                                 .isNull(),
                             10000);
    QVERIFY(reportedAt(cameraRow(RidgeTrail, token)) > reportedAt(before));
    QVERIFY(ageSeconds(status(RidgeTrail, token)) < 60);
    QCOMPARE(code(command(takePhoto, RidgeTrail, token)), 200);
}

void TestEmulatorState::camerasRefuseCommands_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("patch"); // set up first through the control endpoint
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("expectedMsg"); // empty: any msg

    const QJsonObject none;
    const QString takePhoto = QStringLiteral("/apiAppMedia/takePhoto");
    const QString format = QStringLiteral("/apiAppMedia/formatSdcard");
    const QString firmware = QStringLiteral("/apiAppMedia/fwDownload");
    const QJsonObject version{{QStringLiteral("fwVerName"), QStringLiteral("V2.3.5_20261105")}};
    QTest::newRow("photo, offline camera") << DeerCrossing << none << takePhoto << none << "";
    QTest::newRow("photo, Q530") << StreamBend << none << takePhoto << none << "";
    QTest::newRow("photo, another account's camera") << EastGate << none << takePhoto << none << "";
    QTest::newRow("photo, refusal switched on")
        << RidgeTrail
        << QJsonObject{{QStringLiteral("refusals"),
                        QJsonObject{{QStringLiteral("takePhoto"),
                                     QStringLiteral("The camera is busy uploading")}}}}
        << takePhoto << none << QStringLiteral("The camera is busy uploading");
    QTest::newRow("photo, camera taken offline")
        << RidgeTrail
        << QJsonObject{{QStringLiteral("camera"), QJsonObject{{QStringLiteral("isOnline"), false}}}}
        << takePhoto << none << "";
    QTest::newRow("format, no card")
        << RidgeTrail
        << QJsonObject{{QStringLiteral("status"),
                        QJsonObject{{QStringLiteral("memoryCardStatus"), QStringLiteral("none")}}}}
        << format << none << "";
    QTest::newRow("format, offline camera") << DeerCrossing << none << format << none << "";
    QTest::newRow("firmware, already the newest") << Nameless << none << firmware << version << "";
    QTest::newRow("firmware, offline camera") << OldTeaFarm << none << firmware << version << "";
    QTest::newRow("firmware, refusal switched on")
        << RidgeTrail
        << QJsonObject{{QStringLiteral("refusals"),
                        QJsonObject{{QStringLiteral("fwDownload"),
                                     QStringLiteral("Battery too low for an upgrade")}}}}
        << firmware << version << QStringLiteral("Battery too low for an upgrade");
    QTest::newRow("status read, refusal switched on")
        << RidgeTrail
        << QJsonObject{{QStringLiteral("refusals"),
                        QJsonObject{{QStringLiteral("statusCamera"),
                                     QStringLiteral("Status temporarily unavailable")}}}}
        << QStringLiteral("/apiAppCamera/statusCamera") << none
        << QStringLiteral("Status temporarily unavailable");
}

void TestEmulatorState::camerasRefuseCommands()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, patch);
    QFETCH(QString, operation);
    QFETCH(QJsonObject, body);
    QFETCH(QString, expectedMsg);

    if (!patch.isEmpty())
        QVERIFY2(m_emulator.updateDevice(imei, patch), qPrintable(m_emulator.lastError()));
    const QJsonObject before = m_emulator.device(imei);
    const EmulatorProcess::Reply reply = command(operation, imei, demo(), body);
    QCOMPARE(reply.status, 200);
    QCOMPARE(code(reply), 500);
    if (expectedMsg.isEmpty())
        QVERIFY(!msg(reply).isEmpty());
    else
        QCOMPARE(msg(reply), expectedMsg);
    // A refused command leaves the camera as it was.
    QCOMPARE(m_emulator.device(imei), before);

    // A switched-on refusal ends when switched off.
    if (patch.contains(QStringLiteral("refusals"))) {
        QJsonObject off;
        for (const QString &key : patch.value(QStringLiteral("refusals")).toObject().keys())
            off.insert(key, QJsonValue::Null);
        QVERIFY(m_emulator.updateDevice(imei, {{QStringLiteral("refusals"), off}}));
        QCOMPARE(code(command(operation, imei, demo(), body)), 200);
    }
}

void TestEmulatorState::avatarUploadRepliesInEitherForm_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("option"); // empty: as the account's seed says
    QTest::addColumn<QString>("form");   // "object", "text" or "null"

    QTest::newRow("demo account: an object") << DemoEmail << DemoPassword << ""
                                             << "object";
    QTest::newRow("ranger account: the URL as text") << RangerEmail << RangerPassword << ""
                                                     << "text";
    QTest::newRow("switched to text") << DemoEmail << DemoPassword << "text"
                                      << "text";
    QTest::newRow("switched to an object") << RangerEmail << RangerPassword << "object"
                                           << "object";
    QTest::newRow("switched to null") << DemoEmail << DemoPassword << "null"
                                      << "null";
}

void TestEmulatorState::avatarUploadRepliesInEitherForm()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, option);
    QFETCH(QString, form);

    if (!option.isEmpty())
        QVERIFY(m_emulator.setOptions({{QStringLiteral("avatarReply"), option}}));
    const QByteArray picture = pngPicture();
    const EmulatorProcess::Reply reply =
        m_emulator.upload(QStringLiteral("/apiAppUser/updateAvatar"), "file", "me.png", "image/png",
                          picture, m_emulator.signIn(email, password));
    QCOMPARE(code(reply), 200);
    const QJsonValue data = reply.json().value(QStringLiteral("data"));
    const QString stored = signedInUser(email, password).value(QStringLiteral("avatar")).toString();
    QVERIFY(stored.startsWith(m_emulator.baseUrl() + QStringLiteral("/files/avatars/")));
    if (form == QLatin1String("object"))
        QCOMPARE(data.toObject().value(QStringLiteral("avatar")).toString(), stored);
    else if (form == QLatin1String("text"))
        QCOMPARE(data.toString(), stored);
    else
        QVERIFY(data.isNull());

    // The new picture is served at the address the record holds.
    const EmulatorProcess::Reply file = m_emulator.call("GET", QUrl(stored).path());
    QCOMPARE(file.status, 200);
    QCOMPARE(file.body, picture);
    QCOMPARE(file.header("Content-Type"), QByteArray("image/png"));
}

void TestEmulatorState::servesTheSeededAvatar()
{
    const QString avatar =
        signedInUser(DemoEmail, DemoPassword).value(QStringLiteral("avatar")).toString();
    const EmulatorProcess::Reply file = m_emulator.call("GET", QUrl(avatar).path());
    QCOMPARE(file.status, 200);
    QCOMPARE(file.header("Content-Type"), QByteArray("image/png"));
    const QImage image = QImage::fromData(file.body, "PNG");
    QCOMPARE(image.size(), QSize(256, 256));
    // The same seed gives the same picture after a reset.
    QVERIFY(m_emulator.reset());
    QCOMPARE(m_emulator.call("GET", QUrl(avatar).path()).body, file.body);
}

void TestEmulatorState::profileUpdateTakesTheWholeRecord()
{
    const QString token = demo();
    QJsonObject user = signedInUser(DemoEmail, DemoPassword);
    const QJsonObject original = user;
    user.insert(QStringLiteral("username"), QStringLiteral("  Trail Keeper  "));
    user.insert(QStringLiteral("phone"), QStringLiteral("13912345678"));
    // Fields the user cannot change are ignored, whatever the body says.
    user.insert(QStringLiteral("email"), QStringLiteral("someone.else@example.org"));
    user.insert(QStringLiteral("userId"), 999);
    const EmulatorProcess::Reply reply =
        m_emulator.api("POST", QStringLiteral("/apiAppUser/updateUserProfile"), user, token);
    QCOMPARE(code(reply), 200);
    QVERIFY(!msg(reply).isEmpty());

    const QJsonObject after = signedInUser(DemoEmail, DemoPassword);
    QCOMPARE(after.value(QStringLiteral("username")).toString(),
             QStringLiteral("  Trail Keeper  "));
    QCOMPARE(after.value(QStringLiteral("phone")).toString(), QStringLiteral("13912345678"));
    QCOMPARE(after.value(QStringLiteral("email")), original.value(QStringLiteral("email")));
    QCOMPARE(after.value(QStringLiteral("userId")), original.value(QStringLiteral("userId")));
    // The header shows `mobile`, which a phone change leaves alone.
    QCOMPARE(after.value(QStringLiteral("mobile")), original.value(QStringLiteral("mobile")));
    QVERIFY(signedInUser(QStringLiteral("someone.else@example.org"), DemoPassword).isEmpty());
}

void TestEmulatorState::refusesProfileUpdates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("empty nickname") << "username" << QJsonValue(QStringLiteral("   "));
    QTest::newRow("nickname as a number") << "username" << QJsonValue(42);
    QTest::newRow("phone with letters") << "phone" << QJsonValue(QStringLiteral("call me"));
    QTest::newRow("overlong nickname") << "username" << QJsonValue(QString(101, QLatin1Char('x')));
}

void TestEmulatorState::refusesProfileUpdates()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    const QJsonObject original = signedInUser(DemoEmail, DemoPassword);
    QJsonObject user = original;
    user.insert(QStringLiteral("phone"), QStringLiteral("13912345678")); // a change beside it
    user.insert(key, value);
    const EmulatorProcess::Reply reply =
        m_emulator.api("POST", QStringLiteral("/apiAppUser/updateUserProfile"), user, demo());
    QCOMPARE(reply.status, 200);
    QCOMPARE(code(reply), 500);
    QVERIFY(!msg(reply).isEmpty());
    // Nothing of a refused change is kept.
    QCOMPARE(signedInUser(DemoEmail, DemoPassword), original);
}

void TestEmulatorState::passwordChangeChecksTheOldOne_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right old, 6 characters") << DemoPassword << "Pine42" << true;
    QTest::newRow("right old, long") << DemoPassword << "a much longer pass phrase" << true;
    QTest::newRow("wrong old") << "Demo12345"
                               << "Forest2027" << false;
    QTest::newRow("old in another case") << "demo1234"
                                         << "Forest2027" << false;
    QTest::newRow("empty old") << ""
                               << "Forest2027" << false;
    QTest::newRow("new of 5 characters") << DemoPassword << "Pine4" << false;
    QTest::newRow("new equals old") << DemoPassword << DemoPassword << false;
}

void TestEmulatorState::passwordChangeChecksTheOldOne()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(bool, accepted);

    const QString token = demo();
    const EmulatorProcess::Reply reply =
        m_emulator.api("POST", QStringLiteral("/apiAppUser/updatePassword"),
                       {{QStringLiteral("oldPassword"), oldPassword},
                        {QStringLiteral("newPassword"), newPassword}},
                       token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(code(reply), accepted ? 200 : 500);
    QVERIFY(!msg(reply).isEmpty());
    if (newPassword != DemoPassword)
        QCOMPARE(!m_emulator.signIn(DemoEmail, newPassword).isEmpty(), accepted);
    QCOMPARE(!m_emulator.signIn(DemoEmail, DemoPassword).isEmpty(),
             !accepted || newPassword == DemoPassword);
    // The session that changed it stays signed in.
    QCOMPARE(code(m_emulator.api("GET", QStringLiteral("/apiAppCamera/listCamera"), {}, token)),
             200);
}

// ---- settings, commands and status -------------------------------------------

void TestEmulatorState::savedSettingsComeBackAsSent()
{
    const QString token = demo();
    // A body as the settings page builds it: the record without its local
    // keys, times as text pieces, an unknown key carried along.
    QJsonObject body = settings(BambooGrove, token);
    body.remove(QStringLiteral("timelapseIntervalTime"));
    body.insert(QStringLiteral("workTimeStartHour"), QStringLiteral("08"));
    body.insert(QStringLiteral("workTimeStartMinute"), QStringLiteral("05"));
    body.insert(QStringLiteral("workTimeEndHour"), QStringLiteral("19"));
    body.insert(QStringLiteral("workTimeEndMinute"), QStringLiteral("00"));
    body.insert(QStringLiteral("pirDetDelay"), 1800);
    body.insert(QStringLiteral("recordAudio"), true);
    body.insert(QStringLiteral("vendorFlag"), QJsonObject{{QStringLiteral("kept"), true}});
    body.insert(QStringLiteral("waitSynced"), 0);
    QCOMPARE(code(m_emulator.api("POST", QStringLiteral("/apiAppCamera/updateSettingsCamera"), body,
                                 token)),
             200);

    const QJsonObject stored = settings(BambooGrove, token);
    // The record is the body, with the work time as the numbers the camera
    // takes, and waiting for the camera.
    QJsonObject expected = body;
    expected.insert(QStringLiteral("workTimeStartHour"), 8);
    expected.insert(QStringLiteral("workTimeStartMinute"), 5);
    expected.insert(QStringLiteral("workTimeEndHour"), 19);
    expected.insert(QStringLiteral("workTimeEndMinute"), 0);
    expected.insert(QStringLiteral("waitSynced"), 1);
    for (const QString &key : expected.keys())
        QVERIFY2(stored.value(key) == expected.value(key), qPrintable(key));
    QCOMPARE(stored.keys(), expected.keys());
}

void TestEmulatorState::savedSettingsSyncAfterTheDelay()
{
    QVERIFY(m_emulator.setOptions({{QStringLiteral("syncDelayMs"), 1500}}));
    const QString token = demo();
    QJsonObject record = settings(RidgeTrail, token);
    QCOMPARE(record.value(QStringLiteral("waitSynced")).toInt(), 0);
    const qint64 ageBefore = ageSeconds(cameraRow(RidgeTrail, token));
    record.insert(QStringLiteral("pirSensitivity"), QStringLiteral("low"));
    QCOMPARE(code(m_emulator.api("POST", QStringLiteral("/apiAppCamera/updateSettingsCamera"),
                                 record, token)),
             200);
    QCOMPARE(settings(RidgeTrail, token).value(QStringLiteral("waitSynced")), QJsonValue(1));

    QTRY_COMPARE_WITH_TIMEOUT(settings(RidgeTrail, token).value(QStringLiteral("waitSynced")),
                              QJsonValue(0), 10000);
    QCOMPARE(settings(RidgeTrail, token).value(QStringLiteral("pirSensitivity")).toString(),
             QStringLiteral("low"));
    // Taking them over, the camera connected.
    QVERIFY(ageBefore > 60);
    QVERIFY(ageSeconds(cameraRow(RidgeTrail, token)) < 60);

    // A status report takes pending settings over at once, whatever the delay.
    QVERIFY(m_emulator.setOptions({{QStringLiteral("syncDelayMs"), 600000}}));
    QCOMPARE(settings(BambooGrove, token).value(QStringLiteral("waitSynced")), QJsonValue(1));
    QCOMPARE(code(command(QStringLiteral("/apiAppMedia/reportStatus"), BambooGrove, token)), 200);
    QCOMPARE(settings(BambooGrove, token).value(QStringLiteral("waitSynced")), QJsonValue(0));
}

void TestEmulatorState::offlineCameraSyncsWhenItComesOnline()
{
    QVERIFY(m_emulator.setOptions({{QStringLiteral("syncDelayMs"), 300}}));
    const QString token = demo();
    const QJsonObject record = settings(DeerCrossing, token);
    QCOMPARE(code(m_emulator.api("POST", QStringLiteral("/apiAppCamera/updateSettingsCamera"),
                                 record, token)),
             200);
    // Nothing is scheduled for a camera that is off line: no wait could end the 1.
    QCOMPARE(m_emulator.device(DeerCrossing)
                 .value(QStringLiteral("pending"))
                 .toObject()
                 .value(QStringLiteral("settingsSync")),
             QJsonValue(QJsonValue::Null));
    QCOMPARE(settings(DeerCrossing, token).value(QStringLiteral("waitSynced")), QJsonValue(1));
    // An offline camera's report request is taken but changes nothing yet.
    const QJsonObject statusBefore = status(DeerCrossing, token);
    QCOMPARE(code(command(QStringLiteral("/apiAppMedia/reportStatus"), DeerCrossing, token)), 200);
    QCOMPARE(status(DeerCrossing, token), statusBefore);

    QVERIFY(m_emulator.updateDevice(
        DeerCrossing,
        {{QStringLiteral("camera"), QJsonObject{{QStringLiteral("isOnline"), true}}}}));
    QTRY_COMPARE_WITH_TIMEOUT(settings(DeerCrossing, token).value(QStringLiteral("waitSynced")),
                              QJsonValue(0), 10000);
}

void TestEmulatorState::reportStatusRefreshesTheStatus()
{
    const QString token = demo();
    const QJsonObject before = status(RidgeTrail, token);
    QVERIFY(ageSeconds(before) > 60);
    const QString report = QStringLiteral("/apiAppMedia/reportStatus");
    QCOMPARE(code(command(report, RidgeTrail, token)), 200);

    const QJsonObject first = status(RidgeTrail, token);
    QVERIFY(ageSeconds(first) < 60);
    const double signal = before.value(QStringLiteral("signalPercent")).toDouble();
    const double battery = before.value(QStringLiteral("mainBatPercent")).toDouble();
    QCOMPARE(first.value(QStringLiteral("signalPercent")).toDouble(), signal + 3);
    QCOMPARE(first.value(QStringLiteral("mainBatPercent")).toDouble(), battery - 1);
    QVERIFY(first.value(QStringLiteral("temperature")) !=
            before.value(QStringLiteral("temperature")));
    // The camera row shows the same report.
    const QJsonObject row = cameraRow(RidgeTrail, token);
    QCOMPARE(row.value(QStringLiteral("reportTime")), first.value(QStringLiteral("reportTime")));
    QCOMPARE(row.value(QStringLiteral("signalPercent")),
             first.value(QStringLiteral("signalPercent")));
    QCOMPARE(row.value(QStringLiteral("mainBatPercent")),
             first.value(QStringLiteral("mainBatPercent")));

    // The next report reads differently again; fields it does not measure stay.
    QCOMPARE(code(command(report, RidgeTrail, token)), 200);
    const QJsonObject second = status(RidgeTrail, token);
    QCOMPARE(second.value(QStringLiteral("signalPercent")).toDouble(), signal - 2);
    QCOMPARE(second.value(QStringLiteral("mainBatPercent")).toDouble(), battery - 2);
    for (const char *key : {"iccid", "deviceId", "fwVer", "imei", "emergencyBatPercent"})
        QVERIFY2(second.value(QLatin1String(key)) == before.value(QLatin1String(key)), key);
}

void TestEmulatorState::formatEmptiesTheCard()
{
    const QString token = demo();
    QCOMPARE(status(BambooGrove, token).value(QStringLiteral("memoryCardStatus")).toString(),
             QStringLiteral("ABNORMAL"));
    QCOMPARE(mediaTotal(BambooGrove, token), 10);
    QCOMPARE(code(command(QStringLiteral("/apiAppMedia/formatSdcard"), BambooGrove, token)), 200);

    QCOMPARE(status(BambooGrove, token).value(QStringLiteral("memoryCardStatus")).toString(),
             QStringLiteral("normal"));
    QCOMPARE(cameraRow(BambooGrove, token).value(QStringLiteral("memoryCardStatus")).toString(),
             QStringLiteral("normal"));
    QCOMPARE(mediaTotal(BambooGrove, token), 0);
    QCOMPARE(mediaTotal(RidgeTrail, token), 210); // other cards are untouched
}

void TestEmulatorState::clearGalleryEmptiesTheMediaList()
{
    const QString token = demo();
    const QJsonObject statusBefore = status(FireTower, token);
    QCOMPARE(mediaTotal(FireTower, token), 35);
    const EmulatorProcess::Reply reply =
        command(QStringLiteral("/apiAppMedia/deleteSDMedias"), FireTower, token,
                {{QStringLiteral("deleteAll"), true}, {QStringLiteral("ids"), QJsonArray()}});
    QCOMPARE(code(reply), 200);
    QCOMPARE(mediaTotal(FireTower, token), 0);
    QCOMPARE(mediaTotal(BambooGrove, token), 10);
    QCOMPARE(status(FireTower, token), statusBefore);
    // Clearing an empty gallery is no error.
    QCOMPARE(
        code(command(QStringLiteral("/apiAppMedia/deleteSDMedias"), FireTower, token,
                     {{QStringLiteral("deleteAll"), true}, {QStringLiteral("ids"), QJsonArray()}})),
        200);
}

void TestEmulatorState::capturesJoinTheGalleryNewestFirst()
{
    const QString token = demo();
    const int before = mediaTotal(FireTower, token);
    QVERIFY(m_emulator.addCaptures(FireTower, 2));
    QVERIFY(m_emulator.addCaptures(FireTower, 1, QStringLiteral("video")));
    QCOMPARE(mediaTotal(FireTower, token), before + 3);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("imei"), FireTower);
    query.addQueryItem(QStringLiteral("pageNum"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("60"));
    const QJsonArray rows =
        m_emulator
            .api("GET", QStringLiteral("/apiAppMedia/listSDMedias?") + query.toString(), {}, token)
            .json()
            .value(QStringLiteral("rows"))
            .toArray();
    // The video of the second call comes first, after the two photos of the first.
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("fileName")).toString().left(4),
             QStringLiteral("MOV_"));
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("fileName")).toString().left(4),
             QStringLiteral("IMG_"));
    QVERIFY(rows.at(0).toObject().value(QStringLiteral("captureTime")).toString() >
            rows.at(1).toObject().value(QStringLiteral("captureTime")).toString());
    QVERIFY(rows.at(1).toObject().value(QStringLiteral("captureTime")).toString() >
            rows.at(2).toObject().value(QStringLiteral("captureTime")).toString());
    // Its file is a real picture, drawn when asked for.
    const QString path =
        QUrl(rows.at(1).toObject().value(QStringLiteral("filePath")).toString()).path();
    const EmulatorProcess::Reply file = m_emulator.call("GET", path);
    QCOMPARE(file.status, 200);
    QCOMPARE(file.header("Content-Type"), QByteArray("image/jpeg"));
}

void TestEmulatorState::unbindRemovesTheCamera()
{
    const QString token = demo();
    QVERIFY(!cameraRow(RidgeTrail, token).isEmpty());
    QCOMPARE(code(command(QStringLiteral("/apiAppCamera/delCamera"), RidgeTrail, token)), 200);
    QVERIFY(cameraRow(RidgeTrail, token).isEmpty());
    QVERIFY(cameraRow(RidgeTrail, demo()).isEmpty()); // for every session of the account
    for (const char *operation : {"/apiAppCamera/settingsCamera", "/apiAppCamera/statusCamera",
                                  "/apiAppMedia/takePhoto", "/apiAppCamera/delCamera"})
        QVERIFY2(code(command(QLatin1String(operation), RidgeTrail, token)) == 500, operation);

    // Free now, it can be bound again, to the end of the list and without
    // the old uploads.
    QCOMPARE(code(command(QStringLiteral("/apiAppCamera/addCamera"), RidgeTrail,
                          m_emulator.signIn(RangerEmail, RangerPassword))),
             200);
    QVERIFY(!cameraRow(RidgeTrail, m_emulator.signIn(RangerEmail, RangerPassword)).isEmpty());
    QCOMPARE(mediaTotal(RidgeTrail, m_emulator.signIn(RangerEmail, RangerPassword)), 0);
}

void TestEmulatorState::firmwareDownloadInstallsTheNewest_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("fwVerName");
    QTest::addColumn<QJsonObject>("installed"); // the version fields afterwards
    QTest::newRow("both fields") << RidgeTrail << "V2.3.5_20261105"
                                 << QJsonObject{{QStringLiteral("fwVer"), LatestFirmware},
                                                {QStringLiteral("firmwareVersion"),
                                                 QStringLiteral("V2.4.0_20270108")}};
    QTest::newRow("fwVer only") << BambooGrove << "ZC4G_V2.3.6_20261105"
                                << QJsonObject{{QStringLiteral("fwVer"), LatestFirmware},
                                               {QStringLiteral("firmwareVersion"),
                                                QJsonValue(QJsonValue::Undefined)}};
    QTest::newRow("neither, sent as Unknown")
        << WorkshopUnit << "Unknown"
        << QJsonObject{{QStringLiteral("fwVer"), LatestFirmware},
                       {QStringLiteral("firmwareVersion"), QStringLiteral("V2.4.0_20270108")}};
}

void TestEmulatorState::firmwareDownloadInstallsTheNewest()
{
    QFETCH(QString, imei);
    QFETCH(QString, fwVerName);
    QFETCH(QJsonObject, installed);

    QVERIFY(m_emulator.setOptions({{QStringLiteral("upgradeDelayMs"), 1500}}));
    const QString token = demo();
    const QString download = QStringLiteral("/apiAppMedia/fwDownload");
    const QJsonObject body{{QStringLiteral("fwVerName"), fwVerName}};
    QCOMPARE(code(command(download, imei, token, body)), 200);
    const QJsonObject during = status(imei, token);
    QCOMPARE(during.value(QStringLiteral("upgradeStatus")).toString(),
             QStringLiteral("downloading"));
    QCOMPARE(during.value(QStringLiteral("upgradeVersion")).toString(), LatestFirmware);
    QCOMPARE(code(command(download, imei, token, body)), 500); // one at a time
    const QJsonArray commands = m_emulator.device(imei).value(QStringLiteral("commands")).toArray();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().toObject().value(QStringLiteral("fwVerName")).toString(), fwVerName);

    QTRY_VERIFY_WITH_TIMEOUT(!status(imei, token).contains(QStringLiteral("upgradeStatus")), 10000);
    const QJsonObject after = status(imei, token);
    for (auto it = installed.begin(); it != installed.end(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QVERIFY(!after.contains(QStringLiteral("upgradeVersion")));
    QVERIFY(ageSeconds(after) < 60);
    // The newest is installed: nothing more to download.
    QCOMPARE(code(command(download, imei, token, body)), 500);
}

void TestEmulatorState::locationMovesTheCamera()
{
    const QString token = demo();
    const QJsonObject body{
        {QStringLiteral("longitude"), -122.41941550000001},
        {QStringLiteral("latitude"), 37.7749295},
        {QStringLiteral("locationName"), QStringLiteral("浙江省 \"North\" gate")}};
    QCOMPARE(
        code(command(QStringLiteral("/apiAppCamera/setLocationCamera"), RidgeTrail, token, body)),
        200);
    const QJsonObject row = cameraRow(RidgeTrail, token);
    QCOMPARE(row.value(QStringLiteral("longitude")), body.value(QStringLiteral("longitude")));
    QCOMPARE(row.value(QStringLiteral("latitude")), body.value(QStringLiteral("latitude")));
    QCOMPARE(row.value(QStringLiteral("locationName")), body.value(QStringLiteral("locationName")));
    // An empty name is a name too.
    QCOMPARE(code(command(QStringLiteral("/apiAppCamera/setLocationCamera"), RidgeTrail, token,
                          {{QStringLiteral("longitude"), 119.0},
                           {QStringLiteral("latitude"), 30.0},
                           {QStringLiteral("locationName"), QString()}})),
             200);
    QCOMPARE(cameraRow(RidgeTrail, token).value(QStringLiteral("locationName")).toString(),
             QString());
}

void TestEmulatorState::seedCarriesTheRecordEdges_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("record"); // "settings" or "status"
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined: the key is absent

    const QString settingsRecord = QStringLiteral("settings");
    const QString statusRecord = QStringLiteral("status");
    QTest::newRow("waitSynced 1") << BambooGrove << settingsRecord << "waitSynced" << QJsonValue(1);
    QTest::newRow("waitSynced true")
        << QStringLiteral("861234056000109") << settingsRecord << "waitSynced" << QJsonValue(true);
    QTest::newRow("waitSynced as text") << QStringLiteral("861234056000111") << settingsRecord
                                        << "waitSynced" << QJsonValue(QStringLiteral("1"));
    QTest::newRow("waitSynced false")
        << QStringLiteral("861234056000112") << settingsRecord << "waitSynced" << QJsonValue(false);
    QTest::newRow("interval absent") << QStringLiteral("861234056000111") << settingsRecord
                                     << "timelapseIntervalS" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("interval 3661")
        << FireTower << settingsRecord << "timelapseIntervalS" << QJsonValue(3661);
    QTest::newRow("interval 90") << QStringLiteral("861234056000108") << settingsRecord
                                 << "timelapseIntervalS" << QJsonValue(90);
    QTest::newRow("interval 60") << QStringLiteral("861234056000113") << settingsRecord
                                 << "timelapseIntervalS" << QJsonValue(60);
    QTest::newRow("detection delay off the list")
        << Nameless << settingsRecord << "pirDetDelay" << QJsonValue(120);
    QTest::newRow("audio as 1") << FireTower << settingsRecord << "recordAudio" << QJsonValue(1);
    QTest::newRow("resolution off the list")
        << WorkshopUnit << settingsRecord << "photoResolution" << QJsonValue(QStringLiteral("12M"));
    QTest::newRow("no work mode") << Nameless << settingsRecord << "workMode"
                                  << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("no capture mode")
        << Nameless << settingsRecord << "shootMode" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("local key stored") << RidgeTrail << settingsRecord << "timelapseIntervalTime"
                                      << QJsonValue(QStringLiteral("00:05:00"));
    QTest::newRow("card in capitals") << BambooGrove << statusRecord << "memoryCardStatus"
                                      << QJsonValue(QStringLiteral("ABNORMAL"));
    QTest::newRow("signal as text")
        << OldTeaFarm << statusRecord << "signalPercent" << QJsonValue(QStringLiteral("30"));
    QTest::newRow("battery as text")
        << OldTeaFarm << statusRecord << "mainBatPercent" << QJsonValue(QStringLiteral("80"));
    QTest::newRow("temperature as text")
        << DeerCrossing << statusRecord << "temperature" << QJsonValue(QStringLiteral("21"));
    QTest::newRow("no temperature")
        << WorkshopUnit << statusRecord << "temperature" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("no firmware version")
        << WorkshopUnit << statusRecord << "fwVer" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("no device id") << StreamBend << statusRecord << "deviceId"
                                  << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("no sub-model") << QStringLiteral("861234056000113") << statusRecord
                                  << "subModelName" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("status names its camera")
        << RidgeTrail << statusRecord << "imei" << QJsonValue(RidgeTrail);
}

void TestEmulatorState::seedCarriesTheRecordEdges()
{
    QFETCH(QString, imei);
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    const QJsonObject object =
        record == QLatin1String("settings") ? settings(imei, demo()) : status(imei, demo());
    QVERIFY(!object.isEmpty());
    QCOMPARE(object.value(key), value);
    // Every status record carries the fields the status page reads, unless a
    // row above leaves one out on purpose.
    if (imei == RidgeTrail && record == QLatin1String("status")) {
        for (const char *field :
             {"signalPercent", "memoryCardStatus", "mainBatPercent", "emergencyBatPercent",
              "temperature", "reportTime", "deviceId", "iccid", "imei", "modelName", "subModelName",
              "fwVer", "firmwareVersion", "baseBandVer", "mcuVer"})
            QVERIFY2(object.contains(QLatin1String(field)), field);
    }
}

void TestEmulatorState::refusesBadControlRequests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("negative delay")
        << "/__emulator/options" << QByteArray(R"({"syncDelayMs":-1})") << 400;
    QTest::newRow("delay as text")
        << "/__emulator/options" << QByteArray(R"({"photoDelayMs":"5"})") << 400;
    QTest::newRow("unknown reply form")
        << "/__emulator/options" << QByteArray(R"({"avatarReply":"xml"})") << 400;
    QTest::newRow("unknown option") << "/__emulator/options" << QByteArray(R"({"speed":1})") << 400;
    QTest::newRow("unknown device")
        << "/__emulator/devices/869999999999999" << QByteArray("{}") << 404;
    QTest::newRow("unknown record")
        << "/__emulator/devices/861234056000101" << QByteArray(R"({"owner":{}})") << 400;
    QTest::newRow("refusal as a number") << "/__emulator/devices/861234056000101"
                                         << QByteArray(R"({"refusals":{"takePhoto":5}})") << 400;
    QTest::newRow("not JSON") << "/__emulator/devices/861234056000101" << QByteArray("camera")
                              << 400;
    QTest::newRow("no captures") << "/__emulator/devices/861234056000101/captures"
                                 << QByteArray(R"({"count":0})") << 400;
    QTest::newRow("captures as text") << "/__emulator/devices/861234056000101/captures"
                                      << QByteArray(R"({"count":"3"})") << 400;
    QTest::newRow("unknown capture kind") << "/__emulator/devices/861234056000101/captures"
                                          << QByteArray(R"({"kind":"audio"})") << 400;
    QTest::newRow("captures of an unknown device")
        << "/__emulator/devices/869999999999999/captures" << QByteArray("{}") << 404;
}

void TestEmulatorState::refusesBadControlRequests()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    const QJsonObject optionsBefore =
        m_emulator.call("GET", QStringLiteral("/__emulator/options")).json();
    const QJsonObject deviceBefore = m_emulator.device(RidgeTrail);
    QCOMPARE(m_emulator.call("POST", path, body).status, status);
    // A refused request changes nothing, not even the valid part of it.
    QCOMPARE(m_emulator.call("GET", QStringLiteral("/__emulator/options")).json(), optionsBefore);
    QCOMPARE(m_emulator.device(RidgeTrail), deviceBefore);
}

QTEST_GUILESS_MAIN(TestEmulatorState)
#include "tst_emulatorstate.moc"
