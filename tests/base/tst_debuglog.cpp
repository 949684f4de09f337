// The debug log's default: on in a debug build and off in a release build,
// with no QT_LOGGING_RULES set, and the rules still deciding when they are.
// Each case runs in a child process, since Qt reads the rules once per process.
#include "platform/SystemAppearance.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcAppearance)
Q_DECLARE_LOGGING_CATEGORY(lcCredentials)
Q_DECLARE_LOGGING_CATEGORY(lcFonts)
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
Q_DECLARE_LOGGING_CATEGORY(lcMapTiles)
Q_DECLARE_LOGGING_CATEGORY(lcQtTranslation)
Q_DECLARE_LOGGING_CATEGORY(lcTheme)

namespace {

#ifdef ZEROZIZ_DEBUG_LOG
constexpr bool DebugBuild = true;
#else
constexpr bool DebugBuild = false;
#endif

const QLoggingCategory &(*const Categories[])() = {
    lcApi, lcAppearance, lcCredentials, lcFonts, lcL10n, lcMapTiles, lcQtTranslation, lcTheme,
};

// The child: one line per category on standard output, then a debug line of
// the system appearance (it finds no session bus) on standard error.
int childMain()
{
    for (const auto category : Categories) {
        const QLoggingCategory &c = category();
        std::printf("%s %d %d\n", c.categoryName(), int(c.isDebugEnabled()),
                    int(c.isWarningEnabled()));
    }
    std::fflush(stdout);
    SystemAppearance appearance;
    return 0;
}

} // namespace

class TestDebugLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultAndRules_data()
    {
        QTest::addColumn<QString>("rules"); // empty: QT_LOGGING_RULES unset
        QTest::addColumn<bool>("debugOn");
        QTest::newRow("no rules: as the build") << QString() << DebugBuild;
        QTest::newRow("rules turn it off") << QStringLiteral("zeroziz.*.debug=false") << false;
        QTest::newRow("rules turn it on") << QStringLiteral("zeroziz.*.debug=true") << true;
    }

    void defaultAndRules()
    {
        QFETCH(QString, rules);
        QFETCH(bool, debugOn);

        QTemporaryDir config; // no qtlogging.ini of the user's
        QVERIFY(config.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("QT_LOGGING_CONF"));
        // No session bus to be found, not even through the display or the
        // runtime folder, so the system appearance says so in its debug line.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
        environment.insert(QStringLiteral("ZZ_DEBUG_LOG_CHILD"), QStringLiteral("1"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);

        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForFinished(60000), "the child did not finish");
        QCOMPARE(child.exitCode(), 0);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());

        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), qsizetype(std::size(Categories)));
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char(' '));
            QCOMPARE(fields.size(), 3);
            QVERIFY2(fields[0].startsWith(QLatin1String("zeroziz.")), qPrintable(line));
            QVERIFY2(fields[1] == (debugOn ? u"1" : u"0"), qPrintable(line));
            QVERIFY2(fields[2] == u"1", qPrintable(line)); // warnings in every build
        }
        QCOMPARE(err.contains(QLatin1String("no session bus")), debugOn);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZZ_DEBUG_LOG_CHILD"))
        return childMain();
    TestDebugLog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debuglog.moc"
