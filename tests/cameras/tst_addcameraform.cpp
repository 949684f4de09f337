// The add-camera form's rules: texts count as given unless empty, and a scan's default
// name is the local date of the clock's moment.
#include "cameras/AddCameraForm.h"

#include <QTimeZone>
#include <QtTest>

#include <cstdlib>
#include <ctime>

class TestAddCameraForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void completeness_data();
    void completeness();
    void dateName_data();
    void dateName();
    void clockGivesTheDefaultName();
};

void TestAddCameraForm::initTestCase()
{
    // A zone far from UTC, so that a moment given in UTC lands on another local day.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
}

void TestAddCameraForm::completeness_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("complete");

    QTest::newRow("both") << "861234056000301"
                          << "Gate" << true;
    QTest::newRow("no IMEI") << ""
                             << "Gate" << false;
    QTest::newRow("no name") << "861234056000301"
                             << "" << false;
    QTest::newRow("neither") << ""
                             << "" << false;
    // Typed texts go out as they are, spaces included.
    QTest::newRow("a space is a text") << " "
                                       << " " << true;
    QTest::newRow("a null text is empty") << QString() << "Gate" << false;
}

void TestAddCameraForm::completeness()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(bool, complete);
    QCOMPARE(AddCameraForm::isComplete(imei, name), complete);
}

void TestAddCameraForm::dateName_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("name");

    const QDate day(2025, 3, 7);
    QTest::newRow("morning") << QDateTime(day, QTime(8, 30)) << "2025-03-07";
    QTest::newRow("last minute of the day") << QDateTime(day, QTime(23, 59, 59)) << "2025-03-07";
    QTest::newRow("midnight starts the next")
        << QDateTime(day.addDays(1), QTime(0, 0)) << "2025-03-08";
    // 16:30 UTC is half past midnight in Shanghai.
    QTest::newRow("UTC evening is the next local day")
        << QDateTime(QDate(2025, 3, 6), QTime(16, 30), QTimeZone::utc()) << "2025-03-07";
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 0)) << "2024-02-29";
    QTest::newRow("year padded to four digits")
        << QDateTime(QDate(987, 1, 2), QTime(12, 0)) << "0987-01-02";
}

void TestAddCameraForm::dateName()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, name);
    QCOMPARE(AddCameraForm::dateName(moment), name);
}

void TestAddCameraForm::clockGivesTheDefaultName()
{
    AddCameraForm form;
    QCOMPARE(form.defaultName(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    form.setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 0)); });
    QCOMPARE(form.defaultName(), QStringLiteral("2025-03-07"));
    form.setClock({});
    QCOMPARE(form.defaultName(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QTEST_GUILESS_MAIN(TestAddCameraForm)
#include "tst_addcameraform.moc"
