#include "ServiceTestSetup.h"

#include "EmulatorProcess.h"
#include "base/AppConfig.h"
#include "platform/CredentialStore.h"
#include "platform/SessionToken.h"
#include "providers/AuthProvider.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

bool ServiceTestSetup::start(EmulatorProcess &emulator, const QString &name, QString *error)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("ZEROZIZ_KEYCHAIN_SERVICE", (QStringLiteral("zeroziz-%1-").arg(name) +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces))
                                            .toUtf8());
    CredentialStore::instance().resetForTests();
    if (!emulator.start(error))
        return false;
    AppConfig config;
    config.apiBaseUrl = emulator.baseUrl();
    config.caFile = emulator.caFile();
    config.tileHost = emulator.tileHostPattern();
    config.tiandituHost = emulator.tiandituHost();
    if (!config.applyTlsTrust(error))
        return false;
    AppConfig::setCurrent(config);
    return true;
}

namespace TestSession {

bool storeToken(const QString &token, const QString &origin)
{
    bool done = false;
    bool ok = false;
    QObject context;
    auto finish = [&](bool success, const QString &) {
        ok = success;
        done = true;
    };
    CredentialStore &store = CredentialStore::instance();
    if (token.isNull())
        store.forgetToken(&context, finish);
    else if (origin.isEmpty())
        store.writeToken(token, &context, finish);
    else
        store.writeToken(origin, token, &context, finish);
    return QTest::qWaitFor([&] { return done; }, 10000) && ok;
}

StoredToken readStoredEntry()
{
    StoredToken stored;
    bool done = false;
    QObject context;
    CredentialStore::instance().dropMirror();
    CredentialStore::instance().readEntry(&context, [&](const CredentialStore::Entry &entry) {
        stored = {!entry.isEmpty(), entry.token, entry.origin};
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return stored;
}

StoredToken readStoredToken()
{
    StoredToken stored = readStoredEntry();
    const QString configured = SessionToken::originOf(AppConfig::current().apiBaseUrl);
    if (stored.origin != configured)
        stored = {};
    return stored;
}

bool signIn(AuthProvider &auth, const QString &email, const QString &password)
{
    QSignalSpy finished(&auth, &AuthProvider::loginFinished);
    auth.login(email, password);
    if (!finished.wait(20000))
        return false;
    return finished.first().first().toBool();
}

bool signIn(const QString &email, const QString &password)
{
    AuthProvider auth(nullptr);
    return signIn(auth, email, password);
}

} // namespace TestSession
