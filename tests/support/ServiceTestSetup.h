#pragma once

#include <QString>
#include <QTemporaryDir>

class AuthProvider;
class EmulatorProcess;

// What a test that talks to the cloud through the client needs: preferences
// in a throw-away folder, a keyring entry of its own, and the emulator started
// and trusted as the configured cloud service.
class ServiceTestSetup {
public:
    // `name` makes the keyring service unique per test program.
    bool start(EmulatorProcess &emulator, const QString &name, QString *error);

private:
    QTemporaryDir m_config;
};

namespace TestSession {

// Writes the token for the configured cloud service (or for `origin`) and
// waits for it; a null text removes whatever is stored, for any origin.
bool storeToken(const QString &token, const QString &origin = QString());

struct StoredToken {
    bool found = false;
    QString token;
    QString origin; // the origin it is stored for
};
// Reads the token of the configured cloud service from the keyring itself,
// not from the store's mirror.
StoredToken readStoredToken();
// Whatever the keyring holds, for whichever origin.
StoredToken readStoredEntry();

// Signs in through a session object and waits; the outcome of the sign-in.
bool signIn(AuthProvider &auth, const QString &email, const QString &password);
bool signIn(const QString &email, const QString &password);

} // namespace TestSession
