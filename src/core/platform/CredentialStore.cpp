#include "platform/CredentialStore.h"

#include "base/AppConfig.h"
#include "base/DebugLog.h"
#include "base/ProgramLog.h"
#include "platform/AppSettings.h"
#include "platform/SessionToken.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>

ZZ_LOGGING_CATEGORY(lcCredentials, "zeroziz.credentials")

namespace {

const QString tokenKey = QStringLiteral("token");
// A sign-out marker that matches whatever origin the stored token has.
const QString anyOrigin = QStringLiteral("*");

// The errors by which QtKeychain says that no usable store is there: no
// backend, no session bus or Secret Service (both come as OtherError), a store
// the user or the system keeps closed. Retrying them would only delay every
// request, so the run goes on with the token in memory.
bool meansUnavailable(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError:
        return true;
    default:
        return false;
    }
}

// A callback that does nothing once `context`, when one was given, is gone.
template <typename... Args>
std::function<void(Args...)> guarded(QObject *context, std::function<void(Args...)> callback)
{
    if (!callback)
        return [](Args...) {};
    if (!context)
        return callback;
    return [guard = QPointer<QObject>(context), callback](Args... args) {
        if (guard)
            callback(args...);
    };
}

// The keyring holds the token and its origin together, so that the two can
// never come apart (a crash between two writes cannot bind a token to the
// wrong server).
QString encode(const CredentialStore::Entry &entry)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("origin"), entry.origin},
                                                       {QStringLiteral("token"), entry.token}})
                                 .toJson(QJsonDocument::Compact));
}

CredentialStore::Entry decode(const QString &data)
{
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    const QJsonValue token = object.value(QStringLiteral("token"));
    const QJsonValue origin = object.value(QStringLiteral("origin"));
    if (token.isString() && origin.isString())
        return {origin.toString(), token.toString()};
    // Anything else (a bare token, say) belongs to no origin and is never sent.
    return {QString(), data};
}

} // namespace

struct CredentialStore::Pending {
    Kind kind = Kind::Read;
    Entry entry; // what a write stores
    QKeychain::Job *job = nullptr;
    QTimer timer;
    quint64 generation = 0;
    quint64 sequence = 0;               // writes and removals: the order they were asked in
    std::vector<EntryCallback> readers; // a read shared by every caller that asked meanwhile
    DoneCallback done;
    // The caller has had its answer from memory; the job still runs, and what
    // it carries out is only booked.
    bool answered = false;
};

CredentialStore &CredentialStore::instance()
{
    // Never destroyed: a keyring job may outlive every other object of the
    // process, and its late reply must find a live receiver or none at all.
    static CredentialStore *store = new CredentialStore;
    return *store;
}

CredentialStore::CredentialStore() : m_service(defaultServiceName())
{}

CredentialStore::~CredentialStore()
{
    for (const std::unique_ptr<Pending> &operation : m_pending)
        QObject::disconnect(operation->job, nullptr, this, nullptr);
}

QString CredentialStore::defaultServiceName()
{
    const QString named = qEnvironmentVariable("ZEROZIZ_KEYCHAIN_SERVICE");
    return named.isEmpty() ? QStringLiteral("Zeroziz Native") : named;
}

QString CredentialStore::configuredOrigin()
{
    return SessionToken::originOf(AppConfig::current().apiBaseUrl);
}

void CredentialStore::readEntry(QObject *context, EntryCallback callback)
{
    EntryCallback reader = guarded(context, std::move(callback));
    if (m_memoryOnly || m_mirror) {
        const Entry entry = m_mirror.value_or(Entry{});
        post([reader, entry] { reader(entry); });
        return;
    }
    if (m_pendingRead) {
        m_pendingRead->readers.push_back(std::move(reader));
        return;
    }
    auto operation = std::make_unique<Pending>();
    operation->kind = Kind::Read;
    operation->readers.push_back(std::move(reader));
    m_pendingRead = operation.get();
    start(std::move(operation), true);
}

