#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the user has looked at and starred, per account (the cloud's origin and the user's
// id) and media `id`, in an SQLite file of the user's data folder, through Qt SQL.
//
// - The schema carries its version; a file of an earlier version is migrated step by step
//   from the first one on, each step in a transaction of its own. A file of a later
//   version (a newer program) is left as it is and the store is unavailable.
// - Every change is one transaction, and none reads before it writes, so two programs that
//   have the file open (WAL journal, a busy timeout) lose none of each other's changes.
// - A file that is not a database, or a damaged one, is set aside under a new name beside
//   it (nothing is deleted) and a fresh one started; setAsidePath() says where it went.
// - When the file cannot be opened or written (a folder that cannot be made or written, a
//   full disk) the store is unavailable and problem() says why; its callers go on without.
//
// Every value reaches SQL as a bound parameter.
class ReviewStore {
public:
    static constexpr int SchemaVersion = 3;
    // How long a write waits for another program's transaction to end.
    static constexpr int BusyTimeoutMs = 5000;

    // One item the user saw: its `id` and its capture time as MediaReviewKeys writes it
    // (empty when it has none).
    struct Seen {
        QString id;
        QString captureTime;
    };

    // What one camera's items carry.
    struct CameraMarks {
        QSet<QString> seen;
        QSet<QString> favourites;
        // "Mark all as seen" of the camera: every item captured up to this time counts as
        // seen; empty when it was never used.
        QString caughtUpTime;
    };

    ReviewStore();
    ~ReviewStore();
    ReviewStore(const ReviewStore &) = delete;
    ReviewStore &operator=(const ReviewStore &) = delete;

    // Opens (or makes) the file at `path`; false, with problem() set, when it cannot be used.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_open; }
    QString problem() const { return m_problem; }
    QString setAsidePath() const { return m_setAside; }
    QString path() const { return m_path; }
    // The file's schema version; 0 when it is not open.
    int schemaVersion() const;

    // Nothing when the store is unavailable or the read failed.
    std::optional<CameraMarks> marks(const QString &account, const QString &imei);
    // Unseen items per camera IMEI, for the cameras whose item count the cloud told: that
    // count less what was seen of it.
    QHash<QString, int> unseenCounts(const QString &account);

    // Each one transaction; false (with problem() set) when it could not be written.
    bool markSeen(const QString &account, const QString &imei, const QList<Seen> &items);
    bool setFavourite(const QString &account, const QString &imei, const QString &id,
                      bool favourite);
    // Every item of the camera captured up to `caughtUpTime` counts as seen, and so do
    // `items` (those without a capture time among them); `total` is the camera's item count
    // then.
    bool markAllSeen(const QString &account, const QString &imei, const QString &caughtUpTime,
                     qint64 total, const QList<Seen> &items);
    // The camera's item count as the cloud last told it.
    bool setTotal(const QString &account, const QString &imei, qint64 total);
    // The items are gone from the cloud: their marks go too.
    bool forget(const QString &account, const QString &imei, const QStringList &ids);

    // The Qt SQL connection of the open file, for the other tables kept in it (OfflineCopy).
    QString connectionName() const { return m_connection; }
    // `work` in one transaction taken for writing; false (with problem() set to `what` and
    // the reason) when it or the commit failed, and then nothing of it is kept.
    bool transaction(const std::function<bool()> &work, const QString &what);

    // For tests: the file may grow to `pages` pages, after which writes fail as on a full
    // disk.
    bool limitPages(int pages);

private:
    // Inside a transaction: the items with an id marked seen at `now` (those already
    // seen keep their time); false, with the reason kept, when a row could not be written.
    bool insertSeen(const QString &account, const QString &imei, const QList<Seen> &items,
                    qint64 now);
    bool openFile();
    bool migrate();
    bool setUp();
    bool isDamaged() const;
    bool setAside();
    bool fail(const QString &what);

    QString m_connection;
    QString m_path;
    QString m_problem;
    QString m_setAside;
    mutable QString m_lastNativeError;
    bool m_open = false;
};
