// Activity by hour and by day: captures counted at their hour and day, visits once at their
// start (a visit over midnight on the day and hour it begins), empty days in between kept,
// records without a usable time left out.
#include "gallery/MediaActivity.h"

#include <QtTest>

namespace {

QList<QVariantMap> recordsAt(const QStringList &times)
{
    QList<QVariantMap> records;
    int id = 0;
    for (const QString &time : times) {
        QVariantMap record{{QStringLiteral("id"), ++id}};
        if (time != QLatin1String("-"))
            record.insert(QStringLiteral("captureTime"), time);
        records.append(record);
    }
    return records;
}

// "hour:count ..." for the hours with any, then "| day:count ...".
QString describe(const MediaActivity::Counts &counts)
{
    QStringList hours;
    for (int hour = 0; hour < 24; ++hour) {
        if (counts.hours.at(hour) > 0)
            hours.append(QStringLiteral("%1:%2").arg(hour).arg(counts.hours.at(hour)));
    }
    QStringList days;
    for (const MediaActivity::Day &day : counts.days)
        days.append(day.date.toString(QStringLiteral("MM-dd")) + QLatin1Char(':') +
                    QString::number(day.count));
    return hours.join(QLatin1Char(' ')) + QStringLiteral(" | ") + days.join(QLatin1Char(' ')) +
           QStringLiteral(" | %1 of %2").arg(counts.total).arg(counts.captures);
}

} // namespace

class TestMediaActivity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counts_data();
    void counts();
};

void TestMediaActivity::counts_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("visitMinutes");
    QTest::addColumn<QString>("expected");

    const QStringList dusk{"2026-12-23 19:02:30", "2026-12-23 19:02:00", "2026-12-23 19:01:40",
                           "2026-12-21 06:10:00", "2026-12-21 05:59:00"};
    QTest::newRow("captures") << dusk << 0 << "5:1 6:1 19:3 | 12-21:2 12-22:0 12-23:3 | 5 of 5";
    QTest::newRow("visits, at their start")
        << dusk << 5 << "5:1 6:1 19:1 | 12-21:2 12-22:0 12-23:1 | 3 of 5";
    QTest::newRow("a visit over midnight counts where it begins")
        << QStringList{"2026-12-24 00:01:00", "2026-12-23 23:59:00"} << 5
        << "23:1 | 12-23:1 | 1 of 2";
    QTest::newRow("missing and unparsable times left out")
        << QStringList{"-", "now", "2026-12-23T08:00:00"} << 0 << "8:1 | 12-23:1 | 1 of 1";
    QTest::newRow("nothing") << QStringList{} << 5 << " |  | 0 of 0";
}

void TestMediaActivity::counts()
{
    QFETCH(QStringList, times);
    QFETCH(int, visitMinutes);
    QFETCH(QString, expected);
    QCOMPARE(describe(MediaActivity::count(recordsAt(times), visitMinutes)), expected);
}

QTEST_GUILESS_MAIN(TestMediaActivity)
#include "tst_mediaactivity.moc"
