// The cloud tab's day grouping: keys from the time as written (no zone conversion), the
// newest day first across a year change, unparsable times under today, records without a
// time in no group, and records keeping the cloud's order within their day.
#include "JsonFixture.h"
#include "gallery/MediaDays.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

namespace {

const QDateTime Now(QDate(2025, 3, 8), QTime(15, 30), Qt::LocalTime);

// "[[key, ids...], ...]" for the groups of `records`.
QString describe(const QList<MediaDays::Group> &groups, const QList<QVariantMap> &records)
{
    QStringList parts;
    for (const MediaDays::Group &group : groups) {
        QStringList ids{group.key};
        for (const int index : group.indices)
            ids.append(records.at(index).value("id").toString());
        parts.append(ids.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class TestMediaDays : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void groups_data();
    void groups();
    void wallClockTimeInAClockChangeGap();
};

void TestMediaDays::keys_data()
{
    QTest::addColumn<QString>("captureTime");
    QTest::addColumn<QString>("key");

    QTest::newRow("space") << "2025-03-01 08:15:00"
                           << "2025-03-01";
    QTest::newRow("T") << "2024-12-31T23:59:59"
                       << "2024-12-31";
    QTest::newRow("fraction") << "2024-06-05T10:00:00.123456"
                              << "2024-06-05";
    QTest::newRow("minutes only") << "2024-06-05 10:00"
                                  << "2024-06-05";
    QTest::newRow("date only") << "2024-06-05"
                               << "2024-06-05";
    QTest::newRow("UTC late at night stays on its day") << "2024-12-31T23:30:00Z"
                                                        << "2024-12-31";
    QTest::newRow("offset ahead stays on its day") << "2025-01-01T00:30:00+08:00"
                                                   << "2025-01-01";
    QTest::newRow("offset behind stays on its day") << "2025-01-01T23:30:00-05:00"
                                                    << "2025-01-01";
    QTest::newRow("garbage: today") << "yesterday"
                                    << "2025-03-08";
    QTest::newRow("empty text: today") << ""
                                       << "2025-03-08";
    QTest::newRow("impossible date: today") << "2025-02-30 10:00:00"
                                            << "2025-03-08";
    QTest::newRow("month without padding: today") << "2025-3-1 10:00:00"
                                                  << "2025-03-08";
    QTest::newRow("a number: today") << "@20250301"
                                     << "2025-03-08";
}

void TestMediaDays::keys()
{
    QFETCH(QString, captureTime);
    QFETCH(QString, key);
    // "@" marks a JSON number in place of a text.
    const QString json = captureTime.startsWith('@') ? captureTime.mid(1)
                                                     : QStringLiteral("\"%1\"").arg(captureTime);
    const QVariantMap record =
        JsonFixture::object(QStringLiteral("{\"captureTime\":%1}").arg(json));
    QCOMPARE(MediaDays::keyOf(record, Now).value_or("none"), key);
}

void TestMediaDays::groups_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("groups");

    QTest::newRow("year change: newest day first")
        << R"([{"id":1,"captureTime":"2024-12-31 22:00:00"},
               {"id":2,"captureTime":"2025-01-01 07:00:00"}])"
        << "2025-01-01 2 | 2024-12-31 1";
    QTest::newRow("within a day the list's order stays")
        << R"([{"id":1,"captureTime":"2025-03-01 08:00:00"},
               {"id":2,"captureTime":"2025-03-01 21:00:00"},
               {"id":3,"captureTime":"2025-02-28T23:00:00"},
               {"id":4,"captureTime":"2025-03-01T01:00:00"}])"
        << "2025-03-01 1 2 4 | 2025-02-28 3";
    QTest::newRow("no captureTime: in no group; unparsable: today")
        << R"([{"id":1,"captureTime":"2025-03-01 08:00:00"},
               {"id":2},
               {"id":3,"captureTime":"not a time"},
               {"id":4,"captureTime":null}])"
        << "2025-03-08 3 | 2025-03-01 1";
    QTest::newRow("keys compare as text") << R"([{"id":1,"captureTime":"0999-05-01"},
                                                 {"id":2,"captureTime":"2025-01-01"}])"
                                          << "999-05-01 1 | 2025-01-01 2";
    QTest::newRow("nothing") << "[]"
                             << "";
}

void TestMediaDays::groups()
{
    QFETCH(QString, records);
    QFETCH(QString, groups);

    QList<QVariantMap> list;
    for (const QVariant &record : JsonFixture::value(records).toList())
        list.append(record.toMap());
    QCOMPARE(describe(MediaDays::group(list, Now), list), groups);
}

void TestMediaDays::wallClockTimeInAClockChangeGap()
{
    // São Paulo moved its clocks from midnight to 01:00 on 2018-11-04: as local time, 00:30
    // that day does not exist, but the camera wrote it, and it belongs to that day.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    const QDateTime parsed = MediaDays::parseDate(QStringLiteral("2018-11-04 00:30:00"), Now);
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();

    QCOMPARE(parsed.date(), QDate(2018, 11, 4));
    QCOMPARE(parsed.time(), QTime(0, 30));
}

QTEST_GUILESS_MAIN(TestMediaDays)
#include "tst_mediadays.moc"
