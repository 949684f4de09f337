// The settings record's rules: what a load takes or refuses, which controls the page
// shows for a record, the switches and the sync notice, the duration texts, the 5-minute
// rule and the body that Save sends.
#include "JsonFixture.h"
#include "settings/SettingsRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using Language = StringCatalogue::Language;
using Kind = SettingsRecord::Load::Kind;

Q_DECLARE_METATYPE(SettingsRecord::Load::Kind)

namespace {

QVariantMap reply(const QString &dataJson)
{
    return JsonFixture::object(QStringLiteral("{\"code\":200,\"data\":%1}").arg(dataJson));
}

// Bodies are compared as the JSON that goes on the wire, so a text "08" and a number 8
// differ, as they do for the cloud.
QByteArray wire(const QVariantMap &body)
{
    return QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
}

} // namespace

class TestSettingsRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void loadKeepsUnknownKeys();
    void visibleControls_data();
    void visibleControls();
    void switches_data();
    void switches();
    void syncNotice_data();
    void syncNotice();
    void workTimeText_data();
    void workTimeText();
    void formatDuration_data();
    void formatDuration();
    void captureInterval_data();
    void captureInterval();
    void confirmInterval_data();
    void confirmInterval();
    void intervalWheels_data();
    void intervalWheels();
    void saveBody_data();
    void saveBody();
};

void TestSettingsRecord::load_data()
{
    QTest::addColumn<QString>("replyJson");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("workTimeStart");
    QTest::addColumn<QVariant>("workTimeEnd");

    const QVariant none;
    const auto text = [](const char *t) { return QVariant(QString::fromUtf8(t)); };

    QTest::newRow("no data") << R"({"code":200})" << Kind::NoData << "" << none << none;
    QTest::newRow("data null") << R"({"code":200,"data":null})" << Kind::NoData << "" << none
                               << none;
    QTest::newRow("code is not looked at")
        << R"({"code":500,"data":{"workMode":"timelapseNormal"}})" << Kind::Record << "" << none
        << none;
    QTest::newRow("data is text") << R"({"data":"settings"})" << Kind::Failed
                                  << "The settings record is not a JSON object" << none << none;
    QTest::newRow("data is an array") << R"({"data":[1]})" << Kind::Failed
                                      << "The settings record is not a JSON object" << none << none;
    QTest::newRow("interval 300.5")
        << R"({"data":{"timelapseIntervalS":300.5}})" << Kind::Failed
        << "The capture interval is not a whole number: 300.5" << none << none;
    QTest::newRow("interval as text")
        << R"({"data":{"timelapseIntervalS":"300"}})" << Kind::Failed
        << "The capture interval is not a whole number: 300" << none << none;
    QTest::newRow("interval boolean")
        << R"({"data":{"timelapseIntervalS":true}})" << Kind::Failed
        << "The capture interval is not a whole number: true" << none << none;
    QTest::newRow("interval object")
        << R"({"data":{"timelapseIntervalS":{}}})" << Kind::Failed
        << "The capture interval is not a whole number: ?" << none << none;
    QTest::newRow("interval 600.0 is whole")
        << R"({"data":{"timelapseIntervalS":600.0}})" << Kind::Record << "" << none << none;
    QTest::newRow("interval null counts as absent")
        << R"({"data":{"timelapseIntervalS":null}})" << Kind::Record << "" << none << none;
    QTest::newRow("times 7 and 5") << R"({"data":{"workTimeStartHour":7,"workTimeStartMinute":5,
                        "workTimeEndHour":18,"workTimeEndMinute":30}})"
                                   << Kind::Record << "" << text("07:05") << text("18:30");
    QTest::newRow("8 and 0 give 08:00")
        << R"({"data":{"workTimeStartHour":8,"workTimeStartMinute":0}})" << Kind::Record << ""
        << text("08:00") << none;
    QTest::newRow("times as text")
        << R"({"data":{"workTimeStartHour":"8","workTimeStartMinute":"30"}})" << Kind::Record << ""
        << text("08:30") << none;
    QTest::newRow("texts already two digits")
        << R"({"data":{"workTimeEndHour":"23","workTimeEndMinute":"59"}})" << Kind::Record << ""
        << none << text("23:59");
    QTest::newRow("minute missing: no time text")
        << R"({"data":{"workTimeStartHour":8,"workTimeEndMinute":0}})" << Kind::Record << "" << none
        << none;
    QTest::newRow("hour null: no time text")
        << R"({"data":{"workTimeStartHour":null,"workTimeStartMinute":0}})" << Kind::Record << ""
        << none << none;
    QTest::newRow("a time text the record brought is replaced")
        << R"({"data":{"workTimeStart":"01:01","workTimeStartHour":9,"workTimeStartMinute":15}})"
        << Kind::Record << "" << text("09:15") << none;
    QTest::newRow("a time text the record brought stays without hour and minute")
        << R"({"data":{"workTimeEnd":"01:01"}})" << Kind::Record << "" << none << text("01:01");
}

