#include "ReviewBook.h"

#include "gallery/MediaDays.h"
#include "gallery/MediaRecord.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "platform/AppSettings.h"

#include <QDir>
#include <QJSEngine>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>

namespace {

ReviewBook *sharedInstance = nullptr;

QString text(const char16_t *key, const QString &inserted)
{
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(), key, inserted);
}

} // namespace

ReviewBook::ReviewBook(QObject *parent, const QString &path) : QObject(parent), m_path(path)
{
    if (m_path.isEmpty())
        m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                     .filePath(QLatin1String(FileName));
    const std::optional<int> delay = AppSettings().seenDelayMs();
    if (delay && *delay >= 0)
        m_seenDelayMs = *delay;
}

ReviewBook::~ReviewBook() = default;

ReviewBook *ReviewBook::create(QQmlEngine *engine, QJSEngine *)
{
    // A widget shown without the program's root (its own test) gets a book of nobody's,
    // which keeps no marks.
    if (!sharedInstance)
        return new ReviewBook(engine);
    QJSEngine::setObjectOwnership(sharedInstance, QJSEngine::CppOwnership);
    return sharedInstance;
}

void ReviewBook::setInstance(ReviewBook *instance)
{
    sharedInstance = instance;
}

ReviewBook *ReviewBook::instance()
{
    return sharedInstance;
}

QString ReviewBook::accountKey(const QString &apiBaseUrl, const QVariantMap &userInfo)
{
    QString user;
    for (const char *field : {"userId", "id", "email", "username"}) {
        const QVariant value = userInfo.value(QLatin1String(field));
        if (value.typeId() == QMetaType::QString || value.canConvert<qint64>()) {
            user = value.toString().trimmed();
            if (!user.isEmpty()) {
                user = QLatin1String(field) + QLatin1Char('=') + user;
                break;
            }
        }
    }
    const QUrl url(apiBaseUrl);
    if (user.isEmpty() || !url.isValid() || url.host().isEmpty())
        return QString();
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() +
           QLatin1Char('#') + user;
}

