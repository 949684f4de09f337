#include "map/MoveEndTracker.h"
#include "map/VelocityTracker.h"

#include <QTest>

// Steps: "+drag" begins an activity, "-drag" ends it, "~" is a change of the view.
class TestMoveEndTracker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moveEnds_data();
    void moveEnds();
    void velocity_data();
    void velocity();
};

namespace {

MoveEndTracker::Activity activityOf(const QString &name)
{
    static const QHash<QString, MoveEndTracker::Activity> names{
        {"drag", MoveEndTracker::Drag},
        {"fling", MoveEndTracker::Fling},
        {"wheel", MoveEndTracker::Wheel},
        {"pinch", MoveEndTracker::Pinch},
        {"anim", MoveEndTracker::GestureAnimation},
        {"move", MoveEndTracker::ControllerMove}};
    return names.value(name);
}

} // namespace

void TestMoveEndTracker::moveEnds_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("byUser");

    QTest::newRow("drag") << "+drag ~ ~ ~ -drag" << 1 << true;
    QTest::newRow("click moves nothing") << "+drag -drag" << 0 << false;
    QTest::newRow("drag then fling") << "+drag ~ ~ +fling -drag ~ ~ -fling" << 1 << true;
    QTest::newRow("press stops a fling")
        << "+drag ~ +fling -drag ~ +drag -fling -drag" << 1 << true;
    QTest::newRow("two drags") << "+drag ~ -drag +drag ~ -drag" << 2 << true;
    QTest::newRow("wheel burst under one activity") << "+wheel ~ ~ ~ ~ -wheel" << 1 << true;
    QTest::newRow("pinch then finger drags on") << "+drag +pinch ~ -pinch ~ -drag" << 1 << true;
    QTest::newRow("controller move") << "+move ~ ~ -move" << 1 << false;
    QTest::newRow("controller move to where it is") << "+move -move" << 0 << false;
    QTest::newRow("drag during a move") << "+move ~ +drag -move ~ -drag" << 1 << true;
    QTest::newRow("end of what never began") << "-drag ~ -fling" << 0 << false;
    QTest::newRow("changes while still") << "~ ~ +anim -anim" << 0 << false;
    QTest::newRow("double click then keys") << "+anim ~ -anim +anim ~ -anim" << 2 << true;
}

void TestMoveEndTracker::moveEnds()
{
    QFETCH(QString, steps);
    QFETCH(int, ends);
    QFETCH(bool, byUser);

    MoveEndTracker tracker;
    int ended = 0;
    for (const QString &step : steps.split(u' ')) {
        if (step == u"~")
            tracker.viewChanged();
        else if (step.startsWith(u'+'))
            tracker.begin(activityOf(step.mid(1)));
        else if (tracker.end(activityOf(step.mid(1))))
            ++ended;
    }
    QCOMPARE(ended, ends);
    QVERIFY(!tracker.isMoving());
    if (ends > 0)
        QCOMPARE(tracker.endedByUser(), byUser);
}

void TestMoveEndTracker::velocity_data()
{
    QTest::addColumn<QList<QPointF>>("samples"); // x: time in ms, y: position along x
    QTest::addColumn<qint64>("release");
    QTest::addColumn<double>("speed");

    QTest::newRow("steady") << QList<QPointF>{{0, 0}, {10, 30}, {20, 60}, {30, 90}} << 35LL
                            << 3000.0;
    QTest::newRow("held still before release")
        << QList<QPointF>{{0, 0}, {10, 30}, {20, 60}} << 220LL << 0.0;
    QTest::newRow("only the last 100 ms count")
        << QList<QPointF>{{0, 0}, {100, 500}, {150, 510}, {200, 520}} << 200LL << 200.0;
    QTest::newRow("one sample") << QList<QPointF>{{0, 5}} << 1LL << 0.0;
    QTest::newRow("backwards") << QList<QPointF>{{0, 100}, {20, 80}, {40, 60}} << 40LL << -1000.0;
}

void TestMoveEndTracker::velocity()
{
    QFETCH(QList<QPointF>, samples);
    QFETCH(qint64, release);
    QFETCH(double, speed);

    VelocityTracker tracker;
    for (const QPointF &s : samples)
        tracker.addSample(static_cast<qint64>(s.x()), {s.y(), 0});
    const QPointF v = tracker.velocity(release);
    QVERIFY2(std::abs(v.x() - speed) < 1e-6, qPrintable(QString::number(v.x())));
    QCOMPARE(v.y(), 0.0);
}

QTEST_APPLESS_MAIN(TestMoveEndTracker)
#include "tst_moveendtracker.moc"
