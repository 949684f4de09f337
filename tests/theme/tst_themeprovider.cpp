#include "FakePortalProcess.h"

#include "platform/Preferences.h"
#include "platform/SystemAppearance.h"
#include "theme/ThemeProvider.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

namespace {

constexpr int WaitMs = 60000;
const QString ThemeModeKey = QStringLiteral("theme_mode");

// `stored` is written as it comes (an int, a text); an invalid value removes the key.
void storeThemeMode(const QVariant &stored)
{
    Preferences preferences;
    if (!stored.isValid())
        preferences.remove(ThemeModeKey);
    else if (stored.metaType() == QMetaType::fromType<int>())
        preferences.setInt(ThemeModeKey, stored.toInt());
    else
        preferences.setString(ThemeModeKey, stored.toString());
    QVERIFY(preferences.sync());
}

bool waitLoaded(ThemeProvider &provider)
{
    QSignalSpy loaded(&provider, &ThemeProvider::loaded);
    return loaded.wait(WaitMs);
}

// Run as a child with ZZ_THEME_CHILD set: the mode a freshly started program
// reads from the preferences on disk, printed as "mode=N".
int childMain()
{
    SystemAppearance appearance(QStringLiteral("light"), QString());
    ThemeProvider provider(&appearance);
    if (!waitLoaded(provider))
        return 1;
    std::printf("mode=%d\n", provider.themeMode());
    return 0;
}

int modeInNewProcess()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZZ_THEME_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"-platform", "offscreen"});
    if (!child.waitForFinished(WaitMs) || child.exitCode() != 0)
        return -100;
    const QByteArray line = child.readAllStandardOutput().trimmed();
    if (!line.startsWith("mode="))
        return -101;
    return line.mid(5).toInt();
}

