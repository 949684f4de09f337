#include "ServiceTestSetup.h"

#include "EmulatorProcess.h"
#include "app/AppConfig.h"
#include "platform/CredentialStore.h"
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
    if (!config.applyTlsTrust(error))
        return false;
    AppConfig::setCurrent(config);
    return true;
}

namespace TestSession {

bool storeToken(const QString &token)
{
    bool done = false;
    bool ok = false;
    QObject context;
    auto finish = [&](bool success, const QString &) {
        ok = success;
        done = true;
    };
    if (token.isNull())
        CredentialStore::instance().removeToken(&context, finish);
    else
        CredentialStore::instance().writeToken(token, &context, finish);
    return QTest::qWaitFor([&] { return done; }, 10000) && ok;
}

StoredToken readStoredToken()
{
    StoredToken stored;
    bool done = false;
    QObject context;
    CredentialStore::instance().dropMirror();
    CredentialStore::instance().readToken(&context, [&](const QString &token, bool found) {
        stored = {found, token};
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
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
