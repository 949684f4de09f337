// Which cameras need a trip, on a fixed clock: every threshold at its edge, missing and
// unreadable values, and that the camera rows colour each value exactly as the health
// verdict judges it.
#include "JsonFixture.h"
#include "cameras/CameraHealth.h"
#include "cameras/CameraRecord.h"
#include "cameras/LastUpdateLine.h"

#include <QTimeZone>
#include <QtTest>

namespace {

using Problems = CameraHealth::Problems;

// Noon on 23 December 2026, eight hours ahead of UTC; report times without a zone are
// read in it.
const QDateTime Now(QDate(2026, 12, 23), QTime(12, 0), QTimeZone(8 * 3600));

// A camera with nothing wrong, which each case changes in one or two fields.
const QString Healthy =
    QStringLiteral(R"({"bindImei":"861234056000101","cameraName":"Ridge","isOnline":false,)"
                   R"("signalPercent":10,"mainBatPercent":80,"memoryCardStatus":"normal",)"
                   R"("reportTime":"2026-12-23 06:00:00"})");

QVariantMap healthyWith(const QString &key, const QString &json)
{
    QVariantMap record = JsonFixture::object(Healthy);
    if (json.isEmpty())
        record.remove(key);
    else
        record.insert(key, JsonFixture::value(json));
    return record;
}

} // namespace

class TestCameraHealth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void rowsAgreeWithTheVerdict_data();
    void rowsAgreeWithTheVerdict();
    void countAndReasons();
};

void TestCameraHealth::verdict_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("json"); // empty: the field is absent
    QTest::addColumn<Problems>("problems");

    const Problems none = CameraHealth::NoProblem;
    // clang-format off
    QTest::newRow("healthy, offline and weak signal") << "isOnline" << "false" << none;
    QTest::newRow("no signal value") << "signalPercent" << "" << none;
    QTest::newRow("no online state") << "isOnline" << "" << none;

    // The report: fresh up to 48 whole hours, stale from 49.
    QTest::newRow("report 48 h 59 min ago") << "reportTime" << R"("2026-12-21 11:01:00")" << none;
    QTest::newRow("report 49 h ago") << "reportTime" << R"("2026-12-21 11:00:00")"
        << Problems(CameraHealth::Stale);
    QTest::newRow("report with zone, 49 h ago") << "reportTime" << R"("2026-12-21T03:00:00Z")"
        << Problems(CameraHealth::Stale);
    QTest::newRow("report from the future") << "reportTime" << R"("2027-06-01 00:00:00")" << none;
    QTest::newRow("no report time") << "reportTime" << ""
        << Problems(CameraHealth::ReportUnknown);
    QTest::newRow("null report time") << "reportTime" << "null"
        << Problems(CameraHealth::ReportUnknown);
    QTest::newRow("unreadable report time") << "reportTime" << R"("yesterday")"
        << Problems(CameraHealth::ReportUnknown);

    // The battery: low below 20.
    QTest::newRow("battery 20") << "mainBatPercent" << "20" << none;
    QTest::newRow("battery 19.5") << "mainBatPercent" << "19.5" << Problems(CameraHealth::BatteryLow);
    QTest::newRow("battery 0") << "mainBatPercent" << "0" << Problems(CameraHealth::BatteryLow);
    QTest::newRow("battery as text 15") << "mainBatPercent" << R"("15")"
        << Problems(CameraHealth::BatteryLow);
    QTest::newRow("no battery value") << "mainBatPercent" << ""
        << Problems(CameraHealth::BatteryUnknown);
    QTest::newRow("battery not a number") << "mainBatPercent" << R"("full")"
        << Problems(CameraHealth::BatteryUnknown);

    // The card: only "normal", in any case, is good.
    QTest::newRow("card NORMAL") << "memoryCardStatus" << R"("NORMAL")" << none;
    QTest::newRow("card abnormal") << "memoryCardStatus" << R"("abnormal")"
        << Problems(CameraHealth::CardFault);
    QTest::newRow("card none") << "memoryCardStatus" << R"("none")"
        << Problems(CameraHealth::CardFault);
    QTest::newRow("card word outside the table") << "memoryCardStatus" << R"("full")"
        << Problems(CameraHealth::CardFault);
    QTest::newRow("no card state") << "memoryCardStatus" << ""
        << Problems(CameraHealth::CardUnknown);
    QTest::newRow("card state an object") << "memoryCardStatus" << R"({"a":1})"
        << Problems(CameraHealth::CardUnknown);
    // clang-format on
}