QString systemName(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace

class TestThemeProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedModeIsLoaded_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("notified");

        QTest::newRow("nothing stored, light system") << QVariant() << false << 0 << false << false;
        QTest::newRow("nothing stored, dark system") << QVariant() << true << 0 << true << false;
        QTest::newRow("system on a dark system") << QVariant(0) << true << 0 << true << true;
        QTest::newRow("light on a dark system") << QVariant(1) << true << 1 << false << true;
        QTest::newRow("dark on a light system") << QVariant(2) << false << 2 << true << true;
        QTest::newRow("dark as text")
            << QVariant(QStringLiteral("2")) << false << 2 << true << true;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << true << 0 << true << false;
        QTest::newRow("empty text") << QVariant(QString()) << false << 0 << false << false;
        QTest::newRow("beyond dark") << QVariant(7) << false << 0 << false << false;
        QTest::newRow("3") << QVariant(3) << true << 0 << true << false;
        QTest::newRow("negative") << QVariant(-1) << true << 0 << true << false;
    }

    void storedModeIsLoaded()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, systemDark);
        QFETCH(int, mode);
        QFETCH(bool, dark);
        QFETCH(bool, notified);

        storeThemeMode(stored);
        SystemAppearance appearance(systemName(systemDark), QString());
        ThemeProvider provider(&appearance);
        QSignalSpy changed(&provider, &ThemeProvider::themeModeChanged);
        // The stored mode arrives after construction; until then, the system's.
        QCOMPARE(provider.themeMode(), int(ThemeProvider::System));
        QCOMPARE(provider.isDarkMode(), systemDark);
        QCOMPARE(changed.count(), 0);

        QVERIFY(waitLoaded(provider));
        QCOMPARE(provider.themeMode(), mode);
        QCOMPARE(provider.isDarkMode(), dark);
        QCOMPARE(changed.count(), notified ? 1 : 0);
    }

    void toggleIsStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("isDark");
        QTest::addColumn<int>("mode");

        QTest::newRow("dark from nothing stored") << QVariant() << true << 2;
        QTest::newRow("light from nothing stored") << QVariant() << false << 1;
        QTest::newRow("light from system") << QVariant(0) << false << 1;
        QTest::newRow("dark from light") << QVariant(1) << true << 2;
        QTest::newRow("light from dark") << QVariant(2) << false << 1;
        QTest::newRow("dark again") << QVariant(2) << true << 2;
        QTest::newRow("dark over an invalid value") << QVariant(QStringLiteral("abc")) << true << 2;
    }

    void toggleIsStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isDark);
        QFETCH(int, mode);

        storeThemeMode(stored);
        // The system prefers the opposite, so the toggled mode shows in isDarkMode.
        SystemAppearance appearance(systemName(!isDark), QString());
        {
            ThemeProvider provider(&appearance);
            QVERIFY(waitLoaded(provider));
            QSignalSpy changed(&provider, &ThemeProvider::themeModeChanged);
            provider.toggleTheme(isDark);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(provider.themeMode(), mode);
            QCOMPARE(provider.isDarkMode(), isDark);
        }
        ThemeProvider restarted(&appearance);
        QVERIFY(waitLoaded(restarted));
        QCOMPARE(restarted.themeMode(), mode);
        QCOMPARE(restarted.isDarkMode(), isDark);
        // And on disk, as the next start of the program reads it.
        QCOMPARE(modeInNewProcess(), mode);
    }

    void storedModeReadByTheNextStart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing") << QVariant() << 0;
        QTest::newRow("light") << QVariant(1) << 1;
        QTest::newRow("dark") << QVariant(2) << 2;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << 0;
        QTest::newRow("beyond dark") << QVariant(7) << 0;
    }

    void storedModeReadByTheNextStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, mode);
        storeThemeMode(stored);
        QCOMPARE(modeInNewProcess(), mode);
    }

    void toggleBeforeLoadingWins_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("isDark");
        QTest::addColumn<int>("mode");
        QTest::newRow("light over stored dark") << QVariant(2) << false << 1;
        QTest::newRow("dark over stored light") << QVariant(1) << true << 2;
        QTest::newRow("dark over stored system") << QVariant(0) << true << 2;
    }

    void toggleBeforeLoadingWins()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isDark);
        QFETCH(int, mode);

        storeThemeMode(stored);
        SystemAppearance appearance(systemName(!isDark), QString());
        ThemeProvider provider(&appearance);
        // Before the event loop has run the queued read.
        provider.toggleTheme(isDark);
        QVERIFY(waitLoaded(provider));
        QCOMPARE(provider.themeMode(), mode);
        QCOMPARE(provider.isDarkMode(), isDark);
        QCOMPARE(modeInNewProcess(), mode);
    }

    void systemModeFollowsThePortal()
    {
        storeThemeMode(QVariant());
        FakePortalProcess portal;
        const QString service = FakePortalProcess::freshServiceName();
        QVERIFY2(portal.start(service, QStringLiteral("nested"), 1), qPrintable(portal.error()));

        SystemAppearance appearance(QString(), service);
        ThemeProvider provider(&appearance);
        QSignalSpy changed(&provider, &ThemeProvider::isDarkModeChanged);
        QVERIFY(waitLoaded(provider));
        QTRY_VERIFY_WITH_TIMEOUT(appearance.isSettled(), WaitMs);
        QCOMPARE(provider.themeMode(), int(ThemeProvider::System));
        QVERIFY(provider.isDarkMode());
        QCOMPARE(provider.colors().role(QStringLiteral("primary")), QColor(0x3949AB));
        QCOMPARE(changed.count(), 1);

        portal.emitColorScheme(2);
        QVERIFY(changed.wait(WaitMs));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!provider.isDarkMode());
        QCOMPARE(provider.colors().role(QStringLiteral("primary")), QColor(0x1A237E));

        // Once the user has chosen, the system's changes no longer matter.
        provider.toggleTheme(false);
        QCOMPARE(changed.count(), 3);
        QSignalSpy systemChanged(&appearance, &SystemAppearance::changed);
        portal.emitColorScheme(1);
        QVERIFY(systemChanged.wait(WaitMs));
        QVERIFY(appearance.prefersDark());
        QCOMPARE(provider.themeMode(), int(ThemeProvider::Light));
        QVERIFY(!provider.isDarkMode());
        QCOMPARE(changed.count(), 3);
    }

    void colorsFollowTheMode_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<int>("toggle"); // -1: none, 0: light, 1: dark
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("secondary");
        QTest::addColumn<QColor>("windowBackground");

        const QColor lightPrimary(0x1A237E), darkPrimary(0x3949AB);
        const QColor lightSecondary(0x00BFA5), darkSecondary(0x64FFDA);
        const QColor white(Qt::white), darkWindow(0x121212);
        QTest::newRow("system light")
            << "light" << -1 << false << lightPrimary << lightSecondary << white;
        QTest::newRow("system dark")
            << "dark" << -1 << true << darkPrimary << darkSecondary << darkWindow;
        QTest::newRow("dark on a light system")
            << "light" << 1 << true << darkPrimary << darkSecondary << darkWindow;
        QTest::newRow("light on a dark system")
            << "dark" << 0 << false << lightPrimary << lightSecondary << white;
    }

    void colorsFollowTheMode()
    {
        QFETCH(QString, system);
        QFETCH(int, toggle);
        QFETCH(bool, dark);
        QFETCH(QColor, primary);
        QFETCH(QColor, secondary);
        QFETCH(QColor, windowBackground);

        storeThemeMode(QVariant());
        SystemAppearance appearance(system, QString());
        ThemeProvider provider(&appearance);
        QVERIFY(waitLoaded(provider));
        if (toggle >= 0)
            provider.toggleTheme(toggle == 1);

        const AppColorScheme colors = provider.colors();
        QCOMPARE(provider.isDarkMode(), dark);
        QCOMPARE(colors.isDark(), dark);
        QCOMPARE(colors.role(QStringLiteral("primary")), primary);
        QCOMPARE(colors.role(QStringLiteral("secondary")), secondary);
        QCOMPARE(colors.windowBackground(), windowBackground);
        QVERIFY(colors == (dark ? provider.darkColors() : provider.lightColors()));
        QCOMPARE(provider.lightColors().role(QStringLiteral("primary")), QColor(0x1A237E));
        QCOMPARE(provider.darkColors().role(QStringLiteral("primary")), QColor(0x3949AB));
        QCOMPARE(provider.fontFamily(), QStringLiteral("Inter"));
    }

    void qmlSeesTheSharedInstance()
    {
        storeThemeMode(QVariant());
        SystemAppearance appearance(QStringLiteral("light"), QString());
        ThemeProvider provider(&appearance);
        ThemeProvider::setInstance(&provider);
        QVERIFY(waitLoaded(provider));

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\n"
                          "import Zeroziz\n"
                          "QtObject {\n"
                          "    readonly property QtObject instance: ThemeProvider\n"
                          "    readonly property int mode: ThemeProvider.themeMode\n"
                          "    readonly property bool dark: ThemeProvider.isDarkMode\n"
                          "    readonly property var primary: ThemeProvider.colors.primary\n"
                          "    readonly property var darkPrimary: "
                          "ThemeProvider.darkColors.primary\n"
                          "    readonly property string font: ThemeProvider.fontFamily\n"
                          "    function toggle(isDark) { ThemeProvider.toggleTheme(isDark) }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tst_themeprovider/Probe.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("instance").value<QObject *>(), &provider);
        QCOMPARE(object->property("mode").toInt(), 0);
        QCOMPARE(object->property("dark").toBool(), false);
        QCOMPARE(object->property("primary").value<QColor>(), QColor(0x1A237E));
        QCOMPARE(object->property("darkPrimary").value<QColor>(), QColor(0x3949AB));
        QCOMPARE(object->property("font").toString(), QStringLiteral("Inter"));

        QVERIFY(QMetaObject::invokeMethod(object.get(), "toggle", Q_ARG(QVariant, true)));
        QCOMPARE(provider.themeMode(), int(ThemeProvider::Dark));
        QCOMPARE(object->property("mode").toInt(), 2);
        QCOMPARE(object->property("dark").toBool(), true);
        QCOMPARE(object->property("primary").value<QColor>(), QColor(0x3949AB));
        object.reset();
        ThemeProvider::setInstance(nullptr);
    }
};

int main(int argc, char **argv)
{
    // Every preference this test and its children write goes to a folder of its own.
    QTemporaryDir config;
    if (!qEnvironmentVariableIsSet("ZZ_THEME_CHILD"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZZ_THEME_CHILD"))
        return childMain();
    TestThemeProvider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_themeprovider.moc"
