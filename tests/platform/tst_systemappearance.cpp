#include "FakePortalProcess.h"

#include "base/AppConfig.h"
#include "platform/SystemAppearance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

// Bounds for waits on another process; reaching one is a failure, never a pass.
constexpr int WaitMs = 60000;

bool waitSettled(SystemAppearance &appearance)
{
    if (appearance.isSettled())
        return true;
    QSignalSpy settled(&appearance, &SystemAppearance::settled);
    return settled.wait(WaitMs);
}

// Run as a child with ZZ_APPEARANCE_CHILD=<override>: what a SystemAppearance
// on the default portal name reports in this process's environment.
int childMain(const QString &override)
{
    AppConfig config;
    config.colorScheme = override == QLatin1String("none") ? QString() : override;
    AppConfig::setCurrent(config);
    SystemAppearance appearance;
    const bool settled = waitSettled(appearance);
    std::printf("settled=%d dark=%d\n", int(settled), int(appearance.prefersDark()));
    return 0;
}

} // namespace

class TestSystemAppearance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overrideWinsOverThePortal_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<uint>("portalValue");
        QTest::addColumn<bool>("expected");

        QTest::newRow("dark over a light system") << "dark" << 2u << true;
        QTest::newRow("light over a dark system") << "light" << 1u << false;
        QTest::newRow("dark over a dark system") << "dark" << 1u << true;
        QTest::newRow("in capitals") << "DARK" << 2u << true;
        QTest::newRow("none: the system decides") << "" << 1u << true;
    }

    void overrideWinsOverThePortal()
    {
        QFETCH(QString, override);
        QFETCH(uint, portalValue);
        QFETCH(bool, expected);

        FakePortalProcess portal;
        const QString service = FakePortalProcess::freshServiceName();
        QVERIFY2(portal.start(service, QStringLiteral("nested"), portalValue),
                 qPrintable(portal.error()));

        SystemAppearance appearance(override, service);
        // One that follows the system, to know when the portal's signal has arrived.
        SystemAppearance follower(QString(), service);
        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        QVERIFY(waitSettled(appearance));
        QVERIFY(waitSettled(follower));
        QCOMPARE(appearance.prefersDark(), expected);

        // With an override, a change of the system's setting changes nothing.
        QSignalSpy followerChanged(&follower, &SystemAppearance::changed);
        portal.emitColorScheme(portalValue == 1 ? 2 : 1);
        QVERIFY(followerChanged.wait(WaitMs));
        QCOMPARE(follower.prefersDark(), portalValue != 1);
        if (override.isEmpty()) {
            // Each subscriber gets the signal in an event of its own, in no set order.
            QTRY_COMPARE_WITH_TIMEOUT(appearance.prefersDark(), portalValue != 1, WaitMs);
            QCOMPARE(changed.count(), 2);
        } else {
            // Without a subscription of its own, the signal the follower saw changes nothing.
            QCOMPARE(appearance.prefersDark(), expected);
            QCOMPARE(changed.count(), 0);
        }
    }

    void firstAnswerOfThePortal_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("expected");

        QTest::newRow("prefers dark") << "nested" << 1u << true;
        QTest::newRow("prefers light") << "nested" << 2u << false;
        QTest::newRow("no preference") << "nested" << 0u << false;
        QTest::newRow("unknown value") << "nested" << 7u << false;
        QTest::newRow("dark in a single variant") << "plain" << 1u << true;
        QTest::newRow("light in a single variant") << "plain" << 2u << false;
        QTest::newRow("setting not found") << "notfound" << 1u << false;
        QTest::newRow("portal never answers") << "stall" << 1u << false;
    }

    void firstAnswerOfThePortal()
    {
        QFETCH(QString, shape);
        QFETCH(uint, value);
        QFETCH(bool, expected);

        FakePortalProcess portal;
        const QString service = FakePortalProcess::freshServiceName();
        QVERIFY2(portal.start(service, shape, value), qPrintable(portal.error()));

        SystemAppearance appearance(QString(), service);
        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        // Nothing is known before the portal answers: light.
        QCOMPARE(appearance.isSettled(), false);
        QCOMPARE(appearance.prefersDark(), false);

        QVERIFY(waitSettled(appearance));
        QCOMPARE(appearance.prefersDark(), expected);
        // Learning of a dark system is a change from the light first guess.
        QCOMPARE(changed.count(), expected ? 1 : 0);
    }

    void followsSettingChanged_data()
    {
        QTest::addColumn<uint>("initial");
        QTest::addColumn<uint>("next");
        QTest::addColumn<bool>("expected");

        QTest::newRow("dark to light") << 1u << 2u << false;
        QTest::newRow("light to dark") << 2u << 1u << true;
        QTest::newRow("dark to no preference") << 1u << 0u << false;
        QTest::newRow("no preference to dark") << 0u << 1u << true;
    }

    void followsSettingChanged()
    {
        QFETCH(uint, initial);
        QFETCH(uint, next);
        QFETCH(bool, expected);

        FakePortalProcess portal;
        const QString service = FakePortalProcess::freshServiceName();
        QVERIFY2(portal.start(service, QStringLiteral("nested"), initial),
                 qPrintable(portal.error()));
        SystemAppearance appearance(QString(), service);
        QVERIFY(waitSettled(appearance));
        QCOMPARE(appearance.prefersDark(), initial == 1);

        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        portal.emitColorScheme(next);
        QVERIFY(changed.wait(WaitMs));
        QCOMPARE(appearance.prefersDark(), expected);
        QCOMPARE(changed.count(), 1);
    }

    void ignoresOtherSettings()
    {
        FakePortalProcess portal;
        const QString service = FakePortalProcess::freshServiceName();
        QVERIFY2(portal.start(service, QStringLiteral("nested"), 1), qPrintable(portal.error()));
        SystemAppearance appearance(QString(), service);
        QVERIFY(waitSettled(appearance));
        QVERIFY(appearance.prefersDark());

        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        // Signals arrive in the order sent: the last one is the only one that
        // may change anything, and the ones before it must not.
        portal.emitSetting(QStringLiteral("org.freedesktop.appearance"),
                           QStringLiteral("accent-color"), 2);
        portal.emitSetting(QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("color-scheme"), 2);
        portal.emitColorScheme(1);
        portal.emitColorScheme(2);
        QTRY_VERIFY_WITH_TIMEOUT(!appearance.prefersDark(), WaitMs);
        QCOMPARE(changed.count(), 1);
    }

    void noPortalOnTheBus()
    {
        SystemAppearance appearance(QString(), FakePortalProcess::freshServiceName());
        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        QVERIFY(waitSettled(appearance));
        QCOMPARE(appearance.prefersDark(), false);
        QCOMPARE(changed.count(), 0);
    }

    void defaultsComeFromTheConfiguration_data()
    {
        QTest::addColumn<QString>("colorScheme");
        QTest::addColumn<bool>("expected");
        QTest::newRow("dark") << "dark" << true;
        QTest::newRow("light") << "light" << false;
    }

    void defaultsComeFromTheConfiguration()
    {
        QFETCH(QString, colorScheme);
        QFETCH(bool, expected);

        const AppConfig saved = AppConfig::current();
        AppConfig config;
        config.colorScheme = colorScheme;
        AppConfig::setCurrent(config);
        SystemAppearance appearance;
        AppConfig::setCurrent(saved);
        QVERIFY(appearance.isSettled());
        QCOMPARE(appearance.prefersDark(), expected);
    }

    void withoutASessionBus_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no override: light") << "none" << QByteArray("settled=1 dark=0");
        QTest::newRow("override dark") << "dark" << QByteArray("settled=1 dark=1");
    }

    void withoutASessionBus()
    {
        QFETCH(QString, override);
        QFETCH(QByteArray, expected);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZZ_APPEARANCE_CHILD", override);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zeroziz-bus");
        environment.remove("DISPLAY");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(WaitMs));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), expected);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZZ_APPEARANCE_CHILD"))
        return childMain(qEnvironmentVariable("ZZ_APPEARANCE_CHILD"));
    TestSystemAppearance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemappearance.moc"
