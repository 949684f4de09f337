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
// The token is stored together with the origin of the server that issued it,
// and handed out only for that origin: a client pointed at another server
// finds no token, and the stored one stays as it is.
//
// When no credential store can be reached, the token lives in memory for this
// run only; the program log says so once and nothing is written in the clear.
// When the keyring is merely slow (a job outlives JobTimeoutMs), the run goes
// on from memory too, but every later write and removal is still sent to the
// keyring, which runs them once it answers. A sign-out the keyring has not
// confirmed leaves a marker in the preferences, kept for this service name
// only, so that the next start does not restore the token the user signed
// out of.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    static CredentialStore &instance();

    // Every keyring job a caller waits for is given up after this long, so a
    // keyring that never answers cannot hang the program.
    static constexpr int JobTimeoutMs = 5000;

    // What the store holds: a token (empty: none) and the origin it belongs to.
    struct Entry {
        QString origin;
        QString token;
        bool isEmpty() const { return token.isEmpty(); }
    };

    using ReadCallback = std::function<void(const QString &token, bool found)>;
    using EntryCallback = std::function<void(const Entry &entry)>;
    using DoneCallback = std::function<void(bool ok, const QString &error)>;

    // Callbacks always run later on the event loop, never from inside the call.
    //
    // The stored token of `origin` ("https://host[:port]", as
    // SessionToken::originOf spells it); none when the stored one belongs to
    // another origin.
    void readToken(const QString &origin, QObject *context, ReadCallback callback);
    // Whatever is stored, for whichever origin.
    void readEntry(QObject *context, EntryCallback callback);
    // Stores `token` for `origin`, replacing what was stored; the mirror
    // changes only once the store has accepted it (or at once when running
    // from memory). An empty origin is refused.
    void writeToken(const QString &origin, const QString &token, QObject *context,
                    DoneCallback callback);
    // Removes the stored token if it belongs to `origin`; another origin's is
    // left untouched.
    void removeToken(const QString &origin, QObject *context, DoneCallback callback);
    // Removes whatever is stored.
    void forgetToken(QObject *context, DoneCallback callback);

    // The same for the configured cloud service (AppConfig::current()).
    void readToken(QObject *context, ReadCallback callback);
    void writeToken(const QString &token, QObject *context, DoneCallback callback);
    void removeToken(QObject *context, DoneCallback callback);

    // True once the run goes on from memory: no store, or one that did not
    // answer in time.
    bool usingMemoryFallback() const { return m_memoryOnly; }
    // True while a write or removal is still on its way to the keyring.
    bool hasPendingChanges() const;

    // The keyring service name under which the token is kept.
    QString serviceName() const { return m_service; }

    // For tests: forget the mirror so the next read goes to the keyring.
    void dropMirror();
    // For tests: start over as if the process had just started.
    void resetForTests(const QString &serviceName = QString());
    // For tests: how long a caller waits for the keyring (JobTimeoutMs unless set).
    void setJobTimeoutForTests(int milliseconds) { m_jobTimeoutMs = milliseconds; }

Q_SIGNALS:
    // hasPendingChanges() has turned false.
    void pendingChangesFinished();

private:
    enum class Kind { Read, Write, Remove };
    struct Pending;

    CredentialStore();
    ~CredentialStore() override;

    static QString defaultServiceName();
    static QString configuredOrigin();
    void remove(const QString &origin, bool anyOrigin, DoneCallback done);
    void start(std::unique_ptr<Pending> operation, bool watched);
    void jobFinished(Pending *operation);
    void jobTimedOut();
    // Takes `operation` out of the queue and stops watching its job.
    std::unique_ptr<Pending> detach(Pending *operation);
    // Answers `operation`'s caller from the mirror, as the in-memory fallback does.
    void settleFromMemory(Pending &operation);
    // `late`: the keyring is there but slow; its jobs keep running.
    void switchToMemory(bool late);
    // A write or removal the keyring has carried out.
    void confirmed(quint64 sequence);
    void announceIfSettled();
    // Runs `function` on a later turn of the event loop.
    void post(std::function<void()> function);

    // The marker of the entry this store works on; other service names keep
    // their own in the same preferences.
    QString signedOutMarker() const;
    void setSignedOutMarker(const QString &origin) const;

    std::vector<std::unique_ptr<Pending>> m_pending;
    Pending *m_pendingRead = nullptr;
    // Counts the writes and removals that have settled, so that a read begun
    // before one of them cannot put an older token into the mirror.
    quint64 m_generation = 0;
    // Numbers the writes and removals in the order they were asked for.
    quint64 m_lastSequence = 0;
    QString m_service;
    std::optional<Entry> m_mirror; // nullopt: unknown
    // The mirror was assumed empty because the keyring did not say.
    bool m_mirrorGuessed = false;
    bool m_memoryOnly = false;
    bool m_keyringLate = false;
    bool m_fallbackLogged = false;
    int m_jobTimeoutMs = JobTimeoutMs;
};