QString ReviewBook::captureKey(const QVariantMap &record)
{
    const std::optional<QString> time = MediaRecord::captureTime(record);
    if (!time)
        return QString();
    const std::optional<QDateTime> parsed = MediaDays::parseExact(*time);
    if (!parsed)
        return QString();
    return parsed->date().toString(Qt::ISODate) + QLatin1Char('T') +
           parsed->time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

void ReviewBook::setAccount(const QString &account)
{
    if (account == m_account)
        return;
    m_account = account;
    m_marks.clear();
    m_unseen.clear();
    m_unseenRead = false;
    touch();
}

void ReviewBook::ensureOpen()
{
    if (m_tried)
        return;
    m_tried = true;
    m_store.open(m_path);
    Q_EMIT availableChanged();
}

bool ReviewBook::isAvailable() const
{
    const_cast<ReviewBook *>(this)->ensureOpen();
    return m_store.isOpen();
}

bool ReviewBook::usable() const
{
    return !m_account.isEmpty() && isAvailable();
}

QString ReviewBook::problem() const
{
    if (isAvailable())
        return QString();
    return text(u"reviewUnavailable", m_store.problem());
}

QString ReviewBook::recoveryNotice() const
{
    if (!isAvailable() || m_store.setAsidePath().isEmpty())
        return QString();
    return text(u"reviewDatabaseReset", QDir::toNativeSeparators(m_store.setAsidePath()));
}

QString ReviewBook::takeRecoveryNotice()
{
    if (m_noticeTaken)
        return QString();
    const QString notice = recoveryNotice();
    m_noticeTaken = !notice.isEmpty();
    return notice;
}

void ReviewBook::setSeenDelayMs(int ms)
{
    ms = qBound(0, ms, 60'000);
    if (ms == m_seenDelayMs)
        return;
    m_seenDelayMs = ms;
    AppSettings settings;
    settings.setSeenDelayMs(ms);
    Q_EMIT seenDelayMsChanged();
}

const ReviewStore::CameraMarks *ReviewBook::marks(const QString &imei)
{
    if (!usable())
        return nullptr;
    auto found = m_marks.constFind(imei);
    if (found == m_marks.cend()) {
        const std::optional<ReviewStore::CameraMarks> read = m_store.marks(m_account, imei);
        if (!read)
            return nullptr;
        found = m_marks.insert(imei, *read);
    }
    return &found.value();
}

bool ReviewBook::isSeen(const QString &imei, const QVariantMap &record)
{
    const QString id = MediaRecord::id(record);
    if (id.isEmpty())
        return false;
    const ReviewStore::CameraMarks *camera = marks(imei);
    if (!camera)
        return false;
    if (camera->seen.contains(id))
        return true;
    if (camera->caughtUpTime.isEmpty())
        return false;
    const QString time = captureKey(record);
    return !time.isEmpty() && time <= camera->caughtUpTime;
}

bool ReviewBook::isFavourite(const QString &imei, const QVariantMap &record)
{
    const QString id = MediaRecord::id(record);
    const ReviewStore::CameraMarks *camera = id.isEmpty() ? nullptr : marks(imei);
    return camera && camera->favourites.contains(id);
}

QList<ReviewStore::Seen> ReviewBook::seenItems(const QVariantList &records)
{
    QList<ReviewStore::Seen> items;
    items.reserve(records.size());
    for (const QVariant &value : records) {
        const QVariantMap record = value.toMap();
        const QString id = MediaRecord::id(record);
        if (!id.isEmpty())
            items.append({id, captureKey(record)});
    }
    return items;
}

bool ReviewBook::setFavourite(const QString &imei, const QVariantMap &record, bool favourite)
{
    const QString id = MediaRecord::id(record);
    if (id.isEmpty() || !marks(imei))
        return false;
    if (m_marks.value(imei).favourites.contains(id) == favourite)
        return true;
    const bool ok = m_store.setFavourite(m_account, imei, id, favourite);
    if (ok) {
        if (favourite)
            m_marks[imei].favourites.insert(id);
        else
            m_marks[imei].favourites.remove(id);
        touch();
    }
    written(ok);
    return ok;
}

bool ReviewBook::markSeen(const QString &imei, const QVariantList &records)
{
    const ReviewStore::CameraMarks *camera = marks(imei);
    if (!camera)
        return false;
    QVariantList fresh;
    for (const QVariant &record : records) {
        if (!isSeen(imei, record.toMap()) && !MediaRecord::id(record.toMap()).isEmpty())
            fresh.append(record);
    }
    if (fresh.isEmpty())
        return true;
    const QList<ReviewStore::Seen> items = seenItems(fresh);
    const bool ok = m_store.markSeen(m_account, imei, items);
    if (ok) {
        for (const ReviewStore::Seen &item : items)
            m_marks[imei].seen.insert(item.id);
        m_unseenRead = false;
        touch();
    }
    written(ok);
    return ok;
}

bool ReviewBook::markAllSeen(const QString &imei, const QVariantList &records, qint64 total)
{
    if (!marks(imei))
        return false;
    // The newest capture time fetched: everything up to it has been listed.
    QString newest = m_marks.value(imei).caughtUpTime;
    for (const QVariant &record : records) {
        const QString time = captureKey(record.toMap());
        if (time > newest)
            newest = time;
    }
    const qint64 count = total >= 0 ? total : qint64(records.size());
    const QList<ReviewStore::Seen> items = seenItems(records);
    const bool ok = m_store.markAllSeen(m_account, imei, newest, count, items);
    if (ok) {
        ReviewStore::CameraMarks &camera = m_marks[imei];
        camera.caughtUpTime = newest;
        for (const ReviewStore::Seen &item : items)
            camera.seen.insert(item.id);
        m_unseenRead = false;
        touch();
    }
    written(ok);
    return ok;
}

void ReviewBook::setTotal(const QString &imei, qint64 total)
{
    if (!usable() || total < 0)
        return;
    const bool ok = m_store.setTotal(m_account, imei, total);
    if (ok) {
        m_unseenRead = false;
        touch();
    }
    written(ok);
}

void ReviewBook::forget(const QString &imei, const QStringList &ids)
{
    if (!marks(imei) || ids.isEmpty())
        return;
    const bool ok = m_store.forget(m_account, imei, ids);
    if (ok) {
        ReviewStore::CameraMarks &camera = m_marks[imei];
        for (const QString &id : ids) {
            camera.seen.remove(id);
            camera.favourites.remove(id);
        }
        m_unseenRead = false;
        touch();
    }
    written(ok);
}

void ReviewBook::reload(const QString &imei)
{
    m_marks.remove(imei);
    m_unseenRead = false;
    touch();
}

int ReviewBook::unseenCount(const QString &imei)
{
    if (!usable())
        return -1;
    if (!m_unseenRead) {
        m_unseen = m_store.unseenCounts(m_account);
        m_unseenRead = true;
    }
    return m_unseen.value(imei, -1);
}

void ReviewBook::touch()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

void ReviewBook::written(bool ok)
{
    if (ok)
        return;
    // A store that failed a write (a full disk) is not used again this run: the screens go
    // on without marks rather than losing them one by one.
    const QString why = text(u"reviewUnavailable", m_store.problem());
    m_store.close();
    m_marks.clear();
    Q_EMIT availableChanged();
    touch();
    Q_EMIT failed(why);
}
