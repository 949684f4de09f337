// The width breakpoints: phone below 600, tablet from 600 to below 1100,
// desktop from 1100.
#include "ui/ResponsiveLayout.h"

#include <QtTest>

class TestResponsiveLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void breakpoints_data();
    void breakpoints();
};

void TestResponsiveLayout::breakpoints_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("desktop");

    QTest::newRow("0") << 0.0 << false << false;
    QTest::newRow("420 phone") << 420.0 << false << false;
    QTest::newRow("599.5") << 599.5 << false << false;
    QTest::newRow("600 is a tablet") << 600.0 << true << false;
    QTest::newRow("800") << 800.0 << true << false;
    QTest::newRow("1099.9") << 1099.9 << true << false;
    QTest::newRow("1100 is a desktop") << 1100.0 << false << true;
    QTest::newRow("1920") << 1920.0 << false << true;
}

void TestResponsiveLayout::breakpoints()
{
    QFETCH(double, width);
    QFETCH(bool, tablet);
    QFETCH(bool, desktop);
    QCOMPARE(ResponsiveLayout::isTablet(width), tablet);
    QCOMPARE(ResponsiveLayout::isDesktop(width), desktop);
    QCOMPARE(ResponsiveLayout::isPhone(width), !tablet && !desktop);
}

QTEST_GUILESS_MAIN(TestResponsiveLayout)
#include "tst_responsivelayout.moc"