void TestCameraHealth::verdict()
{
    QFETCH(QString, key);
    QFETCH(QString, json);
    QFETCH(Problems, problems);

    const QVariantMap record = healthyWith(key, json);
    const CameraHealth::Reading reading = CameraHealth::read(record, Now);
    QCOMPARE(reading.problems, problems);
    QCOMPARE(CameraHealth::problems(record, Now), problems);
    QCOMPARE(CameraHealth::needsAttention(record, Now), problems != CameraHealth::NoProblem);
    // What cannot be read is no value, never a good one.
    QCOMPARE(reading.battery.has_value(), !problems.testFlag(CameraHealth::BatteryUnknown));
    QCOMPARE(reading.reportAgeMs.has_value(), !problems.testFlag(CameraHealth::ReportUnknown));
    QCOMPARE(reading.memoryCard.has_value(), !problems.testFlag(CameraHealth::CardUnknown));
}

void TestCameraHealth::rowsAgreeWithTheVerdict_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("json");

    const QStringList batteries = {"0", "19", "19.99", "20", "20.01", "100", R"("19")"};
    for (const QString &value : batteries)
        QTest::addRow("battery %s", qPrintable(value)) << "mainBatPercent" << value;
    const QStringList cards = {R"("normal")",     R"("Normal")", R"("abnormal")",
                               R"("undetected")", R"("none")",   R"("formatting")"};
    for (const QString &value : cards)
        QTest::addRow("card %s", qPrintable(value)) << "memoryCardStatus" << value;
    const QStringList reports = {R"("2026-12-23 11:59:00")",  R"("2026-12-21 11:00:01")",
                                 R"("2026-12-21 11:00:00")",  R"("2026-12-01 00:00:00")",
                                 R"("2026-12-21T03:00:01Z")", R"("2026-12-21T02:59:59Z")"};
    for (const QString &value : reports)
        QTest::addRow("report %s", qPrintable(value)) << "reportTime" << value;
}

void TestCameraHealth::rowsAgreeWithTheVerdict()
{
    QFETCH(QString, key);
    QFETCH(QString, json);

    const QVariantMap record = healthyWith(key, json);
    const Problems problems = CameraHealth::problems(record, Now);
    const auto red = [](StatusLevel::Level level) { return level == StatusLevel::Attention; };

    QCOMPARE(red(CameraRecord::batteryStatus(record).level),
             problems.testFlag(CameraHealth::BatteryLow));
    QCOMPARE(red(CameraRecord::memoryCardStatus(record).level),
             problems.testFlag(CameraHealth::CardFault));
    const LastUpdateLine::Line line = LastUpdateLine::build(
        record.value(QStringLiteral("reportTime")), Now, StringCatalogue::Language::English);
    QCOMPARE(red(line.level), problems.testFlag(CameraHealth::Stale));
}

void TestCameraHealth::countAndReasons()
{
    const QList<QVariantMap> fleet = {
        JsonFixture::object(Healthy),
        healthyWith(QStringLiteral("mainBatPercent"), QStringLiteral("5")),
        healthyWith(QStringLiteral("reportTime"), QString()),
        healthyWith(QStringLiteral("isOnline"), QStringLiteral("true")),
        healthyWith(QStringLiteral("memoryCardStatus"), QStringLiteral("\"abnormal\"")),
        QVariantMap(),
    };
    QCOMPARE(CameraHealth::countNeedingAttention(fleet, Now), 4);
    QCOMPARE(CameraHealth::countNeedingAttention({}, Now), 0);

    // An empty record is unknown on every count, never healthy.
    const Problems empty = CameraHealth::problems(QVariantMap(), Now);
    QCOMPARE(empty, CameraHealth::ReportUnknown | CameraHealth::BatteryUnknown |
                        CameraHealth::CardUnknown);
    QCOMPARE(CameraHealth::reasonKeys(empty),
             QStringList({"healthReportUnknown", "healthBatteryUnknown", "healthCardUnknown"}));
    QCOMPARE(CameraHealth::reasonKeys(CameraHealth::Stale | CameraHealth::CardFault),
             QStringList({"healthStale", "healthCardFault"}));
    QVERIFY(CameraHealth::reasonKeys(CameraHealth::NoProblem).isEmpty());
    // Every reason is a text of the table in both languages.
    for (const QString &key : CameraHealth::reasonKeys(Problems(0x3f))) {
        for (const auto language :
             {StringCatalogue::Language::English, StringCatalogue::Language::Chinese})
            QVERIFY2(!StringCatalogue::value(language, key).isEmpty(), qPrintable(key));
    }
}

QTEST_GUILESS_MAIN(TestCameraHealth)
#include "tst_camerahealth.moc"
