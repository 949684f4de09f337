// The review store on real SQLite files: the newest schema in WAL mode, a file of the first
// version migrated with its marks, marks kept apart per account, the unseen counts with and
// without "Mark all as seen", a damaged file set aside for a fresh one, a newer program's
// file left alone, a folder that cannot be made and a full database reported as unavailable,
// and two connections and two programs starring at the same time losing nothing.
#include "review/ReviewStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Account = QStringLiteral("https://cloud.example#userId=1");
const QString Other = QStringLiteral("https://cloud.example#userId=2");
const QString Camera = QStringLiteral("861234056000103");

// The writer a second program runs: stars `count` items named `prefix` + n, one by one.
// Its orders are "file|prefix|count".
constexpr const char *WriterVariable = "ZZ_REVIEW_WRITER";

int runWriter(const QString &orders)
{
    const QStringList fields = orders.split(QLatin1Char('|'));
    ReviewStore store;
    if (fields.size() != 3 || !store.open(fields.at(0)))
        return 2;
    const int count = fields.at(2).toInt();
    for (int n = 0; n < count; ++n) {
        if (!store.setFavourite(Account, Camera, fields.at(1) + QString::number(n), true))
            return 3;
    }
    return 0;
}

// A raw look at the file, beside the store.
QVariant scalar(const QString &path, const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

QList<ReviewStore::Seen> seen(const QStringList &ids, const QString &time = QString())
{
    QList<ReviewStore::Seen> items;
    for (const QString &id : ids)
        items.append({id, time});
    return items;
}

} // namespace

class TestReviewStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void freshFileIsNewestSchemaInWal();
    void migratesAFileOfTheFirstVersion();
    void marksStayWithTheirAccount();
    void unseenCounts_data();
    void unseenCounts();
    void damagedFileIsSetAsideForAFreshOne_data();
    void damagedFileIsSetAsideForAFreshOne();
    void newerProgramsFileIsLeftAlone();
    void unavailable_data();
    void unavailable();
    void twoConnectionsStarAtOnce();
    void twoProgramsStarAtOnce();

private:
    QString file() const { return m_dir->filePath(QStringLiteral("data/review.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReviewStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReviewStore::freshFileIsNewestSchemaInWal()
{
    ReviewStore store;
    QVERIFY2(store.open(file()), qPrintable(store.problem()));
    QCOMPARE(store.schemaVersion(), ReviewStore::SchemaVersion);
    QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("7"), true));
    QCOMPARE(scalar(file(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(scalar(file(), QStringLiteral("SELECT media_id FROM favourite")).toString(),
             QStringLiteral("7"));
    // A text that would end the statement is a value like any other.
    const QString hostile = QStringLiteral("1'); DROP TABLE seen; --");
    QVERIFY(store.markSeen(Account, Camera, seen({hostile})));
    QVERIFY(store.marks(Account, Camera)->seen.contains(hostile));
}

void TestReviewStore::migratesAFileOfTheFirstVersion()
{
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    // The file as the first version made it, with marks in it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(file());
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *sql :
             {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
              "INSERT INTO schema_version (version) VALUES (1)",
              "CREATE TABLE seen (account TEXT NOT NULL, imei TEXT NOT NULL, media_id TEXT NOT "
              "NULL, capture_time TEXT, seen_at INTEGER NOT NULL, PRIMARY KEY (account, media_id))",
              "CREATE TABLE favourite (account TEXT NOT NULL, imei TEXT NOT NULL, media_id TEXT "
              "NOT NULL, starred_at INTEGER NOT NULL, PRIMARY KEY (account, media_id))",
              "INSERT INTO seen VALUES ('https://cloud.example#userId=1', '861234056000103', '11', "
              "'2026-12-23T21:40:00.000', 1)",
              "INSERT INTO favourite VALUES ('https://cloud.example#userId=1', '861234056000103', "
              "'12', 1)"})
            QVERIFY2(query.exec(QLatin1String(sql)), sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    ReviewStore store;
    QVERIFY2(store.open(file()), qPrintable(store.problem()));
    QCOMPARE(store.schemaVersion(), ReviewStore::SchemaVersion);
    const std::optional<ReviewStore::CameraMarks> marks = store.marks(Account, Camera);
    QVERIFY(marks);
    QCOMPARE(marks->seen, QSet<QString>{QStringLiteral("11")});
    QCOMPARE(marks->favourites, QSet<QString>{QStringLiteral("12")});
    // The second version's table is there and counts.
    QVERIFY(store.setTotal(Account, Camera, 5));
    QCOMPARE(store.unseenCounts(Account).value(Camera), 4);
}

void TestReviewStore::marksStayWithTheirAccount()
{
    ReviewStore store;
    QVERIFY(store.open(file()));
    QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("1"), true));
    QVERIFY(store.markSeen(Other, Camera, seen({QStringLiteral("1"), QStringLiteral("2")})));
    QCOMPARE(store.marks(Account, Camera)->favourites.size(), 1);
    QVERIFY(store.marks(Account, Camera)->seen.isEmpty());
    QVERIFY(store.marks(Other, Camera)->favourites.isEmpty());
    QCOMPARE(store.marks(Other, Camera)->seen.size(), 2);
    QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("1"), false));
    QVERIFY(store.marks(Account, Camera)->favourites.isEmpty());
}

