#include "ReviewStore.h"

#include "base/DebugLog.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

ZZ_LOGGING_CATEGORY(lcReview, "zeroziz.review")

namespace {

QAtomicInt connections;

// Each step takes the schema from the version before it to its own; a file is brought up to
// date one step after another, so a file of any earlier version reaches the newest.
const QList<QStringList> &migrations()
{
    static const QList<QStringList> steps{
        // 1: what was seen and what was starred.
        {
            QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"),
            QStringLiteral("CREATE TABLE seen (account TEXT NOT NULL, imei TEXT NOT NULL, "
                           "media_id TEXT NOT NULL, capture_time TEXT, seen_at INTEGER NOT NULL, "
                           "PRIMARY KEY (account, media_id))"),
            QStringLiteral("CREATE TABLE favourite (account TEXT NOT NULL, imei TEXT NOT NULL, "
                           "media_id TEXT NOT NULL, starred_at INTEGER NOT NULL, "
                           "PRIMARY KEY (account, media_id))"),
        },
        // 2: the cameras' item counts and their "Mark all as seen", for the unseen counts;
        // the marks looked up by camera.
        {
            QStringLiteral("CREATE TABLE camera (account TEXT NOT NULL, imei TEXT NOT NULL, "
                           "total INTEGER, caught_up_time TEXT, caught_up_total INTEGER, "
                           "caught_up_at INTEGER, PRIMARY KEY (account, imei))"),
            QStringLiteral("CREATE INDEX seen_by_camera ON seen (account, imei)"),
            QStringLiteral("CREATE INDEX favourite_by_camera ON favourite (account, imei)"),
        },
        // 3: the offline copy of what was last fetched (OfflineCopy): the camera list and
        // gallery pages as the cloud sent them, with their size for the bound.
        {
            QStringLiteral("CREATE TABLE offline_list (account TEXT NOT NULL PRIMARY KEY, "
                           "fetched_at INTEGER NOT NULL, rows TEXT NOT NULL, "
                           "bytes INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE offline_page (account TEXT NOT NULL, "
                           "imei TEXT NOT NULL, page INTEGER NOT NULL, "
                           "fetched_at INTEGER NOT NULL, rows TEXT NOT NULL, "
                           "bytes INTEGER NOT NULL, PRIMARY KEY (account, imei, page))"),
            QStringLiteral("CREATE INDEX offline_page_by_age ON offline_page (fetched_at)"),
        },
    };
    return steps;
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

ReviewStore::ReviewStore()
    : m_connection(QStringLiteral("zeroziz-review-%1").arg(connections.fetchAndAddRelaxed(1)))
{}

ReviewStore::~ReviewStore()
{
    close();
}

void ReviewStore::close()
{
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ReviewStore::open(const QString &path)
{
    close();
    m_path = path;
    m_problem.clear();
    m_setAside.clear();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(QStringLiteral("Qt's SQLite driver is not installed"));
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath()))
        return fail(QStringLiteral("The folder %1 cannot be made").arg(file.absolutePath()));
    if (!openFile())
        return false;
    if (isDamaged()) {
        qCWarning(lcReview) << "The review database is damaged; starting afresh";
        close();
        if (!setAside())
            return false;
        if (!openFile())
            return false;
    }
    if (!setUp() || !migrate()) {
        close();
        m_open = false;
        return false;
    }
    m_open = true;
    return true;
}

bool ReviewStore::openFile()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        const QString error = db.lastError().text();
        close();
        return fail(QStringLiteral("The file %1 cannot be opened: %2").arg(m_path, error));
    }
    return true;
}

bool ReviewStore::isDamaged() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next()) {
        QSqlQuery check(QSqlDatabase::database(m_connection, false));
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
            return true;
        return check.value(0).toString() != QLatin1String("ok");
    }
    const QSqlError error = query.lastError();
    const QString code = error.nativeErrorCode();
    // SQLITE_NOTADB and SQLITE_CORRUPT; anything else (a locked or unreadable file) is not
    // a reason to set the file aside.
    return code == QLatin1String("26") || code == QLatin1String("11") ||
           error.text().contains(QLatin1String("not a database")) ||
           error.text().contains(QLatin1String("malformed"));
}

bool ReviewStore::setAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = m_path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target))
        return fail(QStringLiteral("The damaged file %1 cannot be set aside").arg(m_path));
    // Its journal belongs to it, not to the fresh file.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString journal = m_path + QLatin1String(suffix);
        if (QFile::exists(journal) && !QFile::rename(journal, target + QLatin1String(suffix)))
            QFile::remove(journal);
    }
    m_setAside = target;
    return true;
}

