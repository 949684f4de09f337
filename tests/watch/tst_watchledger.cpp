// What the tray watch tells of a refresh: conditions that turned (stale, battery low) told once
// until they end and come back, captures counted from the page before and added up until the
// user heard of them, and nothing of what was so before the first look.
#include "watch/WatchLedger.h"

#include <QTimeZone>
#include <QtTest>

namespace {

using Kind = WatchNotice::Kind;

const QDateTime Now(QDate(2026, 12, 23), QTime(12, 0), QTimeZone(8 * 3600));
const QString Imei = QStringLiteral("861234056000101");

// A camera row: `battery` below 0 leaves the field out, `hoursAgo` below 0 the report time.
QVariantMap camera(double battery, int hoursAgo, const QString &name = QStringLiteral("Ridge"))
{
    QVariantMap row{{QStringLiteral("bindImei"), Imei}, {QStringLiteral("cameraName"), name}};
    if (battery >= 0)
        row.insert(QStringLiteral("mainBatPercent"), battery);
    if (hoursAgo >= 0)
        row.insert(QStringLiteral("reportTime"),
                   Now.addSecs(-3600 * qint64(hoursAgo)).toString(Qt::ISODate));
    return row;
}

// A first page, newest first: ids with capture times a minute apart, the first the newest.
QVariantList page(const QList<int> &ids)
{
    QVariantList rows;
    for (int id : ids) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("captureTime"),
             QDateTime(QDate(2026, 12, 23), QTime(0, 0)).addSecs(60 * id).toString(
                 QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    }
    return rows;
}

struct Step {
    QVariantMap row;
    QList<QPair<Kind, int>> told;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<QList<int>>)

class TestWatchLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data();
    void conditions();
    void captures_data();
    void captures();
    void acknowledgedCapturesCountAfresh();
    void camerasGoneAreForgotten();
};

void TestWatchLedger::conditions_data()
{
    QTest::addColumn<QList<Step>>("steps");
    const QPair<Kind, int> stale{Kind::Stale, 0};
    auto battery = [](int percent) { return QPair<Kind, int>{Kind::BatteryLow, percent}; };

    QTest::newRow("already low and stale at the first look")
        << QList<Step>{{camera(10, 72), {}}, {camera(10, 72), {}}};
    QTest::newRow("battery falls to the threshold and below")
        << QList<Step>{{camera(21, 1), {}}, {camera(19, 1), {battery(19)}}, {camera(18, 1), {}}};
    QTest::newRow("told again only after it came back")
        << QList<Step>{{camera(50, 1), {}},
                       {camera(15, 1), {battery(15)}},
                       {camera(90, 1), {}},
                       {camera(12, 1), {battery(12)}}};
    QTest::newRow("goes stale past 48 hours")
        << QList<Step>{{camera(80, 47), {}}, {camera(80, 49), {stale}}, {camera(80, 50), {}}};
    QTest::newRow("both at once")
        << QList<Step>{{camera(60, 2), {}}, {camera(5, 60), {stale, battery(5)}}};
    // A field the record lacks is not known to be bad: nothing is told of it.
    QTest::newRow("battery and report time missing")
        << QList<Step>{{camera(60, 2), {}}, {camera(-1, -1), {}}, {camera(3, 2), {battery(3)}}};
}

void TestWatchLedger::conditions()
{
    QFETCH(QList<Step>, steps);
    WatchLedger ledger;
    for (int i = 0; i < steps.size(); ++i) {
        const QList<WatchNotice> notices = ledger.takeCameraList({steps.at(i).row}, Now);
        QList<QPair<Kind, int>> told;
        for (const WatchNotice &notice : notices) {
            QCOMPARE(notice.imei, Imei);
            QCOMPARE(notice.cameraName, QStringLiteral("Ridge"));
            told.append({notice.kind, notice.count});
        }
        QVERIFY2(told == steps.at(i).told, qPrintable(QStringLiteral("step %1").arg(i)));
    }
}

void TestWatchLedger::captures_data()
{
    QTest::addColumn<QList<QList<int>>>("pages");
    // The count told after each page; 0 when nothing is told.
    QTest::addColumn<QList<int>>("told");

    QTest::newRow("the first page only sets the start")
        << QList<QList<int>>{{105, 104, 103}} << QList<int>{0};
    QTest::newRow("three arrive") << QList<QList<int>>{{103, 102}, {106, 105, 104, 103, 102}}
                                  << QList<int>{0, 3};
    QTest::newRow("nothing new") << QList<QList<int>>{{103, 102}, {103, 102}} << QList<int>{0, 0};
    QTest::newRow("they add up until heard of")
        << QList<QList<int>>{{103}, {104, 103}, {106, 105, 104, 103}} << QList<int>{0, 1, 3};
    // Deleting the newest brings older ones onto the first page: none of them is new.
    QTest::newRow("the newest deleted") << QList<QList<int>>{{105, 104, 103}, {103, 102, 101}}
                                        << QList<int>{0, 0};
    // More arrived than a page holds: none of the last page is left, the newer ones count.
    QTest::newRow("a whole page arrived")
        << QList<QList<int>>{{103, 102}, {210, 209, 208, 207}} << QList<int>{0, 4};
    QTest::newRow("into an empty gallery") << QList<QList<int>>{{}, {2, 1}} << QList<int>{0, 2};
    QTest::newRow("emptied") << QList<QList<int>>{{3, 2}, {}} << QList<int>{0, 0};
}

void TestWatchLedger::captures()
{
    QFETCH(QList<QList<int>>, pages);
    QFETCH(QList<int>, told);
    WatchLedger ledger;
    ledger.takeCameraList({camera(80, 1)}, Now);
    for (int i = 0; i < pages.size(); ++i) {
        const std::optional<WatchNotice> notice = ledger.takeFirstPage(Imei, page(pages.at(i)));
        QCOMPARE(notice ? notice->count : 0, told.at(i));
        if (notice) {
            QCOMPARE(notice->kind, Kind::NewCaptures);
            QCOMPARE(notice->cameraName, QStringLiteral("Ridge"));
        }
    }
}

void TestWatchLedger::acknowledgedCapturesCountAfresh()
{
    WatchLedger ledger;
    ledger.takeCameraList({camera(80, 1)}, Now);
    ledger.takeFirstPage(Imei, page({10}));
    QCOMPARE(ledger.takeFirstPage(Imei, page({12, 11, 10}))->count, 2);
    ledger.acknowledge(Imei);
    QCOMPARE(ledger.pendingCaptures(Imei), 0);
    QCOMPARE(ledger.takeFirstPage(Imei, page({13, 12, 11, 10}))->count, 1);
    // A page of a camera the list does not hold tells nothing.
    QVERIFY(!ledger.takeFirstPage(QStringLiteral("861234056000999"), page({1})));
}

void TestWatchLedger::camerasGoneAreForgotten()
{
    WatchLedger ledger;
    ledger.takeCameraList({camera(80, 1)}, Now);
    QVERIFY(ledger.knows(Imei));
    ledger.takeCameraList({}, Now);
    QVERIFY(!ledger.knows(Imei));
    // Back in the list, it is looked at afresh: its low battery is not news.
    QVERIFY(ledger.takeCameraList({camera(5, 1)}, Now).isEmpty());
}

QTEST_GUILESS_MAIN(TestWatchLedger)
#include "tst_watchledger.moc"
