// When the tray watch asks again: the interval while the cloud answers, the back-off while it
// fails, and what a stored interval becomes.
#include "watch/WatchSchedule.h"

#include <QtTest>

class TestWatchSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backoff_data();
    void backoff();
    void successEndsTheBackoff();
    void storedInterval_data();
    void storedInterval();
};

void TestWatchSchedule::backoff_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("minutes");
    // The delay after each of 9 failures in a row.
    QTest::newRow("ten minutes") << 10 << QList<int>{1, 2, 4, 8, 16, 32, 60, 60, 60};
    QTest::newRow("an hour") << 60 << QList<int>{1, 2, 4, 8, 16, 32, 60, 60, 60};
    QTest::newRow("five minutes") << 5 << QList<int>{1, 2, 4, 8, 16, 32, 60, 60, 60};
}

void TestWatchSchedule::backoff()
{
    QFETCH(int, interval);
    QFETCH(QList<int>, minutes);
    WatchSchedule schedule(interval);
    QCOMPARE(schedule.nextDelayMs(), interval * WatchSchedule::MinuteMs);
    for (int i = 0; i < minutes.size(); ++i) {
        QCOMPARE(schedule.failed(), minutes.at(i) * WatchSchedule::MinuteMs);
        QCOMPARE(schedule.failures(), i + 1);
    }
    // A cloud down for days stays at the cap.
    for (int i = 0; i < 1000; ++i)
        schedule.failed();
    QCOMPARE(schedule.nextDelayMs(), WatchSchedule::MaxBackoffMinutes * WatchSchedule::MinuteMs);
}

void TestWatchSchedule::successEndsTheBackoff()
{
    WatchSchedule schedule(30);
    schedule.failed();
    schedule.failed();
    schedule.failed();
    QCOMPARE(schedule.succeeded(), 30 * WatchSchedule::MinuteMs);
    QCOMPARE(schedule.failures(), 0);
    // The next failure starts from the first step again.
    QCOMPARE(schedule.failed(), 1 * WatchSchedule::MinuteMs);
}

void TestWatchSchedule::storedInterval_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    for (int choice : WatchSchedule::intervalChoices())
        QTest::addRow("%d", choice) << choice << choice;
    QTest::newRow("a minute") << 1 << 1;
    QTest::newRow("a day") << 1440 << 1440;
    QTest::newRow("zero") << 0 << 10;
    QTest::newRow("negative") << -5 << 10;
    QTest::newRow("over a day") << 1441 << 10;
}

void TestWatchSchedule::storedInterval()
{
    QFETCH(int, stored);
    QFETCH(int, used);
    QCOMPARE(WatchSchedule::usableInterval(stored), used);
    WatchSchedule schedule(stored);
    QCOMPARE(schedule.intervalMinutes(), used);
}

QTEST_GUILESS_MAIN(TestWatchSchedule)
#include "tst_watchschedule.moc"
