// The real program's start against the emulator: the ZEROZIZ_STARTUP_PROBE hook
// that bench/startup times names the first screen drawn, with and without a
// credential store; and a stored session's first request, made while the
// window is still being built, already trusts the configured CA.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "platform/NetworkCacheFactory.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "ui/FirstScreenProbe.h"

#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void firstScreenIsSaid_data();
    void firstScreenIsSaid();
    void storedSessionsFirstRequestTrustsTheCa();
    void requestsWaitForTheTrustBegun_data();
    void requestsWaitForTheTrustBegun();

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
    // When the credential store answers at once, the window's very first
    // frame is the screen itself, with no progress indicator before it.
    QTest::addColumn<bool>("firstFrame");

    QTest::newRow("signed out") << false << true << "login" << false;
    QTest::newRow("no session bus, so no credential store") << false << false << "login" << true;
    QTest::newRow("stored session") << true << true << "desktop" << false;
}

void TestStartup::firstScreenIsSaid()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, sessionBus);
    QFETCH(QString, stage);
    QFETCH(bool, firstFrame);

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
    const QString said = QLatin1String(FirstScreenProbe::Line) + stage + QStringLiteral(" (frame ");
    QVERIFY2(run.output.contains(said), qPrintable(run.output));
    if (firstFrame)
        QVERIFY2(run.output.contains(said + QStringLiteral("1)\n")), qPrintable(run.output));
    QCOMPARE(run.exitCode, 0);
}

void TestStartup::storedSessionsFirstRequestTrustsTheCa()
{
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_emulator.clearRequests();

    // The screenshot hook keeps the program running a moment after its first
    // frame, long enough for the home layout's camera list to be fetched.
    const Run run = runProgram({{"ZEROZIZ_SCREENSHOT", m_scratch.filePath("home.png")},
                                {"ZEROZIZ_SCREENSHOT_DELAY_MS", "1500"}});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray listed = m_emulator.requestsTo(QStringLiteral("/apiAppCamera/listCamera"));
    QVERIFY2(!listed.isEmpty(), qPrintable(run.output));
    bool withToken = false;
    const QJsonObject headers = listed.first().toObject().value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        withToken = withToken || (it.key().compare("token", Qt::CaseInsensitive) == 0 &&
                                  !it.value().toString().isEmpty());
    QVERIFY2(withToken, qPrintable(run.output));
}

// The program begins its TLS trust and goes on; a request made before it is
// installed, by either way out, still trusts the configured CA.
void TestStartup::requestsWaitForTheTrustBegun_data()
{
    QTest::addColumn<bool>("throughQml");
    QTest::newRow("the API service") << false;
    QTest::newRow("the managers QML gets") << true;
}

void TestStartup::requestsWaitForTheTrustBegun()
{
    QFETCH(bool, throughQml);

    // Back to trusting only the system's certificates.
    AppConfig::awaitTlsTrust();
    QSslConfiguration untrusted = QSslConfiguration::defaultConfiguration();
    untrusted.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(untrusted);
    QString error;
    QVERIFY2(AppConfig::current().startTlsTrust(&error), qPrintable(error));

    if (throughQml) {
        NetworkCacheFactory factory(m_scratch.filePath("network-cache"));
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        QNetworkReply *reply = manager->get(QNetworkRequest(m_emulator.url("/")));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(20000));
        QVERIFY2(reply->error() != QNetworkReply::SslHandshakeFailedError,
                 qPrintable(reply->errorString()));
        QVERIFY(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    } else {
        ApiService api;
        ApiCall *call = api.login(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
        QSignalSpy finished(call, &ApiCall::finished);
        QSignalSpy failed(call, &ApiCall::errorOccurred);
        QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 20000));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