bool ReviewStore::setUp()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // WAL lets another program read while this one writes and the other way round.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return fail(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(m_path, query.lastError().text()));
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        qCWarning(lcReview) << "The review database keeps the journal mode"
                            << query.value(0).toString();
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A read-only file opens, and says so at the first write: find out now.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(m_path, query.lastError().text()));
    query.exec(QStringLiteral("ROLLBACK"));
    return true;
}

int ReviewStore::schemaVersion() const
{
    if (!QSqlDatabase::contains(m_connection))
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next())
        return query.value(0).toInt();
    return 0;
}

bool ReviewStore::migrate()
{
    const int version = schemaVersion();
    if (version > SchemaVersion)
        return fail(QStringLiteral("The file %1 was made by a newer version of the program")
                        .arg(m_path));
    const QList<QStringList> &steps = migrations();
    for (int next = version + 1; next <= SchemaVersion; ++next) {
        const bool done = transaction(
            [this, &steps, next] {
                QSqlQuery query(QSqlDatabase::database(m_connection, false));
                for (const QString &statement : steps.at(next - 1)) {
                    if (!query.exec(statement)) {
                        m_lastNativeError = query.lastError().text();
                        return false;
                    }
                }
                query.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
                query.addBindValue(next);
                if (!query.exec()) {
                    m_lastNativeError = query.lastError().text();
                    return false;
                }
                return true;
            },
            QStringLiteral("The file %1 cannot be brought to version %2").arg(m_path).arg(next));
        if (!done)
            return false;
    }
    return true;
}

bool ReviewStore::fail(const QString &what)
{
    m_problem = what;
    qCWarning(lcReview).noquote() << what;
    return false;
}

bool ReviewStore::transaction(const std::function<bool()> &work, const QString &what)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return fail(what + QStringLiteral(": the database is not open"));
    // Taken for writing at once, so two programs wait for each other instead of failing
    // when both read first and then want to write.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(what + QStringLiteral(": ") + begin.lastError().text());
    m_lastNativeError.clear();
    if (!work()) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fail(what + QStringLiteral(": ") + m_lastNativeError);
    }
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const QString error = commit.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fail(what + QStringLiteral(": ") + error);
    }
    return true;
}

std::optional<ReviewStore::CameraMarks> ReviewStore::marks(const QString &account,
                                                           const QString &imei)
{
    if (!m_open)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    CameraMarks marks;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT media_id FROM seen WHERE account = ? AND imei = ?"));
    query.addBindValue(account);
    query.addBindValue(imei);
    if (!query.exec()) {
        fail(QStringLiteral("Reading what was seen failed: ") + query.lastError().text());
        return std::nullopt;
    }
    while (query.next())
        marks.seen.insert(query.value(0).toString());
    query.prepare(
        QStringLiteral("SELECT media_id FROM favourite WHERE account = ? AND imei = ?"));
    query.addBindValue(account);
    query.addBindValue(imei);
    if (!query.exec()) {
        fail(QStringLiteral("Reading the favourites failed: ") + query.lastError().text());
        return std::nullopt;
    }
    while (query.next())
        marks.favourites.insert(query.value(0).toString());
    query.prepare(
        QStringLiteral("SELECT caught_up_time FROM camera WHERE account = ? AND imei = ?"));
    query.addBindValue(account);
    query.addBindValue(imei);
    if (query.exec() && query.next())
        marks.caughtUpTime = query.value(0).toString();
    return marks;
}

QHash<QString, int> ReviewStore::unseenCounts(const QString &account)
{
    QHash<QString, int> counts;
    if (!m_open)
        return counts;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // What the cloud counts, less what "Mark all as seen" covered, less what was seen since
    // (or ever, without it).
    query.prepare(QStringLiteral(
        "SELECT c.imei, c.total, COALESCE(c.caught_up_total, 0), "
        "(SELECT COUNT(*) FROM seen s WHERE s.account = c.account AND s.imei = c.imei AND "
        " (c.caught_up_time IS NULL OR s.capture_time > c.caught_up_time OR "
        "  (s.capture_time IS NULL AND s.seen_at > c.caught_up_at))) "
        "FROM camera c WHERE c.account = ? AND c.total IS NOT NULL"));
    query.addBindValue(account);
    if (!query.exec()) {
        fail(QStringLiteral("Reading the unseen counts failed: ") + query.lastError().text());
        return counts;
    }
    while (query.next()) {
        const qint64 unseen =
            query.value(1).toLongLong() - query.value(2).toLongLong() - query.value(3).toLongLong();
        counts.insert(query.value(0).toString(),
                      int(std::clamp<qint64>(unseen, 0, 1000000000)));
    }
    return counts;
}

