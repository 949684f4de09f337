// The version name the pages show: the application's version without its build number.
#include "base/AppVersion.h"

#include <QCoreApplication>
#include <QtTest>

class TestAppVersion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameOf_data();
    void nameOf();
    void nameFollowsTheApplication();
};

void TestAppVersion::nameOf_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "0.1.0"
                           << "0.1.0";
    QTest::newRow("build number") << "1.2.0+37"
                                  << "1.2.0";
    QTest::newRow("blanks") << " 2.0.0 +5"
                            << "2.0.0";
    QTest::newRow("pre-release kept") << "1.0.0-beta.2+7"
                                      << "1.0.0-beta.2";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAppVersion::nameOf()
{
    QFETCH(QString, version);
    QFETCH(QString, name);
    QCOMPARE(AppVersion::nameOf(version), name);
}

void TestAppVersion::nameFollowsTheApplication()
{
    // A program that names no version shows the build's own.
    QCoreApplication::setApplicationVersion(QString());
    QCOMPARE(AppVersion::name(), QStringLiteral(ZEROZIZ_VERSION));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.4.5+99"));
    QCOMPARE(AppVersion::name(), QStringLiteral("3.4.5"));
}

QTEST_GUILESS_MAIN(TestAppVersion)
#include "tst_appversion.moc"