void TestReviewStore::unseenCounts_data()
{
    QTest::addColumn<int>("total");
    // Seen before "Mark all as seen": "id@time".
    QTest::addColumn<QStringList>("before");
    // The caught-up time and the total then; "" for none.
    QTest::addColumn<QString>("caughtUp");
    QTest::addColumn<int>("totalThen");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("unseen");

    QTest::newRow("nothing seen") << 210 << QStringList{} << "" << 0 << QStringList{} << 210;
    QTest::newRow("three seen, one twice")
        << 210 << QStringList{"1@2026-12-23T10:00:00.000", "2@", "1@2026-12-23T10:00:00.000"}
        << "" << 0 << QStringList{"3@2026-12-22T10:00:00.000"} << 207;
    QTest::newRow("all seen, then two new ones arrived and one of them was seen")
        << 212 << QStringList{"1@2026-12-23T10:00:00.000"} << "2026-12-23T21:40:12.000" << 210
        << QStringList{"300@2026-12-23T22:00:00.000"} << 1;
    QTest::newRow("an old item seen after all were: no change")
        << 210 << QStringList{} << "2026-12-23T21:40:12.000" << 210
        << QStringList{"5@2026-12-20T10:00:00.000"} << 0;
    QTest::newRow("more seen than the cloud counts now: none, never below")
        << 2 << QStringList{"1@", "2@", "3@"} << "" << 0 << QStringList{} << 0;
}

void TestReviewStore::unseenCounts()
{
    QFETCH(int, total);
    QFETCH(QStringList, before);
    QFETCH(QString, caughtUp);
    QFETCH(int, totalThen);
    QFETCH(QStringList, after);
    QFETCH(int, unseen);
    const auto items = [](const QStringList &list) {
        QList<ReviewStore::Seen> out;
        for (const QString &entry : list)
            out.append({entry.section(QLatin1Char('@'), 0, 0), entry.section(QLatin1Char('@'), 1)});
        return out;
    };
    ReviewStore store;
    QVERIFY(store.open(file()));
    QVERIFY(store.markSeen(Account, Camera, items(before)));
    if (!caughtUp.isEmpty())
        QVERIFY(store.markAllSeen(Account, Camera, caughtUp, totalThen, {}));
    QVERIFY(store.markSeen(Account, Camera, items(after)));
    QVERIFY(store.setTotal(Account, Camera, total));
    QCOMPARE(store.unseenCounts(Account).value(Camera, -1), unseen);
    // Another account has no count for the camera.
    QCOMPARE(store.unseenCounts(Other).value(Camera, -1), -1);
}

