// The real program's start against the emulator: the ZEROZIZ_STARTUP_PROBE hook
// that bench/startup times names the first screen drawn, with and without a
// credential store.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "app/FirstScreenProbe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void firstScreenIsSaid_data();
    void firstScreenIsSaid();

private:
    struct Run {
        int exitCode = -1;
        QString output;
    };
    Run runProgram(const QMap<QString, QString> &environment);

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    QTemporaryDir m_scratch;
};

void TestStartup::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("startup-test"), &error), qPrintable(error));
    QFile empty(m_scratch.filePath("empty.conf"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
}

void TestStartup::cleanupTestCase()
{
    (void)TestSession::storeToken(QString());
    m_emulator.stop();
}

TestStartup::Run TestStartup::runProgram(const QMap<QString, QString> &environment)
{
    // The settings of this test (its own preferences folder and keyring entry)
    // are inherited; only the configuration comes from the command line.
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : processEnvironment.keys()) {
        if (name.startsWith(QLatin1String("ZEROZIZ_")) && name != "ZEROZIZ_KEYCHAIN_SERVICE")
            processEnvironment.remove(name);
    }
    processEnvironment.insert("ZEROZIZ_CONFIG_FILE", m_scratch.filePath("empty.conf"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        processEnvironment.insert(it.key(), it.value());

    QProcess program;
    program.setProcessEnvironment(processEnvironment);
    program.start(QStringLiteral(ZZ_APP_PATH),
                  {"--api-base-url", m_emulator.baseUrl(), "--ca-file", m_emulator.caFile(),
                   "--tile-host", m_emulator.tileHostPattern(), "--color-scheme", "light"});
    Run run;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
        run.output = QStringLiteral("did not exit: ");
    }
    run.output += QString::fromLocal8Bit(program.readAllStandardOutput() + '\n' +
                                         program.readAllStandardError());
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return run;
}

void TestStartup::firstScreenIsSaid_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("sessionBus");
    QTest::addColumn<QString>("stage");

    QTest::newRow("signed out") << false << true << "login";
    QTest::newRow("no session bus, so no credential store") << false << false << "login";
    QTest::newRow("stored session") << true << true << "desktop";
}

void TestStartup::firstScreenIsSaid()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, sessionBus);
    QFETCH(QString, stage);

    if (signedIn)
        QVERIFY(
            TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    else
        QVERIFY(TestSession::storeToken(QString()));

    QMap<QString, QString> environment{{FirstScreenProbe::EnvironmentVariable, "1"}};
    // An address D-Bus cannot use, so that it does not start a bus of its own.
    if (!sessionBus)
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    const Run run = runProgram(environment);
    QVERIFY2(run.output.contains(QLatin1String(FirstScreenProbe::Line) + stage + '\n'),
             qPrintable(run.output));
    QCOMPARE(run.exitCode, 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
