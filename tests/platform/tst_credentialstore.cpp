#include "platform/AppSettings.h"
#include "platform/CredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// The keyring tests run against the real Secret Service of the session
// (gnome-keyring under dbus-run-session). The fallback tests run this same
// program as a child process in a session without a usable store:
//   ZZ_CREDENTIALS_CHILD=client  writes, reads and removes a token, prints JSON
//   ZZ_CREDENTIALS_CHILD=squat   owns org.freedesktop.secrets and never replies
namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");
// The server the tokens of these tests belong to, and another one.
const QString cloudOrigin = QStringLiteral("https://cloud.example.com");
const QString otherOrigin = QStringLiteral("https://127.0.0.1:8443");

QString uniqueService()
{
    return QStringLiteral("zeroziz-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// A stand-in Secret Service that accepts every call and answers none.
class SilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

int squatMain()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    static SilentService service;
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath) ||
        !bus.registerService(secretsName)) {
        std::fprintf(stderr, "cannot own %s\n", qPrintable(secretsName));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Runs the steps one after another, each when the previous has answered.
int clientMain()
{
    const QString first = qEnvironmentVariable("ZZ_TOKEN_1");
    const QString second = qEnvironmentVariable("ZZ_TOKEN_2");
    CredentialStore &store = CredentialStore::instance();
    auto *results = new QJsonArray;
    auto record = [results](const QString &step, const QJsonObject &value) {
        QJsonObject entry = value;
        entry.insert("step", step);
        results->append(entry);
    };
    auto finish = [results, &store] {
        const QJsonObject out{{"steps", *results}, {"memory", store.usingMemoryFallback()}};
        const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
        std::printf("RESULT %s\n", json.constData());
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    auto done = [record](const QString &step, std::function<void()> next) {
        return [record, step, next](bool ok, const QString &error) {
            record(step, {{"ok", ok}, {"error", error}});
            next();
        };
    };
    auto read = [record, &store](const QString &step, std::function<void()> next) {
        return [record, step, next, &store] {
            store.readToken(cloudOrigin, nullptr,
                            [record, step, next](const QString &token, bool found) {
                                record(step, {{"token", token}, {"found", found}});
                                next();
                            });
        };
    };

    std::function<void()> chain = finish;
    chain = read("read after second write", chain);
    chain = [&store, second, done, chain] {
        store.writeToken(cloudOrigin, second, nullptr, done("write second", chain));
    };
    chain = read("read after remove", chain);
    chain = [&store, done, chain] {
        store.removeToken(cloudOrigin, nullptr, done("remove", chain));
    };
    chain = read("read again", chain);
    chain = read("read after write", chain);
    chain = [&store, first, done, chain] {
        store.writeToken(cloudOrigin, first, nullptr, done("write first", chain));
    };
    chain = read("read at start", chain);
    QMetaObject::invokeMethod(qApp, chain, Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace

class TestCredentialStore : public QObject {
    Q_OBJECT

    CredentialStore &store = CredentialStore::instance();

    // Waits for one read; `token` and `found` receive its answer.
    void readNow(QString *token, bool *found, const QString &origin = cloudOrigin)
    {
        bool answered = false;
        store.readToken(origin, this, [&](const QString &t, bool f) {
            *token = t;
            *found = f;
            answered = true;
        });
        QVERIFY2(!answered, "the callback ran inside readToken");
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    }

    void writeNow(const QString &token, bool *ok, QString *error,
                  const QString &origin = cloudOrigin)
    {
        bool answered = false;
        store.writeToken(origin, token, this, [&](bool o, const QString &e) {
            *ok = o;
            *error = e;
            answered = true;
        });
        QVERIFY2(!answered, "the callback ran inside writeToken");
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    }

    void removeNow(bool *ok, QString *error, const QString &origin = cloudOrigin)
    {
        bool answered = false;
        store.removeToken(origin, this, [&](bool o, const QString &e) {
            *ok = o;
            *error = e;
            answered = true;
        });
        QVERIFY2(!answered, "the callback ran inside removeToken");
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    }

    // What the keyring itself holds for the service, asked through another program.
    static std::optional<QString> keyringLookup(const QString &service)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"), {"lookup", "server", service, "user", "token"});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // The token and origin the keyring holds, as one entry.
    static std::optional<QJsonObject> keyringEntry(const QString &service)
    {
        const std::optional<QString> raw = keyringLookup(service);
        if (!raw)
            return std::nullopt;
        return QJsonDocument::fromJson(raw->toUtf8()).object();
    }
    static QJsonObject entryOf(const QString &origin, const QString &token)
    {
        return {{"origin", origin}, {"token", token}};
    }

    // The sign-out marker of the keyring entry kept under `service`.
    static QString markerOf(const QString &service)
    {
        AppSettings settings;
        settings.sync();
        return settings.signedOutOrigin(service);
    }
    static void plantMarker(const QString &service, const QString &origin)
    {
        AppSettings settings;
        settings.setSignedOutOrigin(service, origin);
        QVERIFY(settings.sync());
    }

    // The first token stored under the store's service, then a sign-out from `marker`
    // that the keyring never confirmed. False, with the reason in `error`, when the
    // token could not be stored.
    bool storeThenSignOutUnconfirmed(const QString &marker, QString *error)
    {
        bool ok = false;
        writeNow(m_firstToken, &ok, error);
        if (!ok)
            return false;
        // On a loaded machine the keyring may confirm the write only after the
        // store stopped waiting; that late confirmation clears any marker, so
        // the marker planted here must come after it.
        settle();
        AppSettings settings;
        settings.setSignedOutOrigin(store.serviceName(), marker);
        if (!settings.sync()) {
            *error = QStringLiteral("the sign-out marker could not be written");
            return false;
        }
        return true;
    }

    static bool secretServicePresent()
    {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface()->isServiceRegistered(secretsName).value();
    }

    struct ChildRun {
        QJsonObject result;
        QString output; // standard output and error together
        QString home;
    };

    // Runs the client steps in a child whose session has no usable store.
    ChildRun runClient(const QString &busAddress, const QString &homeRoot)
    {
        ChildRun run;
        run.home = homeRoot;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        if (busAddress.isEmpty())
            environment.remove("DBUS_SESSION_BUS_ADDRESS");
        else
            environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        for (const char *dir : {"home", "config", "data", "cache", "runtime"})
            QDir(homeRoot).mkpath(QLatin1String(dir));
        environment.insert("HOME", homeRoot + "/home");
        environment.insert("XDG_CONFIG_HOME", homeRoot + "/config");
        environment.insert("XDG_DATA_HOME", homeRoot + "/data");
        environment.insert("XDG_CACHE_HOME", homeRoot + "/cache");
        environment.insert("XDG_RUNTIME_DIR", homeRoot + "/runtime");
        environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", uniqueService());
        environment.insert("ZZ_CREDENTIALS_CHILD", "client");
        environment.insert("ZZ_TOKEN_1", m_firstToken);
        environment.insert("ZZ_TOKEN_2", m_secondToken);

        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
        }
        run.output = QString::fromUtf8(child.readAll());
        for (const QString &line : run.output.split('\n')) {
            if (line.startsWith(QLatin1String("RESULT ")))
                run.result = QJsonDocument::fromJson(line.mid(7).toUtf8()).object();
        }
        return run;
    }

    // Runs the client steps in a child that shares this session and these
    // preferences, working on the keyring entry of `service`.
    static QJsonObject runClientHere(const QString &service, const QString &first,
                                     const QString &second)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", service);
        environment.insert("ZZ_CREDENTIALS_CHILD", "client");
        environment.insert("ZZ_TOKEN_1", first);
        environment.insert("ZZ_TOKEN_2", second);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const qsizetype at = output.indexOf(QLatin1String("RESULT "));
        if (at < 0)
            return {{"output", output}};
        return QJsonDocument::fromJson(output.mid(at + 7).section('\n', 0, 0).toUtf8()).object();
    }

    // Waits until the keyring has carried out every write and removal sent to it.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!store.hasPendingChanges(), 60000); }

    // The checks every run without a usable store must pass.
    void verifyMemoryRun(const ChildRun &run)
    {
        QVERIFY2(!run.result.isEmpty(), qPrintable(run.output));
        QCOMPARE(run.result.value("memory").toBool(), true);
        const QJsonArray steps = run.result.value("steps").toArray();
        QCOMPARE(steps.size(), 8);
        const auto step = [&](int i) { return steps.at(i).toObject(); };
        QCOMPARE(step(0).value("found").toBool(), false);
        QCOMPARE(step(1).value("ok").toBool(), true);
        QCOMPARE(step(2).value("token").toString(), m_firstToken);
        QCOMPARE(step(2).value("found").toBool(), true);
        QCOMPARE(step(3).value("token").toString(), m_firstToken);
        QCOMPARE(step(4).value("ok").toBool(), true);
        QCOMPARE(step(5).value("found").toBool(), false);
        QCOMPARE(step(6).value("ok").toBool(), true);
        QCOMPARE(step(7).value("token").toString(), m_secondToken);
        QCOMPARE(step(7).value("found").toBool(), true);

        // Said once, in its fixed words, and never with the token.
        QStringList logLines = run.output.split(QLatin1Char('\n'));
        logLines.removeIf([](const QString &line) { return line.startsWith("RESULT "); });
        const QString log = logLines.join(QLatin1Char('\n'));
        QCOMPARE(log.count(QStringLiteral("No credential store is available")), 1);
        QVERIFY2(!log.contains(m_firstToken) && !log.contains(m_secondToken),
                 "a token reached the log");

        // Nothing in the clear anywhere the child could write its files.
        QDirIterator files(run.home, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            QVERIFY2(!content.contains(m_firstToken.toUtf8()) &&
                         !content.contains(m_secondToken.toUtf8()),
                     qPrintable(file.fileName()));
        }
    }

    // A short path without spaces: it also holds a D-Bus socket.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zz-credentials-XXXXXX")};
    const QString m_firstToken = QStringLiteral("tok-first-") + uniqueService();
    const QString m_secondToken = QStringLiteral("tok-second-") + uniqueService();

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init() { store.resetForTests(uniqueService()); }

    void cleanup()
    {
        plantMarker(store.serviceName(), QString());
        if (store.usingMemoryFallback() || !secretServicePresent())
            return;
        bool answered = false;
        store.forgetToken(this, [&](bool, const QString &) { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << QStringLiteral("7d1f0c2e9a8b4c6d");
        QTest::newRow("non-ASCII") << QStringLiteral("令牌-ü-✓");
        QTest::newRow("long") << QString(4096, QLatin1Char('x')) + QStringLiteral("end");
        QTest::newRow("JWT-like") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln");
    }

    void roundTrip()
    {
        QFETCH(QString, token);
        QVERIFY2(secretServicePresent(), "needs an unlocked Secret Service: run under "
                                         "dbus-run-session with gnome-keyring-daemon --unlock");
        bool ok = false;
        QString error;
        QString read;
        bool found = true;

        readNow(&read, &found);
        QCOMPARE(found, false);

        writeNow(token, &ok, &error);
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(!store.usingMemoryFallback());
        QCOMPARE(keyringEntry(store.serviceName()),
                 std::optional<QJsonObject>(entryOf(cloudOrigin, token)));

        readNow(&read, &found);
        QCOMPARE(read, token);
        QVERIFY(found);

        // Straight from the keyring this time.
        store.dropMirror();
        readNow(&read, &found);
        QCOMPARE(read, token);
        QVERIFY(found);

        removeNow(&ok, &error);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(keyringEntry(store.serviceName()), std::nullopt);
        readNow(&read, &found);
        QCOMPARE(found, false);
        QVERIFY(read.isEmpty());

        store.dropMirror();
        readNow(&read, &found);
        QCOMPARE(found, false);
        QVERIFY(!store.usingMemoryFallback());
    }

    void entryNotFoundMeansNoToken()
    {
        QVERIFY(secretServicePresent());
        store.dropMirror();
        QString read = QStringLiteral("unchanged");
        bool found = true;
        readNow(&read, &found);
        QCOMPARE(found, false);
        QVERIFY(read.isEmpty());
        QVERIFY(!store.usingMemoryFallback());
        // Removing what is not there is not a failure either.
        bool ok = false;
        QString error;
        removeNow(&ok, &error);
        QVERIFY2(ok, qPrintable(error));
    }

    void writeReplacesEarlierToken()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        writeNow(m_firstToken, &ok, &error);
        QVERIFY(ok);
        writeNow(m_secondToken, &ok, &error);
        QVERIFY(ok);
        store.dropMirror();
        QString read;
        bool found = false;
        readNow(&read, &found);
        QCOMPARE(read, m_secondToken);
    }

    void concurrentReadsShareOneAnswer()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        writeNow(m_firstToken, &ok, &error);
        QVERIFY(ok);
        store.dropMirror();

        QStringList answers;
        for (int i = 0; i < 3; ++i)
            store.readToken(cloudOrigin, this, [&answers, i](const QString &token, bool) {
                answers << QStringLiteral("%1:%2").arg(i).arg(token);
            });
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 60000);
        QCOMPARE(answers,
                 (QStringList{"0:" + m_firstToken, "1:" + m_firstToken, "2:" + m_firstToken}));
    }

    void anotherProcessSeesTheStoredToken()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        writeNow(m_firstToken, &ok, &error);
        QVERIFY(ok);

        // The child starts by reading; with the token already there it finds it.
        const QJsonObject result = runClientHere(store.serviceName(), m_firstToken, m_firstToken);
        QVERIFY2(result.contains("steps"), qPrintable(result.value("output").toString()));
        const QJsonObject first = result.value("steps").toArray().at(0).toObject();
        QCOMPARE(first.value("token").toString(), m_firstToken);
        QCOMPARE(first.value("found").toBool(), true);
        QCOMPARE(result.value("memory").toBool(), false);
    }

    void callbacksSkipDestroyedContexts()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        writeNow(m_firstToken, &ok, &error);
        QVERIFY(ok);

        int ranForGone = 0;
        // One answered from the mirror, one waiting on the keyring.
        auto *fromMirror = new QObject;
        store.readToken(cloudOrigin, fromMirror, [&](const QString &, bool) { ++ranForGone; });
        delete fromMirror;
        store.dropMirror();
        auto *fromKeyring = new QObject;
        store.readToken(cloudOrigin, fromKeyring, [&](const QString &, bool) { ++ranForGone; });
        auto *writer = new QObject;
        store.writeToken(cloudOrigin, m_secondToken, writer,
                         [&](bool, const QString &) { ++ranForGone; });
        delete fromKeyring;
        delete writer;

        // A later read by a live context comes after all of them.
        QString read;
        bool found = false;
        readNow(&read, &found);
        // The write went through even though nobody was left to hear of it.
        store.dropMirror();
        readNow(&read, &found);
        QCOMPARE(read, m_secondToken);
        QCOMPARE(ranForGone, 0);
    }

    // A token is handed out only for the origin it was stored with; another
    // origin finds none and cannot remove it either.
    void tokenBelongsToItsOrigin()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        writeNow(m_firstToken, &ok, &error, cloudOrigin);
        QVERIFY2(ok, qPrintable(error));

        for (const bool fromKeyring : {false, true}) {
            if (fromKeyring)
                store.dropMirror();
            QString read = QStringLiteral("unchanged");
            bool found = true;
            readNow(&read, &found, otherOrigin);
            QVERIFY(!found);
            QVERIFY(read.isEmpty());
            readNow(&read, &found, cloudOrigin);
            QVERIFY(found);
            QCOMPARE(read, m_firstToken);
        }

        store.dropMirror();
        removeNow(&ok, &error, otherOrigin);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(keyringEntry(store.serviceName()),
                 std::optional<QJsonObject>(entryOf(cloudOrigin, m_firstToken)));

        // An empty origin (no service configured) can neither store nor find one.
        writeNow(m_secondToken, &ok, &error, QString());
        QVERIFY(!ok);
        QString read;
        bool found = true;
        readNow(&read, &found, QString());
        QVERIFY(!found);

        removeNow(&ok, &error, cloudOrigin);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(keyringEntry(store.serviceName()), std::nullopt);
        QCOMPARE(markerOf(store.serviceName()), QString());
    }

    // A sign-out the keyring never confirmed left its marker: at the next
    // start the token of that origin is not restored, and is removed.
    void signedOutMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("restored");
        QTest::newRow("marker for the stored origin") << cloudOrigin << false;
        QTest::newRow("marker for any origin") << QStringLiteral("*") << false;
        QTest::newRow("marker for another origin") << otherOrigin << true;
    }

    void signedOutMarker()
    {
        QFETCH(QString, marker);
        QFETCH(bool, restored);
        QVERIFY(secretServicePresent());
        QString error;
        QVERIFY2(storeThenSignOutUnconfirmed(marker, &error), qPrintable(error));

        store.resetForTests(store.serviceName());
        QString read;
        bool found = !restored;
        readNow(&read, &found);
        QCOMPARE(found, restored);
        QCOMPARE(read, restored ? m_firstToken : QString());
        if (restored) {
            QCOMPARE(keyringEntry(store.serviceName()),
                     std::optional<QJsonObject>(entryOf(cloudOrigin, m_firstToken)));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(keyringEntry(store.serviceName()), std::nullopt, 60000);
        }
        // Done with either way.
        QTRY_COMPARE_WITH_TIMEOUT(markerOf(store.serviceName()), QString(), 60000);
    }

    // The same user may keep entries under other service names (another
    // installation, a script), all with the one preferences file. A program
    // working on one entry neither obeys nor clears the marker of another: the
    // signed-out token stays gone, the other program's token stays usable.
    void signedOutMarkerBelongsToItsEntry_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::newRow("marker for the stored origin") << cloudOrigin;
        QTest::newRow("marker for any origin") << QStringLiteral("*");
    }

    void signedOutMarkerBelongsToItsEntry()
    {
        QFETCH(QString, marker);
        QVERIFY(secretServicePresent());
        const QString signedOut = store.serviceName();
        const QString other = uniqueService();
        const QString otherToken = QStringLiteral("tok-other-") + other;
        bool ok = false;
        QString error;
        store.resetForTests(other);
        writeNow(otherToken, &ok, &error);
        QVERIFY2(ok, qPrintable(error));
        settle();
        store.resetForTests(signedOut);
        QVERIFY2(storeThenSignOutUnconfirmed(marker, &error), qPrintable(error));

        // The other program reads its token, signs out and in again.
        const QJsonObject result = runClientHere(other, m_secondToken, m_secondToken);
        QVERIFY2(result.contains("steps"), qPrintable(result.value("output").toString()));
        const QJsonArray steps = result.value("steps").toArray();
        QCOMPARE(steps.size(), 8);
        QCOMPARE(steps.at(0).toObject().value("token").toString(), otherToken);
        QCOMPARE(steps.at(5).toObject().value("found").toBool(), false);
        QCOMPARE(steps.at(7).toObject().value("token").toString(), m_secondToken);
        QCOMPARE(keyringEntry(other),
                 std::optional<QJsonObject>(entryOf(cloudOrigin, m_secondToken)));

        store.resetForTests(signedOut);
        QString read;
        bool found = true;
        readNow(&read, &found);
        QCOMPARE(found, false);
        QVERIFY(read.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(keyringEntry(signedOut), std::nullopt, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(markerOf(signedOut), QString(), 60000);

        store.resetForTests(other);
        bool forgotten = false;
        store.forgetToken(this, [&](bool, const QString &) { forgotten = true; });
        QTRY_VERIFY_WITH_TIMEOUT(forgotten, 60000);
        store.resetForTests(signedOut);
    }

    // A sign-in begun while the first read is still on its way: that read was
    // asked before the sign-in, and must not hand out the token signed out of.
    void signedOutMarkerWhileSigningIn()
    {
        QVERIFY(secretServicePresent());
        bool ok = false;
        QString error;
        QVERIFY2(storeThenSignOutUnconfirmed(cloudOrigin, &error), qPrintable(error));

        store.resetForTests(store.serviceName());
        QString read = QStringLiteral("unchanged");
        bool found = true;
        bool readDone = false;
        store.readToken(cloudOrigin, this, [&](const QString &t, bool f) {
            read = t;
            found = f;
            readDone = true;
        });
        bool written = false;
        store.writeToken(cloudOrigin, m_secondToken, this, [&](bool o, const QString &e) {
            ok = o;
            error = e;
            written = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(readDone && written, 60000);
        QCOMPARE(found, false);
        QVERIFY(read.isEmpty());
        QVERIFY2(ok, qPrintable(error));

        readNow(&read, &found);
        QCOMPARE(read, m_secondToken);
        QTRY_COMPARE_WITH_TIMEOUT(keyringEntry(store.serviceName()),
                                  std::optional<QJsonObject>(entryOf(cloudOrigin, m_secondToken)),
                                  60000);
        QTRY_COMPARE_WITH_TIMEOUT(markerOf(store.serviceName()), QString(), 60000);
    }

    void fallback_data()
    {
        QTest::addColumn<QString>("busAddress");
        QTest::newRow("session bus socket is dead")
            << QStringLiteral("unix:path=%1/no-such-bus").arg(m_dir.path());
        QTest::newRow("no session bus and no display") << QString();
    }

    void fallback()
    {
        QFETCH(QString, busAddress);
        const QString home = m_dir.filePath(QStringLiteral("fallback-") + QTest::currentDataTag());
        verifyMemoryRun(runClient(busAddress, home));
    }

    // A Secret Service that owns its name but never answers: every job must be
    // given up after its time limit and the run carried on in memory.
    void keyringThatNeverAnswers()
    {
        const QString busDir = m_dir.filePath(QStringLiteral("silent-bus"));
        QVERIFY(QDir().mkpath(busDir));
        // No service directories: nothing can be started on demand in its place.
        const QString configPath = busDir + "/session.conf";
        QFile config(configPath);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:path=%1/bus</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(busDir)
                .toUtf8());
        config.close();

        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--config-file=" + configPath, "--nofork", "--print-address=1"});
        QVERIFY2(daemon.waitForStarted(), "dbus-daemon is needed");
        // The address may come without a line end.
        QByteArray printed;
        QTRY_VERIFY2_WITH_TIMEOUT((printed += daemon.readAllStandardOutput()).contains("guid="),
                                  daemon.readAllStandardError().constData(), 60000);
        const QString address = QString::fromUtf8(printed).trimmed();
        QVERIFY(!address.isEmpty());

        QProcess squatter;
        QProcessEnvironment squatEnvironment = QProcessEnvironment::systemEnvironment();
        squatEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        squatEnvironment.insert("ZZ_CREDENTIALS_CHILD", "squat");
        squatter.setProcessEnvironment(squatEnvironment);
        squatter.start(QCoreApplication::applicationFilePath(), {});
        QTRY_VERIFY_WITH_TIMEOUT(squatter.canReadLine() || squatter.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(squatter.readLine().trimmed(), QByteArray("ready"));

        const ChildRun run = runClient(address, m_dir.filePath(QStringLiteral("silent-home")));
        squatter.kill();
        squatter.waitForFinished();
        daemon.kill();
        daemon.waitForFinished();
        verifyMemoryRun(run);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zeroziz"));
    QCoreApplication::setApplicationName(QStringLiteral("Zeroziz Native"));
    const QString child = qEnvironmentVariable("ZZ_CREDENTIALS_CHILD");
    if (child == QLatin1String("client"))
        return clientMain();
    if (child == QLatin1String("squat"))
        return squatMain();
    // Preferences of its own: the other test programs of a run share the
    // session's, and may plant or clear sign-out markers of their own there.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    TestCredentialStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_credentialstore.moc"