void CredentialStore::readToken(const QString &origin, QObject *context, ReadCallback callback)
{
    ReadCallback reader = guarded(context, std::move(callback));
    readEntry(nullptr, [reader, origin](const Entry &entry) {
        const bool ours = !origin.isEmpty() && !entry.isEmpty() && entry.origin == origin;
        reader(ours ? entry.token : QString(), ours);
    });
}

void CredentialStore::readToken(QObject *context, ReadCallback callback)
{
    readToken(configuredOrigin(), context, std::move(callback));
}

void CredentialStore::writeToken(const QString &origin, const QString &token, QObject *context,
                                 DoneCallback callback)
{
    DoneCallback done = guarded(context, std::move(callback));
    if (origin.isEmpty()) {
        post([done] { done(false, QStringLiteral("no cloud service address to keep it for")); });
        return;
    }
    auto operation = std::make_unique<Pending>();
    operation->kind = Kind::Write;
    operation->entry = {origin, token};
    operation->sequence = ++m_lastSequence;
    operation->done = std::move(done);
    if (m_memoryOnly) {
        settleFromMemory(*operation);
        // A slow keyring still gets it, after whatever it is busy with.
        if (m_keyringLate) {
            operation->answered = true;
            start(std::move(operation), false);
        }
        return;
    }
    start(std::move(operation), true);
}

void CredentialStore::writeToken(const QString &token, QObject *context, DoneCallback callback)
{
    writeToken(configuredOrigin(), token, context, std::move(callback));
}

void CredentialStore::removeToken(const QString &origin, QObject *context, DoneCallback callback)
{
    remove(origin, false, guarded(context, std::move(callback)));
}

void CredentialStore::removeToken(QObject *context, DoneCallback callback)
{
    removeToken(configuredOrigin(), context, std::move(callback));
}

void CredentialStore::forgetToken(QObject *context, DoneCallback callback)
{
    remove(QString(), true, guarded(context, std::move(callback)));
}

void CredentialStore::remove(const QString &origin, bool everyOrigin, DoneCallback done)
{
    if (!m_memoryOnly && !m_mirror) {
        // Whose token is stored decides whether there is anything to remove.
        readEntry(nullptr, [this, origin, everyOrigin, done](const Entry &) {
            if (m_mirror || m_memoryOnly) {
                remove(origin, everyOrigin, done);
                return;
            }
            // The keyring answered with an error: the token cannot be removed,
            // but the marker keeps the next start from restoring it.
            setSignedOutMarker(everyOrigin ? anyOrigin : origin);
            done(false, QStringLiteral("the credential store could not be read"));
        });
        return;
    }
    const bool ours = m_mirror && !m_mirror->isEmpty() &&
                      (everyOrigin || (!origin.isEmpty() && m_mirror->origin == origin));
    if (!ours && !m_mirrorGuessed) {
        post([done] { done(true, QString()); });
        return;
    }
    // Set before the keyring is asked and cleared once it has done it, so a
    // removal that never gets there still keeps the token from coming back.
    setSignedOutMarker(ours ? m_mirror->origin : (everyOrigin ? anyOrigin : origin));
    auto operation = std::make_unique<Pending>();
    operation->kind = Kind::Remove;
    operation->sequence = ++m_lastSequence;
    operation->done = std::move(done);
    if (m_memoryOnly) {
        settleFromMemory(*operation);
        // Sent only when the run knows whose token the keyring holds: the
        // keyring removes blindly, and could take another origin's.
        if (m_keyringLate && ours) {
            operation->answered = true;
            start(std::move(operation), false);
        }
        return;
    }
    start(std::move(operation), true);
}

bool CredentialStore::hasPendingChanges() const
{
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [](const auto &operation) { return operation->kind != Kind::Read; });
}

void CredentialStore::dropMirror()
{
    // On the fallback the mirror is the store itself.
    if (!m_memoryOnly) {
        m_mirror.reset();
        m_mirrorGuessed = false;
    }
}

