// The last-update line of a camera row on a fixed clock: the date text, the
// relative part, the 48/49-hour colour rule, the zone rule, the raw fallback,
// and what a report time of another JSON type shows.
#include "JsonFixture.h"
#include "cameras/LastUpdateLine.h"

#include <QTimeZone>
#include <QtTest>

namespace {

using Language = StringCatalogue::Language;

// The clock of every case: noon on 23 December 2026, eight hours ahead of UTC,
// which is also the zone a report time without one is read in.
const QDateTime Now(QDate(2026, 12, 23), QTime(12, 0), QTimeZone(8 * 3600));

constexpr StatusLevel::Level Green = StatusLevel::Good;
constexpr StatusLevel::Level Red = StatusLevel::Attention;

} // namespace

class TestLastUpdateLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void line_data();
    void line();
    void withoutZoneIsLocalTime();
    void unreadableTextIsLogged();
};

void TestLastUpdateLine::line_data()
{
    // The report time as JSON, so that it has the type the cloud would give it; empty for
    // an absent field.
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("relativeKey");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<StatusLevel::Level>("level");
    QTest::addColumn<QString>("text");

    const int en = int(Language::English);
    const int zh = int(Language::Chinese);

    // clang-format off
    // Ages, without a zone: the time shown is the one written.
    QTest::newRow("30 minutes") << R"("2026-12-23 11:30:00")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 11:30 (30 minutes ago)";
    QTest::newRow("59 seconds is just now") << R"("2026-12-23 11:59:01")" << en << true << true
        << "justNow" << 0LL << Green << "Last Update: 2026-12-23 11:59 (Just now)";
    QTest::newRow("exactly a minute") << R"("2026-12-23 11:59:00")" << en << true << true
        << "minutesAgo" << 1LL << Green << "Last Update: 2026-12-23 11:59 (1 minutes ago)";
    QTest::newRow("59 minutes 59 seconds") << R"("2026-12-23 11:00:01")" << en << true << true
        << "minutesAgo" << 59LL << Green << "Last Update: 2026-12-23 11:00 (59 minutes ago)";
    QTest::newRow("5 hours") << R"("2026-12-23 07:00:00")" << en << true << true
        << "hoursAgo" << 5LL << Green << "Last Update: 2026-12-23 07:00 (5 hours ago)";
    QTest::newRow("23 hours 59 minutes") << R"("2026-12-22 12:01:00")" << en << true << true
        << "hoursAgo" << 23LL << Green << "Last Update: 2026-12-22 12:01 (23 hours ago)";
    QTest::newRow("48 hours 50 minutes is 2 days, green") << R"("2026-12-21 11:10:00")" << en
        << true << true << "daysAgo" << 2LL << Green
        << "Last Update: 2026-12-21 11:10 (2 days ago)";
    QTest::newRow("48 hours 59 minutes 59 seconds, green") << R"("2026-12-21 11:00:01")" << en
        << true << true << "daysAgo" << 2LL << Green
        << "Last Update: 2026-12-21 11:00 (2 days ago)";
    QTest::newRow("49 hours is 2 days, red") << R"("2026-12-21 11:00:00")" << en << true << true
        << "daysAgo" << 2LL << Red << "Last Update: 2026-12-21 11:00 (2 days ago)";
    QTest::newRow("3 days, red") << R"("2026-12-20 12:00:00")" << en << true << true
        << "daysAgo" << 3LL << Red << "Last Update: 2026-12-20 12:00 (3 days ago)";
    // The future counts as just now, and fresh.
    QTest::newRow("an hour in the future") << R"("2026-12-23 13:00:00")" << en << true << true
        << "justNow" << 0LL << Green << "Last Update: 2026-12-23 13:00 (Just now)";
    QTest::newRow("years in the future") << R"("2030-01-01 00:00:00")" << en << true << true
        << "justNow" << 0LL << Green << "Last Update: 2030-01-01 00:00 (Just now)";

    // With a zone: the moment is exact, and the time shown is in UTC.
    QTest::newRow("zone Z") << R"("2026-12-23T03:30:00Z")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 03:30 (30 minutes ago)";
    QTest::newRow("zone +08:00") << R"("2026-12-23T11:30:00+08:00")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 03:30 (30 minutes ago)";
    QTest::newRow("zone +08:00 shown on the day before in UTC") << R"("2026-12-21T06:30:00+08:00")"
        << en << true << true << "daysAgo" << 2LL << Red
        << "Last Update: 2026-12-20 22:30 (2 days ago)";
    QTest::newRow("zone -05:00") << R"("2026-12-22T18:00:00-05:00")" << en << true << true
        << "hoursAgo" << 5LL << Green << "Last Update: 2026-12-22 23:00 (5 hours ago)";
    QTest::newRow("zone +0530 without colon") << R"("2026-12-23T08:30:00+0530")" << en << true
        << true << "hoursAgo" << 1LL << Green << "Last Update: 2026-12-23 03:00 (1 hours ago)";
    QTest::newRow("zone after a blank") << R"("2026-12-23 03:30:00 Z")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 03:30 (30 minutes ago)";
    QTest::newRow("zone of hours alone") << R"("2026-12-23T04:30+01")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 03:30 (30 minutes ago)";

    // Other forms of the family.
    QTest::newRow("date alone is midnight") << R"("2026-12-20")" << en << true << true
        << "daysAgo" << 3LL << Red << "Last Update: 2026-12-20 00:00 (3 days ago)";
    QTest::newRow("T without seconds") << R"("2026-12-23T11:30")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 11:30 (30 minutes ago)";
    QTest::newRow("hour alone") << R"("2026-12-23 07")" << en << true << true
        << "hoursAgo" << 5LL << Green << "Last Update: 2026-12-23 07:00 (5 hours ago)";
    QTest::newRow("fraction of a second counts") << R"("2026-12-23 11:30:00.999")" << en << true
        << true << "minutesAgo" << 29LL << Green
        << "Last Update: 2026-12-23 11:30 (29 minutes ago)";
    QTest::newRow("compact form") << R"("20261223T113000")" << en << true << true
        << "minutesAgo" << 30LL << Green << "Last Update: 2026-12-23 11:30 (30 minutes ago)";
    QTest::newRow("year not padded") << R"("0999-01-01 00:00:00")" << en << true << true
        << "daysAgo" << 375460LL << Red << "Last Update: 999-01-01 00:00 (375460 days ago)";

    // Unreadable: the raw text, green, without the relative part.
    QTest::newRow("not a date") << R"("yesterday")" << en << true << false << "" << 0LL << Green
        << "Last Update: yesterday";
    QTest::newRow("month 13") << R"("2026-13-01 10:00:00")" << en << true << false << "" << 0LL
        << Green << "Last Update: 2026-13-01 10:00:00";
    QTest::newRow("30 February") << R"("2026-02-30 10:00:00")" << en << true << false << "" << 0LL
        << Green << "Last Update: 2026-02-30 10:00:00";
    QTest::newRow("hour 24") << R"("2026-12-23 24:00:00")" << en << true << false << "" << 0LL
        << Green << "Last Update: 2026-12-23 24:00:00";
    QTest::newRow("zone minutes 75") << R"("2026-12-23T11:30+08:75")" << en << true << false << ""
        << 0LL << Green << "Last Update: 2026-12-23T11:30+08:75";
    QTest::newRow("trailing blank") << R"("2026-12-23 11:30:00 ")" << en << true << false << ""
        << 0LL << Green << "Last Update: 2026-12-23 11:30:00 ";
    QTest::newRow("slashes") << R"("2026/12/23 11:30")" << en << true << false << "" << 0LL
        << Green << "Last Update: 2026/12/23 11:30";
    QTest::newRow("empty text") << R"("")" << en << true << false << "" << 0LL << Green
        << "Last Update: ";
    QTest::newRow("markup stays text") << R"("<b>soon</b>")" << en << true << false << "" << 0LL
        << Green << "Last Update: <b>soon</b>";
    // Another JSON type: a number is its text (here no date), anything else is absent.
    QTest::newRow("number") << "1700000000" << en << true << false << "" << 0LL << Green
        << "Last Update: 1700000000";
    QTest::newRow("absent") << "" << en << false << false << "" << 0LL << Green << "";
    QTest::newRow("null") << "null" << en << false << false << "" << 0LL << Green << "";
    QTest::newRow("object") << R"({"at":"2026-12-23"})" << en << false << false << "" << 0LL
        << Green << "";

    // The words follow the language; the separators do not.
    QTest::newRow("Chinese, minutes") << R"("2026-12-23 11:30:00")" << zh << true << true
        << "minutesAgo" << 30LL << Green << "最后更新: 2026-12-23 11:30 (30分钟前)";
    QTest::newRow("Chinese, just now") << R"("2026-12-23 13:00:00")" << zh << true << true
        << "justNow" << 0LL << Green << "最后更新: 2026-12-23 13:00 (刚刚)";
    QTest::newRow("Chinese, raw") << R"("yesterday")" << zh << true << false << "" << 0LL << Green
        << "最后更新: yesterday";
    // clang-format on
}