void TestSettingsRecord::load()
{
    QFETCH(QString, replyJson);
    QFETCH(Kind, kind);
    QFETCH(QString, error);
    QFETCH(QVariant, workTimeStart);
    QFETCH(QVariant, workTimeEnd);

    const SettingsRecord::Load load = SettingsRecord::read(JsonFixture::object(replyJson));
    QCOMPARE(load.kind, kind);
    QCOMPARE(load.error, error);
    if (kind != Kind::Record) {
        QVERIFY(load.record.isEmpty());
        return;
    }
    QCOMPARE(load.record.value("workTimeStart"), workTimeStart);
    QCOMPARE(load.record.value("workTimeEnd"), workTimeEnd);
}

void TestSettingsRecord::loadKeepsUnknownKeys()
{
    const QVariantMap data = JsonFixture::object(
        R"({"ledMode":"auto","nested":{"a":[1,"x",null]},"pirDetDelay":7,"extra":null})");
    const SettingsRecord::Load load = SettingsRecord::read({{"data", data}});
    QCOMPARE(load.kind, Kind::Record);
    QCOMPARE(load.record, data);
}

void TestSettingsRecord::visibleControls_data()
{
    QTest::addColumn<QString>("dataJson");
    QTest::addColumn<QStringList>("controls");

    const QStringList head = {"cameraName", "location", "workMode"};
    const QStringList detection = {"pirSensitivity", "pirDetDelay"};
    const QStringList interval = {"timelapseIntervalS"};
    const QStringList photo = {"photoResolution", "photoBurst"};
    const QStringList video = {"videoResolution", "recordDurationS", "recordAudio"};
    const QStringList other = {"timeFormat", "dateFormat", "loopRecord", "fillLightDistance"};
    const auto page = [&](const QStringList &work, const QStringList &capture,
                          const QStringList &times) {
        return head + work + QStringList{"shootMode"} + capture + QStringList{"workTimeOnOff"} +
               times + other;
    };
    const QStringList bothTimes = {"workTimeStart", "workTimeEnd"};

    QTest::newRow("empty record") << "{}" << page(interval, photo + video, {});
    QTest::newRow("motion detection")
        << R"({"workMode":"motionDetection"})" << page(detection, photo + video, {});
    QTest::newRow("timelapse") << R"({"workMode":"timelapseNormal"})"
                               << page(interval, photo + video, {});
    QTest::newRow("work mode of another case")
        << R"({"workMode":"MotionDetection"})" << page(interval, photo + video, {});
    QTest::newRow("photo hides video") << R"({"shootMode":"photo"})" << page(interval, photo, {});
    QTest::newRow("video hides photo") << R"({"shootMode":"video"})" << page(interval, video, {});
    QTest::newRow("photo and video")
        << R"({"shootMode":"photoAndVideo"})" << page(interval, photo + video, {});
    QTest::newRow("unknown capture mode shows both")
        << R"({"shootMode":"burst"})" << page(interval, photo + video, {});
    QTest::newRow("work time on") << R"({"workTimeOnOff":true})"
                                  << page(interval, photo + video, bothTimes);
    QTest::newRow("work time 1 is off")
        << R"({"workTimeOnOff":1})" << page(interval, photo + video, {});
    QTest::newRow("sync notice first")
        << R"({"waitSynced":1,"workMode":"motionDetection","shootMode":"video"})"
        << QStringList{"syncNotice"} + page(detection, video, {});
}

void TestSettingsRecord::visibleControls()
{
    QFETCH(QString, dataJson);
    QFETCH(QStringList, controls);
    const QVariantMap record = JsonFixture::object(dataJson);
    QCOMPARE(SettingsRecord::visibleControls(record), controls);
    QCOMPARE(SettingsRecord::showsDetectionControls(record), controls.contains("pirDetDelay"));
    QCOMPARE(SettingsRecord::showsCaptureInterval(record), controls.contains("timelapseIntervalS"));
    QCOMPARE(SettingsRecord::showsPhotoControls(record), controls.contains("photoBurst"));
    QCOMPARE(SettingsRecord::showsVideoControls(record), controls.contains("recordAudio"));
    QCOMPARE(SettingsRecord::showsWorkTimes(record), controls.contains("workTimeStart"));
}

