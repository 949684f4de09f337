// Dragging a line of a list: the place it drops at, and the move as a drag-to-reorder list
// reports it.
#include "ui/ReorderDrag.h"

#include <QtTest>

#include <limits>

class TestReorderDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropPlace_data();
    void dropPlace();
    void reportedIndex_data();
    void reportedIndex();
};

void TestReorderDrag::dropPlace_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("place");

    // Lines 72 pixels tall.
    QTest::newRow("not moved") << 2 << 0.0 << 5 << 2;
    QTest::newRow("less than half a line down") << 2 << 35.9 << 5 << 2;
    QTest::newRow("half a line down") << 2 << 36.0 << 5 << 3;
    QTest::newRow("half a line up") << 2 << -36.0 << 5 << 1;
    QTest::newRow("two lines down") << 0 << 144.0 << 5 << 2;
    QTest::newRow("past the end stays last") << 3 << 5000.0 << 5 << 4;
    QTest::newRow("above the top stays first") << 3 << -5000.0 << 5 << 0;
    QTest::newRow("one line only") << 0 << 300.0 << 1 << 0;
    QTest::newRow("no lines") << 0 << 10.0 << 0 << -1;
    QTest::newRow("not a number stays") << 1 << std::numeric_limits<double>::quiet_NaN() << 5 << 1;
}

void TestReorderDrag::dropPlace()
{
    QFETCH(int, from);
    QFETCH(double, offset);
    QFETCH(int, count);
    QFETCH(int, place);
    QCOMPARE(ReorderDrag::dropPlace(from, offset, 72, count), place);
}

void TestReorderDrag::reportedIndex_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("index");

    QTest::newRow("first of three to the end") << 0 << 2 << 3;
    QTest::newRow("one down") << 1 << 2 << 3;
    QTest::newRow("last to the top") << 2 << 0 << 0;
    QTest::newRow("one up") << 2 << 1 << 1;
    QTest::newRow("in place") << 1 << 1 << 1;
}

void TestReorderDrag::reportedIndex()
{
    QFETCH(int, from);
    QFETCH(int, place);
    QFETCH(int, index);
    QCOMPARE(ReorderDrag::reportedIndex(from, place), index);
}

QTEST_GUILESS_MAIN(TestReorderDrag)
#include "tst_reorderdrag.moc"