bool ReviewStore::markSeen(const QString &account, const QString &imei, const QList<Seen> &items)
{
    if (!m_open)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return transaction(
        [&] { return insertSeen(account, imei, items, now); },
        QStringLiteral("Marking as seen failed"));
}

bool ReviewStore::insertSeen(const QString &account, const QString &imei,
                             const QList<Seen> &items, qint64 now)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral(
        "INSERT INTO seen (account, imei, media_id, capture_time, seen_at) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (account, media_id) DO NOTHING"));
    for (const Seen &item : items) {
        if (item.id.isEmpty())
            continue;
        query.addBindValue(account);
        query.addBindValue(imei);
        query.addBindValue(item.id);
        query.addBindValue(textOrNull(item.captureTime));
        query.addBindValue(now);
        if (!query.exec()) {
            m_lastNativeError = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool ReviewStore::setFavourite(const QString &account, const QString &imei, const QString &id,
                               bool favourite)
{
    if (!m_open || id.isEmpty())
        return false;
    return transaction(
        [&] {
            QSqlQuery query(QSqlDatabase::database(m_connection, false));
            if (favourite) {
                query.prepare(QStringLiteral(
                    "INSERT INTO favourite (account, imei, media_id, starred_at) "
                    "VALUES (?, ?, ?, ?) ON CONFLICT (account, media_id) DO NOTHING"));
                query.addBindValue(account);
                query.addBindValue(imei);
                query.addBindValue(id);
                query.addBindValue(QDateTime::currentMSecsSinceEpoch());
            } else {
                query.prepare(
                    QStringLiteral("DELETE FROM favourite WHERE account = ? AND media_id = ?"));
                query.addBindValue(account);
                query.addBindValue(id);
            }
            if (!query.exec()) {
                m_lastNativeError = query.lastError().text();
                return false;
            }
            return true;
        },
        QStringLiteral("Saving the favourite failed"));
}

bool ReviewStore::markAllSeen(const QString &account, const QString &imei,
                              const QString &caughtUpTime, qint64 total, const QList<Seen> &items)
{
    if (!m_open)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return transaction(
        [&] {
            QSqlQuery query(QSqlDatabase::database(m_connection, false));
            query.prepare(QStringLiteral(
                "INSERT INTO camera (account, imei, total, caught_up_time, caught_up_total, "
                "caught_up_at) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (account, imei) DO UPDATE "
                "SET total = excluded.total, caught_up_time = excluded.caught_up_time, "
                "caught_up_total = excluded.caught_up_total, caught_up_at = excluded.caught_up_at"));
            query.addBindValue(account);
            query.addBindValue(imei);
            query.addBindValue(total);
            query.addBindValue(textOrNull(caughtUpTime));
            query.addBindValue(total);
            query.addBindValue(now);
            if (!query.exec()) {
                m_lastNativeError = query.lastError().text();
                return false;
            }
            return insertSeen(account, imei, items, now);
        },
        QStringLiteral("Marking all as seen failed"));
}

bool ReviewStore::setTotal(const QString &account, const QString &imei, qint64 total)
{
    if (!m_open)
        return false;
    return transaction(
        [&] {
            QSqlQuery query(QSqlDatabase::database(m_connection, false));
            query.prepare(QStringLiteral(
                "INSERT INTO camera (account, imei, total) VALUES (?, ?, ?) "
                "ON CONFLICT (account, imei) DO UPDATE SET total = excluded.total"));
            query.addBindValue(account);
            query.addBindValue(imei);
            query.addBindValue(total);
            if (!query.exec()) {
                m_lastNativeError = query.lastError().text();
                return false;
            }
            return true;
        },
        QStringLiteral("Saving the item count failed"));
}

bool ReviewStore::forget(const QString &account, const QString &imei, const QStringList &ids)
{
    if (!m_open)
        return false;
    return transaction(
        [&] {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            for (const char *table : {"seen", "favourite"}) {
                QSqlQuery query(db);
                // The table's name is one of the two above, never an outside text.
                query.prepare(QStringLiteral("DELETE FROM %1 WHERE account = ? AND imei = ? AND "
                                             "media_id = ?")
                                  .arg(QLatin1String(table)));
                for (const QString &id : ids) {
                    query.addBindValue(account);
                    query.addBindValue(imei);
                    query.addBindValue(id);
                    if (!query.exec()) {
                        m_lastNativeError = query.lastError().text();
                        return false;
                    }
                }
            }
            return true;
        },
        QStringLiteral("Forgetting deleted items failed"));
}

bool ReviewStore::limitPages(int pages)
{
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(qMax(1, pages)));
}