void TestSettingsRecord::switches_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");

    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("1 is off") << "1" << false;
    QTest::newRow("text true is off") << "\"true\"" << false;
    QTest::newRow("null") << "null" << false;
    QTest::newRow("absent") << "" << false;
}

void TestSettingsRecord::switches()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    for (const QString key : {"recordAudio", "workTimeOnOff", "loopRecord"})
        QCOMPARE(SettingsRecord::isOn(JsonFixture::withField(key, value), key), on);
}

void TestSettingsRecord::syncNotice_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("text 1") << "\"1\"" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("absent") << "" << false;
}

void TestSettingsRecord::syncNotice()
{
    QFETCH(QString, value);
    QFETCH(bool, shown);
    QCOMPARE(SettingsRecord::showsSyncNotice(JsonFixture::withField("waitSynced", value)), shown);
}

void TestSettingsRecord::workTimeText_data()
{
    QTest::addColumn<QString>("dataJson");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("absent") << "{}"
                            << "00:00"
                            << "00:00";
    QTest::newRow("derived") << R"({"workTimeStartHour":8,"workTimeStartMinute":0})"
                             << "08:00"
                             << "00:00";
    QTest::newRow("null") << R"({"workTimeEnd":null})"
                          << "00:00"
                          << "00:00";
}

void TestSettingsRecord::workTimeText()
{
    QFETCH(QString, dataJson);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QVariantMap record = SettingsRecord::read(reply(dataJson)).record;
    QCOMPARE(SettingsRecord::workTimeText(record, "workTimeStart"), start);
    QCOMPARE(SettingsRecord::workTimeText(record, "workTimeEnd"), end);
}

void TestSettingsRecord::formatDuration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("300") << qint64(300) << "5 minutes"
                         << "5分钟";
    QTest::newRow("3600") << qint64(3600) << "1 hours"
                          << "1小时";
    QTest::newRow("3661") << qint64(3661) << "1h 1m 1s"
                          << "1时 1分 1秒";
    QTest::newRow("90") << qint64(90) << "1m 30s"
                        << "1分 30秒";
    QTest::newRow("60") << qint64(60) << "1 minutes"
                        << "1分钟";
    QTest::newRow("59") << qint64(59) << "59 seconds"
                        << "59秒";
    QTest::newRow("0") << qint64(0) << "0 seconds"
                       << "0秒";
    QTest::newRow("3660 keeps the zero seconds") << qint64(3660) << "1h 1m 0s"
                                                 << "1时 1分 0秒";
    QTest::newRow("3601 keeps the zero minutes") << qint64(3601) << "1h 0m 1s"
                                                 << "1时 0分 1秒";
    QTest::newRow("7200") << qint64(7200) << "2 hours"
                          << "2小时";
    QTest::newRow("a day and more") << qint64(90061) << "25h 1m 1s"
                                    << "25时 1分 1秒";
}

void TestSettingsRecord::formatDuration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QCOMPARE(SettingsRecord::formatDuration(seconds, Language::English), english);
    QCOMPARE(SettingsRecord::formatDuration(seconds, Language::Chinese), chinese);
}

void TestSettingsRecord::captureInterval_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("absent shows 300") << "" << qint64(300);
    QTest::newRow("null shows 300") << "null" << qint64(300);
    QTest::newRow("3661") << "3661" << qint64(3661);
    QTest::newRow("600.0") << "600.0" << qint64(600);
    QTest::newRow("a text put in by hand shows 300") << "\"600\"" << qint64(300);
}

void TestSettingsRecord::captureInterval()
{
    QFETCH(QString, value);
    QFETCH(qint64, seconds);
    QCOMPARE(SettingsRecord::captureInterval(JsonFixture::withField("timelapseIntervalS", value)),
             seconds);
}

void TestSettingsRecord::confirmInterval_data()
{
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("raised");

    QTest::newRow("4 minutes 59 seconds") << qint64(299) << qint64(300) << true;
    QTest::newRow("exactly 5 minutes") << qint64(300) << qint64(300) << false;
    QTest::newRow("5 minutes 1 second") << qint64(301) << qint64(301) << false;
    QTest::newRow("nothing") << qint64(0) << qint64(300) << true;
    QTest::newRow("23:59:59") << qint64(86399) << qint64(86399) << false;
}