void TestLastUpdateLine::line()
{
    QFETCH(QString, json);
    QFETCH(int, language);
    QFETCH(bool, shown);
    QFETCH(bool, parsed);
    QFETCH(QString, relativeKey);
    QFETCH(qint64, count);
    QFETCH(StatusLevel::Level, level);
    QFETCH(QString, text);

    const LastUpdateLine::Line line =
        LastUpdateLine::build(JsonFixture::value(json), Now, Language(language));
    QCOMPARE(line.shown, shown);
    QCOMPARE(line.parsed, parsed);
    QCOMPARE(line.relativeKey, relativeKey);
    QCOMPARE(line.relativeCount, count);
    QCOMPARE(line.level, level);
    QCOMPARE(line.text, text);
    QCOMPARE(line.dateText.isEmpty(), !parsed);
}

// The program's own clock is local time: a report time without zone is read in it.
void TestLastUpdateLine::withoutZoneIsLocalTime()
{
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    QCOMPARE(now.timeSpec(), Qt::LocalTime);
    const LastUpdateLine::Line line =
        LastUpdateLine::build(QStringLiteral("2026-06-01 11:30:00"), now, Language::English);
    QCOMPARE(line.text, QStringLiteral("Last Update: 2026-06-01 11:30 (30 minutes ago)"));

    // The same moment with a zone, wherever this machine is.
    const QDateTime utc = now.toUTC().addSecs(-5 * 3600);
    const QString zoned = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    const LastUpdateLine::Line five = LastUpdateLine::build(zoned, now, Language::English);
    QCOMPARE(five.relativeKey, QStringLiteral("hoursAgo"));
    QCOMPARE(five.relativeCount, 5);
    QCOMPARE(five.dateText, utc.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TestLastUpdateLine::unreadableTextIsLogged()
{
#ifndef ZEROZIZ_DEBUG_LOG
    QSKIP("A release build writes no debug log");
#endif
    QTest::ignoreMessage(
        QtDebugMsg, QRegularExpression(QStringLiteral("^Error parsing time: .*\"not a time\"")));
    const LastUpdateLine::Line line =
        LastUpdateLine::build(QStringLiteral("not a time"), Now, Language::English);
    QVERIFY(!line.parsed);
}

QTEST_GUILESS_MAIN(TestLastUpdateLine)
#include "tst_lastupdateline.moc"
