// Visits: captures less than the gap apart chained into one visit, which belongs to the day
// it starts on; times that are missing or do not parse stay single; identical times join;
// photos and videos share a visit; a visit cut by a page boundary joins once the next page
// has come.
#include "gallery/MediaVisits.h"

#include <QtTest>

namespace {

const QDateTime Now(QDate(2026, 12, 24), QTime(9, 0), Qt::UTC);

// "id,fileType,captureTime[,imei]" per record; "-" for a missing time.
QList<QVariantMap> recordsOf(const QStringList &lines)
{
    QList<QVariantMap> records;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(','));
        QVariantMap record{{QStringLiteral("id"), parts.at(0).toInt()},
                           {QStringLiteral("fileType"), parts.at(1)}};
        if (parts.at(2) != QLatin1String("-"))
            record.insert(QStringLiteral("captureTime"), parts.at(2));
        if (parts.size() > 3)
            record.insert(QStringLiteral("imei"), parts.at(3));
        records.append(record);
    }
    return records;
}

// "day:id id id(span) | ..." in the order of the visits.
QString describe(const QList<MediaVisits::Visit> &visits, const QList<QVariantMap> &records)
{
    QStringList parts;
    for (const MediaVisits::Visit &visit : visits) {
        QStringList ids;
        for (const int index : visit.indices)
            ids.append(records.at(index).value(QStringLiteral("id")).toString());
        parts.append(QStringLiteral("%1:%2(%3)")
                         .arg(visit.day, ids.join(QLatin1Char(' ')), MediaVisits::spanText(visit)));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class TestMediaVisits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visits_data();
    void visits();
    void visitSplitOverTwoPagesJoins();
};

void TestMediaVisits::visits_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a burst of three, newest first, shown earliest first")
        << QStringList{"3,0,2026-12-23 21:44:10", "2,0,2026-12-23 21:42:00",
                       "1,0,2026-12-23 21:40:05"}
        << 5 << "2026-12-23:1 2 3(21:40–21:44)";
    QTest::newRow("a chain longer than the gap stays one visit")
        << QStringList{"4,0,2026-12-23 21:12:00", "3,0,2026-12-23 21:08:00",
                       "2,0,2026-12-23 21:04:00", "1,0,2026-12-23 21:00:00"}
        << 5 << "2026-12-23:1 2 3 4(21:00–21:12)";
    QTest::newRow("exactly the gap apart: two visits")
        << QStringList{"2,0,2026-12-23 21:05:00", "1,0,2026-12-23 21:00:00"} << 5
        << "2026-12-23:2(21:05) | 2026-12-23:1(21:00)";
    QTest::newRow("across midnight: the day it starts on")
        << QStringList{"3,0,2026-12-23 00:02:00", "2,0,2026-12-22 23:59:30",
                       "1,0,2026-12-22 23:58:00"}
        << 5 << "2026-12-22:1 2 3(23:58–00:02)";
    QTest::newRow("identical times join, in list order")
        << QStringList{"7,0,2026-12-23 06:30:00", "8,0,2026-12-23 06:30:00",
                       "6,0,2026-12-23 06:30:00"}
        << 1 << "2026-12-23:7 8 6(06:30)";
    QTest::newRow("photos and videos in one visit")
        << QStringList{"12,1,2026-12-23 18:01:30", "11,0,2026-12-23 18:01:00",
                       "10,1,2026-12-23 18:00:00"}
        << 2 << "2026-12-23:10 11 12(18:00–18:01)";
    QTest::newRow("missing and unparsable times stay single, the chain goes on past them")
        << QStringList{"5,0,2026-12-23 10:02:00", "4,0,-", "3,0,soon", "2,0,2026-12-23 10:00:00",
                       "1,0,2026-12-20 08:00:00"}
        << 5 << "2026-12-23:2 5(10:00–10:02) | :4() | 2026-12-24:3() | 2026-12-20:1(08:00)";
    QTest::newRow("T, fraction and zone forms chain with the plain one")
        << QStringList{"3,0,2026-12-23T05:03:00.250", "2,0,2026-12-23 05:01:00",
                       "1,0,2026-12-23T05:00:00"}
        << 5 << "2026-12-23:1 2 3(05:00–05:03)";
    QTest::newRow("off: every capture a visit of its own")
        << QStringList{"2,0,2026-12-23 21:00:30", "1,0,2026-12-23 21:00:00"} << 0
        << "2026-12-23:2(21:00) | 2026-12-23:1(21:00)";
    QTest::newRow("another camera's capture does not join")
        << QStringList{"2,0,2026-12-23 21:01:00,861234056000103",
                       "1,0,2026-12-23 21:00:00,861234056000101"}
        << 5 << "2026-12-23:2(21:01) | 2026-12-23:1(21:00)";
    QTest::newRow("an empty list") << QStringList{} << 5 << "";
}

void TestMediaVisits::visits()
{
    QFETCH(QStringList, records);
    QFETCH(int, gap);
    QFETCH(QString, expected);
    const QList<QVariantMap> list = recordsOf(records);
    QCOMPARE(describe(MediaVisits::group(list, gap, Now), list), expected);
}

void TestMediaVisits::visitSplitOverTwoPagesJoins()
{
    // The first page ends inside a burst; the second page brings the rest of it.
    const QList<QVariantMap> first = recordsOf({"6,0,2026-12-23 21:10:00",
                                                "5,0,2026-12-23 21:01:00",
                                                "4,1,2026-12-23 21:00:40"});
    const QList<QVariantMap> second = recordsOf({"3,0,2026-12-23 21:00:20",
                                                 "2,0,2026-12-23 20:58:00",
                                                 "1,0,2026-12-23 19:00:00"});
    QCOMPARE(describe(MediaVisits::group(first, 5, Now), first),
             QStringLiteral("2026-12-23:6(21:10) | 2026-12-23:4 5(21:00–21:01)"));
    const QList<QVariantMap> both = first + second;
    QCOMPARE(describe(MediaVisits::group(both, 5, Now), both),
             QStringLiteral("2026-12-23:6(21:10) | 2026-12-23:2 3 4 5(20:58–21:01) | "
                            "2026-12-23:1(19:00)"));
}

QTEST_GUILESS_MAIN(TestMediaVisits)
#include "tst_mediavisits.moc"
