// The program's one queue of snack messages: one on screen at a time, the
// next waits, four seconds unless told.
#include "ui/SnackQueue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestSnackQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void kinds_data();
    void kinds();
    void newMessageWaitsForTheOneOnScreen();
    void defaultDurationOutlastsAShortOne();
    void dismissShowsTheNext();
};

void TestSnackQueue::init()
{
    SnackQueue::instance()->clear();
}

void TestSnackQueue::kinds_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << "default"
                             << "default";
    QTest::newRow("success") << "success"
                             << "success";
    QTest::newRow("error") << "error"
                           << "error";
    QTest::newRow("unknown falls back") << "warning"
                                        << "default";
}

void TestSnackQueue::kinds()
{
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    SnackQueue *queue = SnackQueue::instance();
    queue->show(QStringLiteral("hello"), asked, 50);
    QVERIFY(queue->isVisible());
    QCOMPARE(queue->kind(), shown);
    QCOMPARE(queue->text(), QStringLiteral("hello"));
    QCOMPARE(queue->durationMs(), 50);
}

void TestSnackQueue::newMessageWaitsForTheOneOnScreen()
{
    SnackQueue *queue = SnackQueue::instance();
    QStringList shown;
    QObject context;
    connect(queue, &SnackQueue::currentChanged, &context, [&] {
        if (queue->isVisible() && (shown.isEmpty() || shown.last() != queue->text()))
            shown << queue->text();
    });
    queue->show(QStringLiteral("first"), QStringLiteral("success"), 60);
    queue->showError(QStringLiteral("second"));
    queue->show(QStringLiteral("third"), QStringLiteral("default"), 60);
    QCOMPARE(queue->text(), QStringLiteral("first"));
    QCOMPARE(queue->pending(), 2);
    // "second" takes the default four seconds; dismissing it stands in for the wait.
    QTRY_COMPARE(queue->text(), QStringLiteral("second"));
    QCOMPARE(queue->kind(), QStringLiteral("error"));
    queue->dismiss();
    QCOMPARE(queue->text(), QStringLiteral("third"));
    QTRY_VERIFY(!queue->isVisible());
    QCOMPARE(shown, (QStringList{"first", "second", "third"}));
    QCOMPARE(queue->pending(), 0);
}

void TestSnackQueue::defaultDurationOutlastsAShortOne()
{
    // Only a lower bound is checked: a busy machine can make the message stay
    // longer, never shorter.
    SnackQueue *queue = SnackQueue::instance();
    QElapsedTimer clock;
    qint64 goneAfterMs = -1;
    QObject context;
    connect(queue, &SnackQueue::currentChanged, &context, [&] {
        if (!queue->isVisible() && goneAfterMs < 0)
            goneAfterMs = clock.elapsed();
    });
    clock.start();
    queue->show(QStringLiteral("default length"));
    QVERIFY(queue->isVisible());
    QCOMPARE(queue->durationMs(), SnackQueue::DefaultDurationMs);
    QCOMPARE(queue->text(), QStringLiteral("default length"));
    QTRY_VERIFY_WITH_TIMEOUT(!queue->isVisible(), 20000);
    // Still on screen just before four seconds: a coarse timer may fire up
    // to 5% early (200 ms), and the clock counts in whole milliseconds.
    QVERIFY2(goneAfterMs >= 3750, qPrintable(QString::number(goneAfterMs)));
}

void TestSnackQueue::dismissShowsTheNext()
{
    SnackQueue *queue = SnackQueue::instance();
    queue->showSuccess(QStringLiteral("a"));
    queue->showSuccess(QStringLiteral("b"));
    queue->dismiss();
    QVERIFY(queue->isVisible());
    QCOMPARE(queue->text(), QStringLiteral("b"));
    queue->dismiss();
    QVERIFY(!queue->isVisible());
}

QTEST_GUILESS_MAIN(TestSnackQueue)
#include "tst_snackqueue.moc"
