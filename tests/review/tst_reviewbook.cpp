// The account's review marks over a real SQLite file: the account key, items seen one by one
// and all at once (what "Mark all as seen" covers by time), the unseen count falling, items
// without id never marked, marks kept apart per account and found again after a restart, and
// a store that cannot be used or fills up leaving the marks unavailable with a message in
// the user's language.
#include "l10n/AppLocalizations.h"
#include "review/ReviewBook.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Camera = QStringLiteral("861234056000103");

QVariantMap item(const QVariant &id, const QString &time)
{
    QVariantMap record{{QStringLiteral("fileType"), QStringLiteral("0")}};
    if (id.isValid())
        record.insert(QStringLiteral("id"), id);
    if (!time.isEmpty())
        record.insert(QStringLiteral("captureTime"), time);
    return record;
}

} // namespace

class TestReviewBook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void accountKey_data();
    void accountKey();
    void seenOneByOneAndAllAtOnce();
    void recordsWithoutIdAreNeverMarked();
    void marksSurviveARestartPerAccount();
    void unavailableStoreLeavesTheMarksOff();
    void fullDiskTurnsTheMarksOffWithAMessage();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("review.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReviewBook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestReviewBook::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReviewBook::accountKey_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QVariantMap>("user");
    QTest::addColumn<QString>("key");

    QTest::newRow("user id")
        << "https://127.0.0.1:40123" << QVariantMap{{"userId", 1}, {"email", "demo@zeroziz.com"}}
        << "https://127.0.0.1#userId=1";
    QTest::newRow("another port of the same host: the same marks")
        << "https://127.0.0.1:51000" << QVariantMap{{"userId", 1}} << "https://127.0.0.1#userId=1";
    QTest::newRow("host in capitals")
        << "https://Cloud.Example.com" << QVariantMap{{"userId", "7"}}
        << "https://cloud.example.com#userId=7";
    QTest::newRow("no id: the e-mail address")
        << "https://cloud.example.com" << QVariantMap{{"email", "a@b.c"}}
        << "https://cloud.example.com#email=a@b.c";
    QTest::newRow("nobody") << "https://cloud.example.com" << QVariantMap{} << "";
    QTest::newRow("no service") << "" << QVariantMap{{"userId", 1}} << "";
}

void TestReviewBook::accountKey()
{
    QFETCH(QString, base);
    QFETCH(QVariantMap, user);
    QFETCH(QString, key);
    QCOMPARE(ReviewBook::accountKey(base, user), key);
}

void TestReviewBook::seenOneByOneAndAllAtOnce()
{
    ReviewBook book(nullptr, path());
    book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
    QVERIFY(book.isAvailable());
    QCOMPARE(book.unseenCount(Camera), -1);
    book.setTotal(Camera, 6);
    QCOMPARE(book.unseenCount(Camera), 6);

    const QVariantMap newest = item(6, QStringLiteral("2026-12-23 21:44:00"));
    const QVariantMap older = item(5, QStringLiteral("2026-12-23 21:40:00"));
    const QVariantMap oldest = item(1, QStringLiteral("2026-12-20T08:00:00"));
    QSignalSpy revision(&book, &ReviewBook::revisionChanged);
    QVERIFY(book.markSeen(Camera, {older}));
    QVERIFY(!revision.isEmpty());
    QVERIFY(book.isSeen(Camera, older));
    QVERIFY(!book.isSeen(Camera, newest));
    QCOMPARE(book.unseenCount(Camera), 5);
    // Seen again: nothing changes.
    QVERIFY(book.markSeen(Camera, {older}));
    QCOMPARE(book.unseenCount(Camera), 5);

    // All seen with two records fetched: the older ones not fetched count as seen by time.
    QVERIFY(book.markAllSeen(Camera, {newest, older}, 6));
    QCOMPARE(book.unseenCount(Camera), 0);
    QVERIFY(book.isSeen(Camera, oldest));
    // A newer capture arrives.
    book.setTotal(Camera, 7);
    const QVariantMap arrived = item(7, QStringLiteral("2026-12-24 06:00:00"));
    QVERIFY(!book.isSeen(Camera, arrived));
    QCOMPARE(book.unseenCount(Camera), 1);
    QVERIFY(book.markSeen(Camera, {arrived}));
    QCOMPARE(book.unseenCount(Camera), 0);

    QVERIFY(book.setFavourite(Camera, newest, true));
    QVERIFY(book.isFavourite(Camera, newest));
    QVERIFY(book.setFavourite(Camera, newest, false));
    QVERIFY(!book.isFavourite(Camera, newest));
}

