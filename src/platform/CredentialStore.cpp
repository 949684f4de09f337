#include "platform/CredentialStore.h"

#include "app/DebugLog.h"
#include "app/ProgramLog.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>

ZZ_LOGGING_CATEGORY(lcCredentials, "zeroziz.credentials")

namespace {

const QString tokenKey = QStringLiteral("token");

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

} // namespace

struct CredentialStore::Pending {
    Kind kind = Kind::Read;
    QString token; // what a write stores
    QKeychain::Job *job = nullptr;
    QTimer timer;
    quint64 generation = 0;
    std::vector<ReadCallback> readers; // a read shared by every caller that asked meanwhile
    DoneCallback done;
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

void CredentialStore::readToken(QObject *context, ReadCallback callback)
{
    ReadCallback reader = guarded(context, std::move(callback));
    if (m_memoryOnly || m_mirror) {
        const QString token = m_mirror.value_or(QString());
        post([reader, token] { reader(token, !token.isEmpty()); });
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
    start(std::move(operation));
}

void CredentialStore::writeToken(const QString &token, QObject *context, DoneCallback callback)
{
    auto operation = std::make_unique<Pending>();
    operation->kind = Kind::Write;
    operation->token = token;
    operation->done = guarded(context, std::move(callback));
    if (m_memoryOnly) {
        settleFromMemory(*operation);
        return;
    }
    start(std::move(operation));
}

void CredentialStore::removeToken(QObject *context, DoneCallback callback)
{
    auto operation = std::make_unique<Pending>();
    operation->kind = Kind::Remove;
    operation->done = guarded(context, std::move(callback));
    if (m_memoryOnly) {
        settleFromMemory(*operation);
        return;
    }
    start(std::move(operation));
}

void CredentialStore::dropMirror()
{
    // On the fallback the mirror is the store itself.
    if (!m_memoryOnly)
        m_mirror.reset();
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
    m_memoryOnly = false;
    m_fallbackLogged = false;
}

void CredentialStore::start(std::unique_ptr<Pending> operation)
{
    QKeychain::Job *job = nullptr;
    switch (operation->kind) {
    case Kind::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Kind::Write: {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(operation->token);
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
    raw->timer.setSingleShot(true);
    connect(&raw->timer, &QTimer::timeout, this, [this, raw] { jobTimedOut(raw); });
    raw->timer.start(JobTimeoutMs);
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
    if (meansUnavailable(error)) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcCredentials) << "keyring job failed:" << int(error) << errorString;
#endif
        switchToMemory();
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
        if (answered && owned->generation == m_generation)
            m_mirror = data;
        // A write or removal settled while this read ran: it is the newer truth.
        const QString token = answered ? m_mirror.value_or(data) : QString();
        for (const ReadCallback &reader : owned->readers)
            post([reader, token] { reader(token, !token.isEmpty()); });
        break;
    }
    case Kind::Write:
    case Kind::Remove: {
        const bool ok = error == QKeychain::NoError ||
                        (owned->kind == Kind::Remove && error == QKeychain::EntryNotFound);
        if (ok) {
            m_mirror = owned->kind == Kind::Write ? owned->token : QString();
            ++m_generation;
        }
        const QString message = ok ? QString() : errorString;
        post([done = owned->done, ok, message] { done(ok, message); });
        break;
    }
    }
}

void CredentialStore::jobTimedOut(Pending *operation)
{
    Q_UNUSED(operation);
    // The job is abandoned: QtKeychain runs its jobs one after another, so
    // every later one would wait behind it as well.
    switchToMemory();
}

void CredentialStore::switchToMemory()
{
    m_memoryOnly = true;
    if (!m_fallbackLogged) {
        m_fallbackLogged = true;
        ProgramLog::write(QStringLiteral("No credential store is available: the session is kept "
                                         "in memory for this run only and will not be "
                                         "remembered."));
    }
    if (!m_mirror)
        m_mirror = QString();
    // Settle everything still waiting, in the order it was asked.
    std::vector<std::unique_ptr<Pending>> waiting = std::move(m_pending);
    m_pending.clear();
    m_pendingRead = nullptr;
    for (const std::unique_ptr<Pending> &operation : waiting) {
        operation->timer.stop();
        QObject::disconnect(operation->job, nullptr, this, nullptr);
        settleFromMemory(*operation);
    }
}

void CredentialStore::settleFromMemory(Pending &operation)
{
    switch (operation.kind) {
    case Kind::Read: {
        const QString token = m_mirror.value_or(QString());
        for (const ReadCallback &reader : operation.readers)
            post([reader, token] { reader(token, !token.isEmpty()); });
        break;
    }
    case Kind::Write:
    case Kind::Remove:
        m_mirror = operation.kind == Kind::Write ? operation.token : QString();
        ++m_generation;
        post([done = operation.done] { done(true, QString()); });
        break;
    }
}

void CredentialStore::post(std::function<void()> function)
{
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}
