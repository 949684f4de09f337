#include "OfflineCopy.h"

#include "ReviewBook.h"
#include "ReviewStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

QByteArray encode(const QVariantList &rows)
{
    return QJsonDocument(QJsonArray::fromVariantList(rows)).toJson(QJsonDocument::Compact);
}

std::optional<QVariantList> decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array().toVariantList();
}

} // namespace

OfflineCopy::OfflineCopy(ReviewBook *book) : m_book(book)
{}

OfflineCopy OfflineCopy::current()
{
    return OfflineCopy(ReviewBook::instance());
}

bool OfflineCopy::isUsable() const
{
    return m_book && !m_book->account().isEmpty() && m_book->isAvailable();
}

bool OfflineCopy::saveList(const QVariantList &rows, const QDateTime &fetchedAt)
{
    if (!isUsable())
        return false;
    const QByteArray json = encode(rows);
    ReviewStore &store = m_book->store();
    const QString account = m_book->account();
    const bool saved = store.transaction(
        [&] {
            QSqlQuery query(QSqlDatabase::database(store.connectionName(), false));
            query.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO offline_list (account, fetched_at, rows, bytes) "
                "VALUES (?, ?, ?, ?)"));
            query.addBindValue(account);
            query.addBindValue(fetchedAt.toMSecsSinceEpoch());
            query.addBindValue(QString::fromUtf8(json));
            query.addBindValue(qint64(json.size()));
            return query.exec();
        },
        QStringLiteral("The camera list cannot be kept for offline reading"));
    return saved && trim();
}

bool OfflineCopy::savePage(const QString &imei, int page, const QVariantList &rows,
                           const QDateTime &fetchedAt)
{
    if (!isUsable() || imei.isEmpty() || page < 1)
        return false;
    const QByteArray json = encode(rows);
    ReviewStore &store = m_book->store();
    const QString account = m_book->account();
    const bool saved = store.transaction(
        [&] {
            const QSqlDatabase db = QSqlDatabase::database(store.connectionName(), false);
            if (page == 1) {
                QSqlQuery older(db);
                older.prepare(
                    QStringLiteral("DELETE FROM offline_page WHERE account = ? AND imei = ?"));
                older.addBindValue(account);
                older.addBindValue(imei);
                if (!older.exec())
                    return false;
            }
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO offline_page (account, imei, page, fetched_at, rows, "
                "bytes) VALUES (?, ?, ?, ?, ?, ?)"));
            query.addBindValue(account);
            query.addBindValue(imei);
            query.addBindValue(page);
            query.addBindValue(fetchedAt.toMSecsSinceEpoch());
            query.addBindValue(QString::fromUtf8(json));
            query.addBindValue(qint64(json.size()));
            return query.exec();
        },
        QStringLiteral("A gallery page cannot be kept for offline reading"));
    return saved && trim();
}

std::optional<OfflineCopy::Snapshot> OfflineCopy::list() const
{
    if (!isUsable())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_book->store().connectionName(), false));
    query.prepare(QStringLiteral("SELECT fetched_at, rows FROM offline_list WHERE account = ?"));
    query.addBindValue(m_book->account());
    if (!query.exec() || !query.next())
        return std::nullopt;
    const std::optional<QVariantList> rows = decode(query.value(1).toString().toUtf8());
    if (!rows)
        return std::nullopt;
    return Snapshot{*rows, QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong())};
}

std::optional<OfflineCopy::Snapshot> OfflineCopy::pages(const QString &imei) const
{
    if (!isUsable())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_book->store().connectionName(), false));
    query.prepare(QStringLiteral("SELECT page, fetched_at, rows FROM offline_page "
                                 "WHERE account = ? AND imei = ? ORDER BY page"));
    query.addBindValue(m_book->account());
    query.addBindValue(imei);
    if (!query.exec())
        return std::nullopt;
    Snapshot snapshot;
    int expected = 1;
    while (query.next()) {
        // A page missing (trimmed away) ends what can be shown in order.
        if (query.value(0).toInt() != expected)
            break;
        const std::optional<QVariantList> rows = decode(query.value(2).toString().toUtf8());
        if (!rows)
            break;
        const QDateTime fetched = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong());
        if (!snapshot.fetchedAt.isValid() || fetched < snapshot.fetchedAt)
            snapshot.fetchedAt = fetched;
        snapshot.rows.append(*rows);
        ++expected;
    }
    if (expected == 1)
        return std::nullopt;
    return snapshot;
}

bool OfflineCopy::clear()
{
    if (!m_book || !m_book->isAvailable())
        return false;
    ReviewStore &store = m_book->store();
    return store.transaction(
        [&] {
            QSqlQuery query(QSqlDatabase::database(store.connectionName(), false));
            return query.exec(QStringLiteral("DELETE FROM offline_list")) &&
                   query.exec(QStringLiteral("DELETE FROM offline_page"));
        },
        QStringLiteral("The offline copy cannot be emptied"));
}

qint64 OfflineCopy::bytes() const
{
    if (!m_book || !m_book->isAvailable())
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_book->store().connectionName(), false));
    if (!query.exec(QStringLiteral("SELECT (SELECT coalesce(sum(bytes), 0) FROM offline_list) + "
                                   "(SELECT coalesce(sum(bytes), 0) FROM offline_page)")) ||
        !query.next())
        return 0;
    return query.value(0).toLongLong();
}

bool OfflineCopy::trim()
{
    if (bytes() <= m_maxBytes)
        return true;
    ReviewStore &store = m_book->store();
    return store.transaction(
        [&] {
            const QSqlDatabase db = QSqlDatabase::database(store.connectionName(), false);
            // The oldest pages first, the later pages of a camera before its first; the
            // camera lists, which are small and what the home shows, only when no page is
            // left.
            QSqlQuery pages(db);
            if (!pages.exec(QStringLiteral("SELECT rowid, bytes FROM offline_page "
                                           "ORDER BY fetched_at, page DESC")))
                return false;
            qint64 total = bytes();
            QList<qint64> doomed;
            while (total > m_maxBytes && pages.next()) {
                doomed.append(pages.value(0).toLongLong());
                total -= pages.value(1).toLongLong();
            }
            pages.finish();
            for (qint64 rowid : doomed) {
                QSqlQuery remove(db);
                remove.prepare(QStringLiteral("DELETE FROM offline_page WHERE rowid = ?"));
                remove.addBindValue(rowid);
                if (!remove.exec())
                    return false;
            }
            if (total > m_maxBytes) {
                QSqlQuery lists(db);
                if (!lists.exec(QStringLiteral("SELECT account, bytes FROM offline_list "
                                               "ORDER BY fetched_at")))
                    return false;
                QStringList accounts;
                while (total > m_maxBytes && lists.next()) {
                    accounts.append(lists.value(0).toString());
                    total -= lists.value(1).toLongLong();
                }
                lists.finish();
                for (const QString &account : accounts) {
                    QSqlQuery remove(db);
                    remove.prepare(QStringLiteral("DELETE FROM offline_list WHERE account = ?"));
                    remove.addBindValue(account);
                    if (!remove.exec())
                        return false;
                }
            }
            return true;
        },
        QStringLiteral("The offline copy cannot be kept within its bound"));
}
