#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The protected store of the session token (QtKeychain: Credential Manager,
// Secret Service, Keychain). One instance serves the whole process and keeps an
// in-memory mirror of what it last read or wrote, so a request does not cost a
// keyring round trip and a sign-in or sign-out is seen by the very next request.
//
// When no credential store can be reached, the token lives in memory for this
// run only; the program log says so once and nothing is written in the clear.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    static CredentialStore &instance();

    // Every keyring job is abandoned after this long, so a keyring that never
    // answers cannot hang the program.
    static constexpr int JobTimeoutMs = 5000;

    using ReadCallback = std::function<void(const QString &token, bool found)>;
    using DoneCallback = std::function<void(bool ok, const QString &error)>;

    // Reads the stored token; the callback always runs later on the event loop,
    // never from inside this call.
    void readToken(QObject *context, ReadCallback callback);
    // Writes the token; the mirror changes only once the store has accepted it
    // (or at once when running on the in-memory fallback).
    void writeToken(const QString &token, QObject *context, DoneCallback callback);
    void removeToken(QObject *context, DoneCallback callback);

    // True once a keyring job failed because no store is available.
    bool usingMemoryFallback() const { return m_memoryOnly; }

    // The keyring service name under which the token is kept.
    QString serviceName() const { return m_service; }

    // For tests: forget the mirror so the next read goes to the keyring.
    void dropMirror();
    // For tests: start over as if the process had just started.
    void resetForTests(const QString &serviceName = QString());

private:
    enum class Kind { Read, Write, Remove };
    struct Pending;

    CredentialStore();
    ~CredentialStore() override;

    static QString defaultServiceName();
    void start(std::unique_ptr<Pending> operation);
    void jobFinished(Pending *operation);
    void jobTimedOut(Pending *operation);
    // Takes `operation` out of the queue and stops watching its job.
    std::unique_ptr<Pending> detach(Pending *operation);
    // Settles `operation` from the mirror, as the in-memory fallback does.
    void settleFromMemory(Pending &operation);
    void switchToMemory();
    // Runs `function` on a later turn of the event loop.
    void post(std::function<void()> function);

    std::vector<std::unique_ptr<Pending>> m_pending;
    Pending *m_pendingRead = nullptr;
    // Counts the writes and removals that have settled, so that a read begun
    // before one of them cannot put an older token into the mirror.
    quint64 m_generation = 0;
    QString m_service;
    std::optional<QString> m_mirror; // nullopt: unknown; empty string: none stored
    bool m_memoryOnly = false;
    bool m_fallbackLogged = false;
};
