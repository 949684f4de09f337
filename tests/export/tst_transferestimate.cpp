// The time an export has left, from the pace of its last seconds.
#include "export/TransferEstimate.h"

#include <QtTest>

class TestTransferEstimate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pace_data();
    void pace();
    void pauseStartsAfresh();
};

void TestTransferEstimate::pace_data()
{
    // "ms:bytes" samples, the bytes still to come, and the seconds left (-1: not known).
    QTest::addColumn<QStringList>("samples");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("nothing yet") << QStringList{} << qint64(1000) << qint64(-1);
    QTest::newRow("one sample") << QStringList{"0:0"} << qint64(1000) << qint64(-1);
    QTest::newRow("too short a span")
        << QStringList{"0:0", "500:5000"} << qint64(1000) << qint64(-1);
    QTest::newRow("steady 1000 bytes a second")
        << QStringList{"0:0", "1000:1000", "2000:2000"} << qint64(5000) << qint64(5);
    QTest::newRow("rounded up") << QStringList{"0:0", "2000:3000"} << qint64(2000) << qint64(2);
    QTest::newRow("nothing left") << QStringList{"0:0", "2000:2000"} << qint64(0) << qint64(0);
    QTest::newRow("a stall") << QStringList{"0:500", "3000:500"} << qint64(100) << qint64(-1);
    // The window is 10 s: the fast start long ago no longer counts.
    QTest::newRow("only the last ten seconds count")
        << QStringList{"0:0", "1000:100000", "11000:100000", "21000:110000"} << qint64(10000)
        << qint64(10);
}

void TestTransferEstimate::pace()
{
    QFETCH(QStringList, samples);
    QFETCH(qint64, remaining);
    QFETCH(qint64, seconds);
    TransferEstimate estimate;
    for (const QString &sample : samples)
        estimate.sample(sample.section(':', 0, 0).toLongLong(),
                        sample.section(':', 1).toLongLong());
    QCOMPARE(estimate.secondsLeft(remaining), seconds);
}

void TestTransferEstimate::pauseStartsAfresh()
{
    TransferEstimate estimate;
    estimate.sample(0, 0);
    estimate.sample(2000, 2000);
    QCOMPARE(estimate.secondsLeft(1000), qint64(1));
    estimate.reset();
    estimate.sample(60000, 2000);
    QCOMPARE(estimate.secondsLeft(1000), qint64(-1));
    estimate.sample(62000, 6000);
    QCOMPARE(estimate.bytesPerSecond(), 2000.0);
}

QTEST_GUILESS_MAIN(TestTransferEstimate)
#include "tst_transferestimate.moc"