void TestReviewBook::recordsWithoutIdAreNeverMarked()
{
    ReviewBook book(nullptr, path());
    book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
    const QVariantMap noId = item(QVariant(), QStringLiteral("2026-12-23 21:44:00"));
    QVERIFY(!book.setFavourite(Camera, noId, true));
    QVERIFY(book.markSeen(Camera, {noId}));
    QVERIFY(!book.isSeen(Camera, noId));
    QVERIFY(!book.isFavourite(Camera, noId));
    QVERIFY(book.store().marks(book.account(), Camera)->seen.isEmpty());
}

void TestReviewBook::marksSurviveARestartPerAccount()
{
    const QVariantMap starred = item(42, QStringLiteral("2026-12-23 21:44:00"));
    {
        ReviewBook book(nullptr, path());
        book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
        QVERIFY(book.setFavourite(Camera, starred, true));
        QVERIFY(book.markSeen(Camera, {starred}));
    }
    ReviewBook book(nullptr, path());
    book.setAccount(QStringLiteral("https://cloud.example#userId=2"));
    QVERIFY(!book.isFavourite(Camera, starred));
    QVERIFY(!book.isSeen(Camera, starred));
    book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
    QVERIFY(book.isFavourite(Camera, starred));
    QVERIFY(book.isSeen(Camera, starred));
    // Nobody signed in: nothing is read or written.
    book.setAccount(QString());
    QVERIFY(!book.isFavourite(Camera, starred));
    QVERIFY(!book.setFavourite(Camera, starred, false));
}

void TestReviewBook::unavailableStoreLeavesTheMarksOff()
{
    // A file where the folder should be.
    QFile blocker(m_dir->filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReviewBook book(nullptr, m_dir->filePath(QStringLiteral("blocked/review.sqlite")));
    book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
    QVERIFY(!book.isAvailable());
    QVERIFY2(book.problem().startsWith(QStringLiteral("Seen and favourites are unavailable: ")),
             qPrintable(book.problem()));
    const QVariantMap record = item(1, QStringLiteral("2026-12-23 21:44:00"));
    QVERIFY(!book.setFavourite(Camera, record, true));
    QVERIFY(!book.markSeen(Camera, {record}));
    QCOMPARE(book.unseenCount(Camera), -1);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QVERIFY(book.problem().startsWith(QStringLiteral("已看和收藏功能不可用")));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestReviewBook::fullDiskTurnsTheMarksOffWithAMessage()
{
    ReviewBook book(nullptr, path());
    book.setAccount(QStringLiteral("https://cloud.example#userId=1"));
    QVERIFY(book.isAvailable());
    QVERIFY(book.store().limitPages(1));
    QSignalSpy failed(&book, &ReviewBook::failed);
    QSignalSpy available(&book, &ReviewBook::availableChanged);
    QVariantList many;
    for (int n = 0; n < 2000; ++n)
        many.append(item(QString::number(n).repeated(10), QStringLiteral("2026-12-23 21:44:00")));
    QVERIFY(!book.markSeen(Camera, many));
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("full")));
    QVERIFY(!available.isEmpty());
    QVERIFY(!book.isAvailable());
    QVERIFY(!book.isSeen(Camera, many.first().toMap()));
}

QTEST_GUILESS_MAIN(TestReviewBook)
#include "tst_reviewbook.moc"