void TestSettingsRecord::confirmInterval()
{
    QFETCH(qint64, pending);
    QFETCH(qint64, stored);
    QFETCH(bool, raised);
    const SettingsRecord::Interval interval = SettingsRecord::confirmInterval(pending);
    QCOMPARE(interval.seconds, stored);
    QCOMPARE(interval.raised, raised);
}

void TestSettingsRecord::intervalWheels_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("wheelSeconds");

    QTest::newRow("300") << qint64(300) << 0 << 5 << 0;
    QTest::newRow("3661") << qint64(3661) << 1 << 1 << 1;
    QTest::newRow("longest") << qint64(86399) << 23 << 59 << 59;
    QTest::newRow("longer than the wheels") << qint64(90000) << 23 << 59 << 59;
    QTest::newRow("negative") << qint64(-5) << 0 << 0 << 0;
}

void TestSettingsRecord::intervalWheels()
{
    QFETCH(qint64, seconds);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, wheelSeconds);
    const SettingsRecord::Wheels wheels = SettingsRecord::wheelsFor(seconds);
    QCOMPARE(wheels.hours, hours);
    QCOMPARE(wheels.minutes, minutes);
    QCOMPARE(wheels.seconds, wheelSeconds);
    QCOMPARE(SettingsRecord::secondsOf(wheels.hours, wheels.minutes, wheels.seconds),
             std::clamp<qint64>(seconds, 0, 86399));
}

