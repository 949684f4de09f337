// A keyring that answers only after the session has stopped waiting for it
// must not bring back a token the user signed out of. The session runs in a
// child process (this program again) whose D-Bus goes through a relay that
// holds every byte for a while; the parent plays the next start, against the
// real keyring.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "SlowSessionBus.h"
#include "base/AppConfig.h"
#include "platform/AppSettings.h"
#include "platform/CredentialStore.h"
#include "providers/AuthProvider.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The child's time limit for a keyring job, and how long the relay holds
// each byte: a round trip takes twice the hold, far beyond the limit.
constexpr int ChildTimeoutMs = 500;
constexpr int HoldMs = 2000;

void report(const QJsonObject &step)
{
    std::printf("STEP %s\n", QJsonDocument(step).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// Runs the steps named in ZZ_STEPS (separated by ';'), reporting each on a
// line of its own.
int childMain()
{
    AppConfig config;
    config.apiBaseUrl = qEnvironmentVariable("ZZ_BASE_URL");
    config.caFile = qEnvironmentVariable("ZZ_CA_FILE");
    QString error;
    if (!config.applyTlsTrust(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    AppConfig::setCurrent(config);
    CredentialStore &store = CredentialStore::instance();
    store.setJobTimeoutForTests(ChildTimeoutMs);

    AuthProvider auth(nullptr);
    for (const QString &step : qEnvironmentVariable("ZZ_STEPS").split(QLatin1Char(';'))) {
        if (step == QLatin1String("check")) {
            auth.checkLoginStatus();
            if (!QTest::qWaitFor([&] { return !auth.isChecking(); }, 60000))
                return 1;
            report({{"step", step}, {"signedIn", auth.isLoggedIn()}, {"token", auth.token()}});
        } else if (step == QLatin1String("pause")) {
            // The parent makes the keyring slow, then lets the run go on.
            report({{"step", step}});
            std::string line;
            std::getline(std::cin, line);
        } else if (step == QLatin1String("logout")) {
            QSignalSpy out(&auth, &AuthProvider::logoutFinished);
            auth.logout();
            if (!out.wait(60000))
                return 1;
            report({{"step", step},
                    {"signedIn", auth.isLoggedIn()},
                    {"memory", store.usingMemoryFallback()}});
        } else if (step == QLatin1String("login")) {
            const bool ok = TestSession::signIn(auth, "demo@zeroziz.com", "Demo1234");
            report({{"step", step}, {"ok", ok}, {"token", auth.token()}});
        } else if (step == QLatin1String("wait")) {
            // Until the keyring has carried out what the run asked of it.
            if (!QTest::qWaitFor([&] { return !store.hasPendingChanges(); }, 120000))
                return 1;
            report({{"step", step}});
        }
    }
    return 0;
}

// The sign-out marker of the keyring entry kept under `service`.
QString preferencesMarker(const QString &service)
{
    AppSettings settings;
    settings.sync();
    return settings.signedOutOrigin(service);
}

// The keyring's raw entry, asked through another program so that the
// store's own rules do not get in the way.
QJsonObject keyringEntry(const QString &service)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {"lookup", "server", service, "user", "token"});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

} // namespace

class TestSlowKeyring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signOutIsNotUndone_data();
    void signOutIsNotUndone();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
};

void TestSlowKeyring::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "slow-keyring", &error), qPrintable(error));
}

void TestSlowKeyring::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestSlowKeyring::signOutIsNotUndone_data()
{
    QTest::addColumn<QString>("steps"); // once the keyring is slow
    QTest::addColumn<bool>("signedInAfter");

    // The sign-out never reached the keyring: the marker keeps the token out.
    QTest::newRow("signs out and quits before the keyring answers") << "logout" << false;
    // The removal reached the keyring late.
    QTest::newRow("signs out, keyring answers") << "logout;wait" << false;
    // The sign-in's job timed out; the sign-out after it must still be sent,
    // or the late sign-in would be the token the next start finds.
    QTest::newRow("signs in and out, keyring answers") << "login;logout;wait" << false;
    // A sign-in after the time-out is stored late too, and is what the next
    // start finds.
    QTest::newRow("signs out and in, keyring answers") << "logout;login;wait" << true;
}

