// The copy kept for reading offline, over a real SQLite file: the list and the pages come
// back as they were fetched and when, per account only; a new first page starts a camera's
// pages afresh; the bound drops the oldest pages first; sign-out empties it; a file of the
// version before gains its tables and keeps its marks.
#include "review/OfflineCopy.h"
#include "review/ReviewBook.h"
#include "review/ReviewStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101");
const QString Bamboo = QStringLiteral("861234056000102");
const QString Demo = QStringLiteral("https://127.0.0.1#userId=1");
const QString Ranger = QStringLiteral("https://127.0.0.1#userId=2");
const QString OtherCloud = QStringLiteral("https://cloud.example.com#userId=1");
const QDateTime Fetched(QDate(2027, 1, 4), QTime(18, 42));

QVariantList rows(int first, int count, int padding = 0)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{QStringLiteral("id"), first + i},
                                {QStringLiteral("cameraName"), QStringLiteral("Ridge Trail North")},
                                {QStringLiteral("pad"), QString(padding, QLatin1Char('x'))}});
    return list;
}

QList<int> ids(const QVariantList &list)
{
    QList<int> out;
    for (const QVariant &row : list)
        out.append(row.toMap().value(QStringLiteral("id")).toInt());
    return out;
}

} // namespace

class TestOfflineCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listAndPagesComeBackAsFetched();
    void neverAnotherAccountsCopy_data();
    void neverAnotherAccountsCopy();
    void firstPageStartsAfresh();
    void boundDropsTheOldestPagesFirst();
    void signOutEmptiesIt();
    void nothingWithoutAnAccount();
    void earlierFileGainsItsTables();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("review.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOfflineCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestOfflineCopy::listAndPagesComeBackAsFetched()
{
    {
        ReviewBook book(nullptr, path());
        book.setAccount(Demo);
        OfflineCopy copy(&book);
        QVERIFY(copy.saveList(rows(1, 13), Fetched));
        QVERIFY(copy.savePage(Ridge, 1, rows(100, 60), Fetched));
        QVERIFY(copy.savePage(Ridge, 2, rows(160, 60), Fetched.addSecs(30)));
        QVERIFY(copy.savePage(Bamboo, 1, rows(500, 9), Fetched));
    }
    // Another run of the program finds it.
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    const OfflineCopy copy(&book);
    const std::optional<OfflineCopy::Snapshot> list = copy.list();
    QVERIFY(list);
    QCOMPARE(list->rows, rows(1, 13));
    QCOMPARE(list->fetchedAt, Fetched);
    const std::optional<OfflineCopy::Snapshot> pages = copy.pages(Ridge);
    QVERIFY(pages);
    QCOMPARE(pages->rows.size(), 120);
    QCOMPARE(ids(pages->rows).first(), 100);
    QCOMPARE(ids(pages->rows).last(), 219);
    // The age of the oldest page it shows.
    QCOMPARE(pages->fetchedAt, Fetched);
    QCOMPARE(copy.pages(Bamboo)->rows.size(), 9);
    QVERIFY(!copy.pages(QStringLiteral("861234056000103")));
}

void TestOfflineCopy::neverAnotherAccountsCopy_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("another user") << Ranger;
    QTest::newRow("another cloud") << OtherCloud;
}

void TestOfflineCopy::neverAnotherAccountsCopy()
{
    QFETCH(QString, other);
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    QVERIFY(OfflineCopy(&book).saveList(rows(1, 13), Fetched));
    QVERIFY(OfflineCopy(&book).savePage(Ridge, 1, rows(100, 5), Fetched));
    book.setAccount(other);
    QVERIFY(!OfflineCopy(&book).list());
    QVERIFY(!OfflineCopy(&book).pages(Ridge));
    // Its own copy is its own, and the first one's stays.
    QVERIFY(OfflineCopy(&book).saveList(rows(900, 2), Fetched));
    book.setAccount(Demo);
    QCOMPARE(OfflineCopy(&book).list()->rows, rows(1, 13));
}

void TestOfflineCopy::firstPageStartsAfresh()
{
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    OfflineCopy copy(&book);
    QVERIFY(copy.savePage(Ridge, 1, rows(100, 60), Fetched));
    QVERIFY(copy.savePage(Ridge, 2, rows(160, 60), Fetched));
    QVERIFY(copy.savePage(Ridge, 3, rows(220, 10), Fetched));
    // A refresh: the later pages of the fetch before would repeat or leave gaps.
    QVERIFY(copy.savePage(Ridge, 1, rows(103, 60), Fetched.addSecs(600)));
    QCOMPARE(ids(copy.pages(Ridge)->rows), ids(rows(103, 60)));
    QCOMPARE(copy.pages(Ridge)->fetchedAt, Fetched.addSecs(600));
}