void TestReviewStore::damagedFileIsSetAsideForAFreshOne_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray("these are not the pages of a database\n").repeated(200);
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("a database header over rubbish") << header + QByteArray(8192, '\x5a');
}

void TestReviewStore::damagedFileIsSetAsideForAFreshOne()
{
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    {
        QFile broken(file());
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(content);
    }
    ReviewStore store;
    QVERIFY2(store.open(file()), qPrintable(store.problem()));
    QVERIFY(!store.setAsidePath().isEmpty());
    QFile kept(store.setAsidePath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    QCOMPARE(store.schemaVersion(), ReviewStore::SchemaVersion);
    QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("1"), true));
}

void TestReviewStore::newerProgramsFileIsLeftAlone()
{
    {
        ReviewStore store;
        QVERIFY(store.open(file()));
        QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("1"), true));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE schema_version SET version = 99")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    ReviewStore store;
    QVERIFY(!store.open(file()));
    QVERIFY(store.problem().contains(QStringLiteral("newer")));
    QVERIFY(!store.marks(Account, Camera));
    QCOMPARE(scalar(file(), QStringLiteral("SELECT count(*) FROM favourite")).toInt(), 1);
}

void TestReviewStore::unavailable_data()
{
    QTest::addColumn<bool>("folderIsAFile");
    QTest::newRow("the folder cannot be made") << true;
    QTest::newRow("the disk is full") << false;
}

void TestReviewStore::unavailable()
{
    QFETCH(bool, folderIsAFile);
    ReviewStore store;
    if (folderIsAFile) {
        QFile blocker(m_dir->filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!store.open(file()));
        QVERIFY(!store.problem().isEmpty());
        QVERIFY(!store.isOpen());
        QVERIFY(!store.setFavourite(Account, Camera, QStringLiteral("1"), true));
        return;
    }
    QVERIFY(store.open(file()));
    QVERIFY(store.limitPages(1));
    QList<ReviewStore::Seen> many;
    for (int n = 0; n < 2000; ++n)
        many.append({QString::number(n).repeated(8), QStringLiteral("2026-12-23T10:00:00.000")});
    QVERIFY(!store.markSeen(Account, Camera, many));
    QVERIFY2(store.problem().contains(QStringLiteral("full")), qPrintable(store.problem()));
    // Nothing of the failed change was kept.
    QVERIFY(store.marks(Account, Camera)->seen.isEmpty());
}

void TestReviewStore::twoConnectionsStarAtOnce()
{
    ReviewStore first;
    ReviewStore second;
    QVERIFY(first.open(file()));
    QVERIFY(second.open(file()));
    for (int n = 0; n < 50; ++n) {
        QVERIFY(first.setFavourite(Account, Camera, QStringLiteral("a%1").arg(n), true));
        QVERIFY(second.setFavourite(Account, Camera, QStringLiteral("b%1").arg(n), true));
    }
    // Each sees what the other wrote.
    QCOMPARE(first.marks(Account, Camera)->favourites.size(), 100);
    QCOMPARE(second.marks(Account, Camera)->favourites.size(), 100);
}

void TestReviewStore::twoProgramsStarAtOnce()
{
    {
        ReviewStore made;
        QVERIFY(made.open(file()));
    }
    constexpr int Count = 150;
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(WriterVariable),
                       file() + QStringLiteral("|b|") + QString::number(Count));
    other.setProcessEnvironment(environment);
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(other.waitForStarted());
    ReviewStore store;
    QVERIFY(store.open(file()));
    for (int n = 0; n < Count; ++n)
        QVERIFY(store.setFavourite(Account, Camera, QStringLiteral("a%1").arg(n), true));
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    const QSet<QString> favourites = store.marks(Account, Camera)->favourites;
    QCOMPARE(favourites.size(), 2 * Count);
    QVERIFY(favourites.contains(QStringLiteral("b%1").arg(Count - 1)));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString writer = qEnvironmentVariable(WriterVariable);
    if (!writer.isEmpty())
        return runWriter(writer);
    TestReviewStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reviewstore.moc"