void TestSettingsRecord::saveBody_data()
{
    // The record as it came (a load derives the time texts), what the user then changed,
    // and the body on the wire.
    QTest::addColumn<QString>("dataJson");
    QTest::addColumn<QString>("editsJson");
    QTest::addColumn<QString>("bodyJson");

    QTest::newRow("imei set, nothing else added") << "{}"
                                                  << "{}"
                                                  << R"({"imei":"861234"})";
    QTest::newRow("imei replaces the record's own") << R"({"imei":"000"})"
                                                    << "{}"
                                                    << R"({"imei":"861234"})";
    QTest::newRow("work time on: texts, not numbers")
        << R"({"workTimeOnOff":true,"workTimeStartHour":8,"workTimeStartMinute":0,
               "workTimeEndHour":18,"workTimeEndMinute":30})"
        << "{}"
        << R"({"imei":"861234","workTimeOnOff":true,"workTimeStartHour":"08",
               "workTimeStartMinute":"00","workTimeEndHour":"18","workTimeEndMinute":"30"})";
    QTest::newRow("work time off: numbers as they came")
        << R"({"workTimeOnOff":false,"workTimeStartHour":8,"workTimeStartMinute":0})"
        << "{}"
        << R"({"imei":"861234","workTimeOnOff":false,"workTimeStartHour":8,
               "workTimeStartMinute":0})";
    QTest::newRow("work time 1 counts as off")
        << R"({"workTimeOnOff":1,"workTimeStartHour":8,"workTimeStartMinute":0})"
        << "{}"
        << R"({"imei":"861234","workTimeOnOff":1,"workTimeStartHour":8,
               "workTimeStartMinute":0})";
    QTest::newRow("picked times while on")
        << R"({"workTimeOnOff":false})"
        << R"({"workTimeOnOff":true,"workTimeStart":"06:45","workTimeEnd":"21:05"})"
        << R"({"imei":"861234","workTimeOnOff":true,"workTimeStartHour":"06",
               "workTimeStartMinute":"45","workTimeEndHour":"21","workTimeEndMinute":"05"})";
    QTest::newRow("a time text of three pieces keeps the record's numbers")
        << R"({"workTimeOnOff":true,"workTimeStartHour":8,"workTimeStartMinute":0})"
        << R"({"workTimeStart":"08:00:00"})"
        << R"({"imei":"861234","workTimeOnOff":true,"workTimeStartHour":8,
               "workTimeStartMinute":0})";
    QTest::newRow("local keys never sent")
        << R"({"timelapseIntervalTime":"00:05:00","workTimeStart":"01:00","workTimeEnd":"02:00"})"
        << "{}"
        << R"({"imei":"861234"})";
    QTest::newRow("whole interval as it is") << R"({"timelapseIntervalS":600})"
                                             << "{}"
                                             << R"({"imei":"861234","timelapseIntervalS":600})";
    QTest::newRow("interval text read as a number")
        << "{}"
        << R"({"timelapseIntervalS":"900"})"
        << R"({"imei":"861234","timelapseIntervalS":900})";
    QTest::newRow("interval text with blanks") << "{}"
                                               << R"({"timelapseIntervalS":" 900 "})"
                                               << R"({"imei":"861234","timelapseIntervalS":900})";
    QTest::newRow("interval text that is no number")
        << "{}"
        << R"({"timelapseIntervalS":"five"})"
        << R"({"imei":"861234","timelapseIntervalS":300})";
    QTest::newRow("fractional interval") << "{}"
                                         << R"({"timelapseIntervalS":450.5})"
                                         << R"({"imei":"861234","timelapseIntervalS":300})";
    QTest::newRow("null interval left alone") << R"({"timelapseIntervalS":null})"
                                              << "{}"
                                              << R"({"imei":"861234","timelapseIntervalS":null})";
    QTest::newRow("unknown keys unchanged, edited values with their type")
        << R"({"ledMode":"auto","nested":{"a":[1,"x",null]},"recordAudio":1})"
        << R"({"recordAudio":true,"pirDetDelay":120})"
        << R"({"imei":"861234","ledMode":"auto","nested":{"a":[1,"x",null]},
               "recordAudio":true,"pirDetDelay":120})";

    // One interval chosen for many cameras: each keeps everything else of its own.
    QTest::newRow("an interval onto a camera whose work time is on")
        << R"({"workMode":"timelapseNormal","timelapseIntervalS":300,"workTimeOnOff":true,
               "workTimeStartHour":18,"workTimeStartMinute":30,"workTimeEndHour":6,
               "workTimeEndMinute":5,"ledMode":"auto"})"
        << R"({"timelapseIntervalS":1800})"
        << R"({"imei":"861234","workMode":"timelapseNormal","timelapseIntervalS":1800,
               "workTimeOnOff":true,"workTimeStartHour":"18","workTimeStartMinute":"30",
               "workTimeEndHour":"06","workTimeEndMinute":"05","ledMode":"auto"})";
    QTest::newRow("an interval onto a camera without one")
        << R"({"workMode":"motionDetection","pirSensitivity":"low"})"
        << R"({"timelapseIntervalS":1800})"
        << R"({"imei":"861234","workMode":"motionDetection","pirSensitivity":"low",
               "timelapseIntervalS":1800})";
    QTest::newRow("the work time turned off keeps the camera's hours")
        << R"({"workTimeOnOff":true,"workTimeStartHour":7,"workTimeStartMinute":15})"
        << R"({"workTimeOnOff":false})"
        << R"({"imei":"861234","workTimeOnOff":false,"workTimeStartHour":7,
               "workTimeStartMinute":15})";
    QTest::newRow("the work time turned on with its hours")
        << R"({"workTimeOnOff":false,"workTimeStartHour":7,"workTimeStartMinute":15,
               "workTimeEndHour":19,"workTimeEndMinute":0})"
        << R"({"workTimeOnOff":true,"workTimeStart":"05:30","workTimeEnd":"20:00"})"
        << R"({"imei":"861234","workTimeOnOff":true,"workTimeStartHour":"05",
               "workTimeStartMinute":"30","workTimeEndHour":"20","workTimeEndMinute":"00"})";
}

void TestSettingsRecord::saveBody()
{
    QFETCH(QString, dataJson);
    QFETCH(QString, editsJson);
    QFETCH(QString, bodyJson);

    const QVariantMap loaded = SettingsRecord::read(reply(dataJson)).record;
    const QVariantMap edits = JsonFixture::object(editsJson);
    const QVariantMap copy = SettingsRecord::withEdits(loaded, edits);
    // Every edit is taken, every other key is the record's.
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        QCOMPARE(it.value(),
                 edits.contains(it.key()) ? edits.value(it.key()) : loaded.value(it.key()));
    QCOMPARE(QSet<QString>(copy.keyBegin(), copy.keyEnd()),
             QSet<QString>(loaded.keyBegin(), loaded.keyEnd()) +
                 QSet<QString>(edits.keyBegin(), edits.keyEnd()));
    const QVariantMap body = SettingsRecord::saveBody(copy, "861234");
    QCOMPARE(wire(body), wire(JsonFixture::object(bodyJson)));
    for (const QString &key : SettingsRecord::localKeys())
        QVERIFY(!body.contains(key));
}

QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "tst_settingsrecord.moc"
