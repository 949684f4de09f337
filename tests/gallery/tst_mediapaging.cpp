// The paging rule of the cloud tab: pages of 60, the more-pages flag after each reply,
// page 1 replacing and later pages appending, one load at a time, and replies that change
// nothing (refusals, rows of the wrong shape).
#include "JsonFixture.h"
#include "gallery/MediaPaging.h"

#include <QtTest>

namespace {

QVariantMap pageOf(int rows, int firstId = 1)
{
    QVariantList list;
    for (int i = 0; i < rows; ++i)
        list.append(QVariantMap{{"id", firstId + i}});
    return {{"code", 200}, {"rows", list}};
}

} // namespace

class TestMediaPaging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void oneLoadAtATime();
    void repliesThatChangeNothing_data();
    void repliesThatChangeNothing();
    void rowsThatAreNotRecordsAreLeftOut();
    void resetStartsAgain();
};

void TestMediaPaging::pages_data()
{
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addColumn<QList<bool>>("moreAfter");
    QTest::addColumn<int>("records");

    QTest::newRow("35 rows: no Load More") << QList<int>{35} << QList<bool>{false} << 35;
    QTest::newRow("no rows") << QList<int>{0} << QList<bool>{false} << 0;
    QTest::newRow("60 then nothing: the list stays, Load More goes")
        << QList<int>{60, 0} << QList<bool>{true, false} << 60;
    QTest::newRow("130 records: 60, 60, 10")
        << QList<int>{60, 60, 10} << QList<bool>{true, true, false} << 130;
    QTest::newRow("a page larger than asked for ends the list too")
        << QList<int>{61} << QList<bool>{false} << 61;
}

void TestMediaPaging::pages()
{
    QFETCH(QList<int>, pageSizes);
    QFETCH(QList<bool>, moreAfter);
    QFETCH(int, records);

    MediaPaging paging;
    QVariantList list;
    for (qsizetype i = 0; i < pageSizes.size(); ++i) {
        const std::optional<int> page = paging.begin();
        QVERIFY(page);
        QCOMPARE(*page, int(i + 1));
        QVERIFY(paging.isLoading());
        const MediaPaging::Page result =
            paging.accept(*page, pageOf(pageSizes.at(i), int(list.size()) + 1));
        paging.finish();
        QCOMPARE(result.kind,
                 i == 0 ? MediaPaging::Page::Kind::Replace : MediaPaging::Page::Kind::Append);
        list += result.rows;
        QCOMPARE(paging.hasMore(), moreAfter.at(i));
        QCOMPARE(paging.nextPage(), int(i + 2));
        QVERIFY(!paging.isLoading());
    }
    QCOMPARE(list.size(), records);
    // Without more pages, Load More does nothing.
    QVERIFY(!paging.begin());
}

void TestMediaPaging::oneLoadAtATime()
{
    MediaPaging paging;
    QCOMPARE(paging.begin(), std::optional<int>(1));
    QVERIFY(!paging.begin());
    paging.accept(1, pageOf(60));
    QVERIFY(!paging.begin());
    paging.finish();
    QCOMPARE(paging.begin(), std::optional<int>(2));
}

void TestMediaPaging::repliesThatChangeNothing_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasError");

    QTest::newRow("refusal") << R"({"code":500,"msg":"busy","rows":[{"id":1}]})"
                             << int(MediaPaging::Page::Kind::Unchanged) << false;
    QTest::newRow("code as text") << R"({"code":"200","rows":[{"id":1}]})"
                                  << int(MediaPaging::Page::Kind::Unchanged) << false;
    QTest::newRow("rows an object")
        << R"({"code":200,"rows":{"id":1}})" << int(MediaPaging::Page::Kind::Malformed) << true;
    QTest::newRow("rows a text") << R"({"code":200,"rows":"none"})"
                                 << int(MediaPaging::Page::Kind::Malformed) << true;
}

void TestMediaPaging::repliesThatChangeNothing()
{
    QFETCH(QString, reply);
    QFETCH(int, kind);
    QFETCH(bool, hasError);

    MediaPaging paging;
    QVERIFY(paging.begin());
    paging.accept(1, pageOf(60));
    paging.finish();
    QVERIFY(paging.begin());
    const MediaPaging::Page result = paging.accept(2, JsonFixture::object(reply));
    paging.finish();
    QCOMPARE(int(result.kind), kind);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(!result.error.isEmpty(), hasError);
    // The same page is asked for again next time.
    QCOMPARE(paging.nextPage(), 2);
    QVERIFY(paging.hasMore());
}

void TestMediaPaging::rowsThatAreNotRecordsAreLeftOut()
{
    MediaPaging paging;
    QVERIFY(paging.begin());
    QVariantList rows;
    for (int i = 0; i < 59; ++i)
        rows.append(QVariantMap{{"id", i}});
    rows.append(QStringLiteral("not a record"));
    const MediaPaging::Page result = paging.accept(1, {{"code", 200}, {"rows", rows}});
    QCOMPARE(result.rows.size(), 59);
    // The cloud sent a full page, so there may be more.
    QVERIFY(paging.hasMore());

    // An absent or null `rows` is an empty page.
    MediaPaging absent;
    QVERIFY(absent.begin());
    const QVariantMap nullRows = JsonFixture::object(R"({"code":200,"rows":null})");
    QCOMPARE(absent.accept(1, nullRows).kind, MediaPaging::Page::Kind::Replace);
    QVERIFY(!absent.hasMore());
}

void TestMediaPaging::resetStartsAgain()
{
    MediaPaging paging;
    QVERIFY(paging.begin());
    paging.accept(1, pageOf(10));
    paging.finish();
    QVERIFY(!paging.hasMore());
    QVERIFY(paging.begin() == std::nullopt);

    paging.reset();
    QCOMPARE(paging.nextPage(), 1);
    QVERIFY(paging.hasMore());
    QCOMPARE(paging.begin(), std::optional<int>(1));
    // A reset also forgets a load under way.
    paging.reset();
    QCOMPARE(paging.begin(), std::optional<int>(1));
}

QTEST_GUILESS_MAIN(TestMediaPaging)
#include "tst_mediapaging.moc"