void CredentialStore::resetForTests(const QString &serviceName)
{
    // Jobs still running are left to finish and delete themselves unheard.
    for (const std::unique_ptr<Pending> &operation : m_pending)
        QObject::disconnect(operation->job, nullptr, this, nullptr);
    m_pending.clear();
    m_pendingRead = nullptr;
    ++m_generation;
    m_service = serviceName.isEmpty() ? defaultServiceName() : serviceName;
    m_mirror.reset();
    m_mirrorGuessed = false;
    m_memoryOnly = false;
    m_keyringLate = false;
    m_fallbackLogged = false;
    m_jobTimeoutMs = JobTimeoutMs;
}

void CredentialStore::start(std::unique_ptr<Pending> operation, bool watched)
{
    QKeychain::Job *job = nullptr;
    switch (operation->kind) {
    case Kind::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Kind::Write: {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(encode(operation->entry));
        job = write;
        break;
    }
    case Kind::Remove:
        job = new QKeychain::DeletePasswordJob(m_service);
        break;
    }
    job->setKey(tokenKey);
    // QtKeychain's fallback would write the token into a plain settings file.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);

    Pending *raw = operation.get();
    raw->job = job;
    raw->generation = m_generation;
    connect(job, &QKeychain::Job::finished, this, [this, raw] { jobFinished(raw); });
    if (watched) {
        raw->timer.setSingleShot(true);
        connect(&raw->timer, &QTimer::timeout, this, [this] { jobTimedOut(); });
        raw->timer.start(m_jobTimeoutMs);
    }
    m_pending.push_back(std::move(operation));
    job->start();
}

std::unique_ptr<CredentialStore::Pending> CredentialStore::detach(Pending *operation)
{
    const auto found =
        std::find_if(m_pending.begin(), m_pending.end(),
                     [operation](const auto &entry) { return entry.get() == operation; });
    Q_ASSERT(found != m_pending.end());
    std::unique_ptr<Pending> owned = std::move(*found);
    m_pending.erase(found);
    if (m_pendingRead == operation)
        m_pendingRead = nullptr;
    owned->timer.stop();
    QObject::disconnect(owned->job, nullptr, this, nullptr);
    return owned;
}

void CredentialStore::jobFinished(Pending *operation)
{
    const QKeychain::Error error = operation->job->error();
    const QString errorString = operation->job->errorString();

    if (operation->answered) {
        // A job the run stopped waiting for: book what it carried out.
        const std::unique_ptr<Pending> owned = detach(operation);
        const bool ok = error == QKeychain::NoError ||
                        (owned->kind == Kind::Remove && error == QKeychain::EntryNotFound);
        if (owned->kind != Kind::Read) {
            if (ok)
                confirmed(owned->sequence);
            announceIfSettled();
        }
        return;
    }

    if (meansUnavailable(error)) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcCredentials) << "keyring job failed:" << int(error) << errorString;
#endif
        switchToMemory(false);
        return;
    }

    QString data;
    if (operation->kind == Kind::Read && error == QKeychain::NoError)
        data = static_cast<QKeychain::ReadPasswordJob *>(operation->job)->textData();
    std::unique_ptr<Pending> owned = detach(operation);

    switch (owned->kind) {
    case Kind::Read: {
        // EntryNotFound is the ordinary answer when nobody is signed in.
        const bool answered = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
        Entry entry = error == QKeychain::NoError ? decode(data) : Entry{};
        const bool current = owned->generation == m_generation;
        // A write or removal asked for after this read decides what the
        // keyring holds next, and keeps or clears the marker itself.
        const bool changing = hasPendingChanges();
        bool stale = false;
        if (answered && current) {
            // A sign-out the keyring never confirmed: what it still holds for
            // that origin is the token the user signed out of, and is never
            // handed out, not even to the readers of a sign-in under way.
            const QString marker = signedOutMarker();
            if (!marker.isEmpty()) {
                stale = !entry.isEmpty() && (marker == anyOrigin || entry.origin == marker);
                if (stale)
                    entry = {};
                else if (!changing)
                    setSignedOutMarker(QString());
            }
            m_mirror = entry;
        }
        // A write or removal settled while this read ran: it is the newer truth.
        const Entry result = answered ? m_mirror.value_or(entry) : Entry{};
        for (const EntryCallback &reader : owned->readers)
            post([reader, result] { reader(result); });
        if (stale && !changing) {
            auto removal = std::make_unique<Pending>();
            removal->kind = Kind::Remove;
            removal->sequence = ++m_lastSequence;
            removal->done = [](bool, const QString &) {};
            start(std::move(removal), true);
        }
        break;
    }
    case Kind::Write:
    case Kind::Remove: {
        const bool ok = error == QKeychain::NoError ||
                        (owned->kind == Kind::Remove && error == QKeychain::EntryNotFound);
        if (ok) {
            m_mirror = owned->kind == Kind::Write ? owned->entry : Entry{};
            m_mirrorGuessed = false;
            ++m_generation;
            confirmed(owned->sequence);
        }
        const QString message = ok ? QString() : errorString;
        post([done = owned->done, ok, message] { done(ok, message); });
        announceIfSettled();
        break;
    }
    }
}