void TestSlowKeyring::signOutIsNotUndone()
{
    QFETCH(QString, steps);
    QFETCH(bool, signedInAfter);

    // Signed in at the last run.
    CredentialStore::instance().resetForTests(CredentialStore::instance().serviceName());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    const QString service = CredentialStore::instance().serviceName();
    const QString signedOut = keyringEntry(service).value("token").toString();
    QVERIFY(!signedOut.isEmpty());

    SlowSessionBus bus;
    QString error;
    QVERIFY2(bus.start(&error), qPrintable(error));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZZ_SLOW_KEYRING_CHILD", "1");
    environment.insert("ZZ_STEPS", "check;pause;" + steps);
    environment.insert("ZZ_BASE_URL", m_emulator.baseUrl());
    environment.insert("ZZ_CA_FILE", m_emulator.caFile());
    environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", service);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());

    QList<QJsonObject> reported;
    QByteArray pending;
    const auto readSteps = [&] {
        pending += child.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline);
            pending.remove(0, newline + 1);
            if (line.startsWith("STEP "))
                reported.append(QJsonDocument::fromJson(line.mid(5)).object());
        }
        return reported.size();
    };
    QTRY_COMPARE_WITH_TIMEOUT(readSteps(), 2, 60000);
    QCOMPARE(reported.at(0).value("signedIn").toBool(), true);
    QCOMPARE(reported.at(0).value("token").toString(), signedOut);

    // From now on the keyring answers only after the child stopped waiting.
    bus.setDelayMs(HoldMs);
    child.write("go\n");
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning || (readSteps(), false), 240000);
    readSteps();
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(reported.size(), 2 + steps.count(';') + 1);
    QString signedInAgain;
    for (const QJsonObject &step : std::as_const(reported)) {
        if (step.value("step") == QLatin1String("logout")) {
            QCOMPARE(step.value("signedIn").toBool(), false);
            QCOMPARE(step.value("memory").toBool(), true);
            signedInAgain.clear();
        } else if (step.value("step") == QLatin1String("login")) {
            QVERIFY(step.value("ok").toBool());
            signedInAgain = step.value("token").toString();
            QVERIFY(!signedInAgain.isEmpty() && signedInAgain != signedOut);
        }
    }

    const QJsonObject stored = keyringEntry(service);
    if (!steps.contains("wait")) {
        // The old token is still in the keyring; only the marker says it is stale.
        QCOMPARE(stored.value("token").toString(), signedOut);
        QCOMPARE(preferencesMarker(service), m_emulator.baseUrl());
    } else if (!signedInAfter) {
        QVERIFY2(stored.isEmpty(), QJsonDocument(stored).toJson().constData());
        QVERIFY(preferencesMarker(service).isEmpty());
    } else {
        QCOMPARE(stored.value("token").toString(), signedInAgain);
        QCOMPARE(stored.value("origin").toString(), m_emulator.baseUrl());
        QVERIFY(preferencesMarker(service).isEmpty());
    }

    // The next start, with a keyring that answers at once.
    CredentialStore::instance().resetForTests(service);
    AuthProvider next(nullptr);
    next.checkLoginStatus();
    QTRY_VERIFY_WITH_TIMEOUT(!next.isChecking(), 60000);
    QCOMPARE(next.isLoggedIn(), signedInAfter);
    QCOMPARE(next.token(), signedInAgain);
    if (!signedInAfter) {
        // And the stale entry is gone for good.
        QTRY_VERIFY_WITH_TIMEOUT(keyringEntry(service).isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(preferencesMarker(service).isEmpty(), 60000);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZZ_SLOW_KEYRING_CHILD"))
        return childMain();
    TestSlowKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_slowkeyring.moc"