void TestOfflineCopy::boundDropsTheOldestPagesFirst()
{
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    OfflineCopy copy(&book);
    // Pages of about 10 kB each, in a bound of 35 kB.
    copy.setMaxBytes(35 * 1000);
    QVERIFY(copy.saveList(rows(1, 2), Fetched));
    QVERIFY(copy.savePage(Ridge, 1, rows(100, 10, 1000), Fetched));
    QVERIFY(copy.savePage(Ridge, 2, rows(110, 10, 1000), Fetched.addSecs(1)));
    QVERIFY(copy.savePage(Bamboo, 1, rows(500, 10, 1000), Fetched.addSecs(2)));
    QVERIFY(copy.bytes() <= 35 * 1000);
    QVERIFY(copy.savePage(Bamboo, 2, rows(510, 10, 1000), Fetched.addSecs(3)));
    QVERIFY(copy.bytes() <= 35 * 1000);
    // The oldest page went; the newest camera's pages and the list stay.
    QVERIFY(!copy.pages(Ridge));
    QCOMPARE(copy.pages(Bamboo)->rows.size(), 20);
    QVERIFY(copy.list());
}

void TestOfflineCopy::signOutEmptiesIt()
{
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    QVERIFY(OfflineCopy(&book).saveList(rows(1, 13), Fetched));
    QVERIFY(OfflineCopy(&book).savePage(Ridge, 1, rows(100, 5), Fetched));
    book.setAccount(Ranger);
    QVERIFY(OfflineCopy(&book).saveList(rows(900, 2), Fetched));
    // The program clears it once nobody is signed in.
    book.setAccount(QString());
    QVERIFY(OfflineCopy(&book).clear());
    QCOMPARE(OfflineCopy(&book).bytes(), 0);
    book.setAccount(Demo);
    QVERIFY(!OfflineCopy(&book).list());
    QVERIFY(!OfflineCopy(&book).pages(Ridge));
}

void TestOfflineCopy::nothingWithoutAnAccount()
{
    ReviewBook book(nullptr, path());
    OfflineCopy copy(&book);
    QVERIFY(!copy.isUsable());
    QVERIFY(!copy.saveList(rows(1, 1), Fetched));
    QVERIFY(!copy.list());
    QVERIFY(!OfflineCopy(nullptr).saveList(rows(1, 1), Fetched));
}

void TestOfflineCopy::earlierFileGainsItsTables()
{
    // A file as the program before this one left it: version 2, with a mark in it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
        db.setDatabaseName(path());
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *statement :
             {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
              "INSERT INTO schema_version (version) VALUES (2)",
              "CREATE TABLE seen (account TEXT NOT NULL, imei TEXT NOT NULL, media_id TEXT NOT "
              "NULL, capture_time TEXT, seen_at INTEGER NOT NULL, PRIMARY KEY (account, media_id))",
              "CREATE TABLE favourite (account TEXT NOT NULL, imei TEXT NOT NULL, media_id TEXT "
              "NOT NULL, starred_at INTEGER NOT NULL, PRIMARY KEY (account, media_id))",
              "CREATE TABLE camera (account TEXT NOT NULL, imei TEXT NOT NULL, total INTEGER, "
              "caught_up_time TEXT, caught_up_total INTEGER, caught_up_at INTEGER, PRIMARY KEY "
              "(account, imei))",
              "INSERT INTO favourite VALUES ('https://127.0.0.1#userId=1', '861234056000101', "
              "'7', 1)"})
            QVERIFY2(query.exec(QLatin1String(statement)), statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v2"));
    ReviewBook book(nullptr, path());
    book.setAccount(Demo);
    QVERIFY(OfflineCopy(&book).saveList(rows(1, 3), Fetched));
    QCOMPARE(book.store().schemaVersion(), ReviewStore::SchemaVersion);
    QVERIFY(book.isFavourite(Ridge, QVariantMap{{QStringLiteral("id"), 7}}));
}

QTEST_GUILESS_MAIN(TestOfflineCopy)
#include "tst_offlinecopy.moc"