void CredentialStore::jobTimedOut()
{
    // Every waiting caller is answered from memory. The jobs are left to run:
    // QtKeychain runs its jobs one after another, so the ones asked for later
    // reach the keyring once it gets round to them.
    switchToMemory(true);
}

void CredentialStore::switchToMemory(bool late)
{
    m_memoryOnly = true;
    m_keyringLate = m_keyringLate || late;
    if (!m_fallbackLogged) {
        m_fallbackLogged = true;
        ProgramLog::write(
            late ? QStringLiteral("No credential store is available: it did not answer in time, "
                                  "so the session is kept in memory for this run and reaches "
                                  "the store only if it answers later.")
                 : QStringLiteral("No credential store is available: the session is kept in "
                                  "memory for this run only and will not be remembered."));
    }
    if (!m_mirror) {
        m_mirror = Entry{};
        m_mirrorGuessed = true;
    }
    m_pendingRead = nullptr;
    // Settle everything still waiting, in the order it was asked.
    for (const std::unique_ptr<Pending> &operation : m_pending) {
        if (operation->answered)
            continue;
        operation->timer.stop();
        operation->answered = true;
        settleFromMemory(*operation);
    }
    if (!late) {
        // No store at all: its jobs can only fail, so nothing is left to wait for.
        const bool hadChanges = hasPendingChanges();
        for (const std::unique_ptr<Pending> &operation : m_pending)
            QObject::disconnect(operation->job, nullptr, this, nullptr);
        m_pending.clear();
        if (hadChanges)
            announceIfSettled();
    }
}

void CredentialStore::settleFromMemory(Pending &operation)
{
    switch (operation.kind) {
    case Kind::Read: {
        const Entry entry = m_mirror.value_or(Entry{});
        for (const EntryCallback &reader : operation.readers)
            post([reader, entry] { reader(entry); });
        break;
    }
    case Kind::Write:
        m_mirror = operation.entry;
        m_mirrorGuessed = false;
        ++m_generation;
        post([done = operation.done] { done(true, QString()); });
        break;
    case Kind::Remove:
        m_mirror = Entry{};
        ++m_generation;
        post([done = operation.done] { done(true, QString()); });
        break;
    }
}

void CredentialStore::confirmed(quint64 sequence)
{
    // Only the last change asked for tells what the keyring now holds.
    if (sequence == m_lastSequence)
        setSignedOutMarker(QString());
}

void CredentialStore::announceIfSettled()
{
    if (!hasPendingChanges())
        Q_EMIT pendingChangesFinished();
}

QString CredentialStore::signedOutMarker() const
{
    AppSettings settings;
    // Another process (the command line tool, say) may have written it.
    settings.sync();
    return settings.signedOutOrigin(m_service);
}

void CredentialStore::setSignedOutMarker(const QString &origin) const
{
    AppSettings settings;
    // Most token writes find no marker; they need not touch the disk.
    if (origin.isEmpty() && settings.signedOutOrigin(m_service).isEmpty())
        return;
    settings.setSignedOutOrigin(m_service, origin);
    settings.sync();
}

void CredentialStore::post(std::function<void()> function)
{
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}
