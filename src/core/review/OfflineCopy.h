#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class ReviewBook;

// What was last fetched from the cloud, kept for reading while the cloud cannot be reached:
// the signed-in account's camera list and the gallery pages of its cameras, as the cloud sent
// their rows, in the review database (ReviewStore's file, tables of their own). The copy of
// one account is never read for another (the account is ReviewBook's: the cloud's host and
// the user's id). Everything fetched stays within MaxBytes, the oldest pages going first.
// Nothing happens while nobody is signed in or the database is unavailable.
class OfflineCopy {
public:
    static constexpr qint64 MaxBytes = 50LL * 1024 * 1024;

    struct Snapshot {
        QVariantList rows;
        QDateTime fetchedAt;
    };

    explicit OfflineCopy(ReviewBook *book);
    // The copy of the signed-in account of the program's review book.
    static OfflineCopy current();

    bool isUsable() const;

    // Each one transaction; false when nothing was written.
    bool saveList(const QVariantList &rows, const QDateTime &fetchedAt);
    // Page 1 starts the camera's pages afresh: the later pages of an earlier fetch go.
    bool savePage(const QString &imei, int page, const QVariantList &rows,
                  const QDateTime &fetchedAt);

    std::optional<Snapshot> list() const;
    // The camera's pages from page 1 on, in order, as one list; its time is the oldest page's.
    // Nothing when page 1 is not kept.
    std::optional<Snapshot> pages(const QString &imei) const;

    // Every account's copy goes (sign-out).
    bool clear();
    // What the copy holds, in bytes of its rows.
    qint64 bytes() const;
    // For tests: the bound to keep to.
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

private:
    bool trim();

    ReviewBook *m_book;
    qint64 m_maxBytes = MaxBytes;
};
