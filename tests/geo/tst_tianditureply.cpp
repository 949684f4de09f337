// Reading the geocoder's and the place search's answers, including the shapes a failing
// or unusual service sends.
#include "geo/TiandituReply.h"

#include <QtTest>

using GeocodeKind = TiandituReply::Geocode::Kind;
using SearchKind = TiandituReply::Search::Kind;

Q_DECLARE_METATYPE(TiandituReply::Geocode::Kind)
Q_DECLARE_METATYPE(TiandituReply::Search::Kind)

class TestTiandituReply : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void geocode_data();
    void geocode();
    void search_data();
    void search();
    void searchKeepsPlacesAsTheyCame();
    void failedSearch();
};

void TestTiandituReply::geocode_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<GeocodeKind>("kind");
    QTest::addColumn<QString>("address");

    QTest::newRow("formatted address")
        << 200
        << QByteArray(R"({"status":"0","result":{"formatted_address":"北京市东城区东长安街",)"
                      R"("addressComponent":{"address":"天安门"}}})")
        << GeocodeKind::Address << "北京市东城区东长安街";
    QTest::newRow("empty formatted address: the component's")
        << 200
        << QByteArray(R"({"status":"0","result":{"formatted_address":"",)"
                      R"("addressComponent":{"address":"天安门"}}})")
        << GeocodeKind::Address << "天安门";
    QTest::newRow("no formatted address: the component's")
        << 200 << QByteArray(R"({"status":"0","result":{"addressComponent":{"address":"A"}}})")
        << GeocodeKind::Address << "A";
    QTest::newRow("neither: the empty text")
        << 200 << QByteArray(R"({"status":"0","result":{}})") << GeocodeKind::Address << "";
    QTest::newRow("component without address")
        << 200 << QByteArray(R"({"status":"0","result":{"addressComponent":{}}})")
        << GeocodeKind::Address << "";
    QTest::newRow("component that is no object")
        << 200 << QByteArray(R"({"status":"0","result":{"addressComponent":"x"}})")
        << GeocodeKind::Address << "";
    QTest::newRow("status the number 0 is not usable")
        << 200 << QByteArray(R"({"status":0,"result":{"formatted_address":"A"}})")
        << GeocodeKind::Unusable << "";
    QTest::newRow("status 1") << 200
                              << QByteArray(R"({"status":"1","result":{"formatted_address":"A"}})")
                              << GeocodeKind::Unusable << "";
    QTest::newRow("no result") << 200 << QByteArray(R"({"status":"0"})") << GeocodeKind::Unusable
                               << "";
    QTest::newRow("result that is no object")
        << 200 << QByteArray(R"({"status":"0","result":"A"})") << GeocodeKind::Unusable << "";
    QTest::newRow("204") << 204 << QByteArray() << GeocodeKind::Unusable << "";
    QTest::newRow("plain text") << 200 << QByteArray("Service busy") << GeocodeKind::Failed << "";
    QTest::newRow("a JSON array") << 200 << QByteArray("[]") << GeocodeKind::Failed << "";
    QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"status":"0","result":{}})")
                              << GeocodeKind::Failed << "";
}

void TestTiandituReply::geocode()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(GeocodeKind, kind);
    QFETCH(QString, address);

    const TiandituReply::Geocode geocode = TiandituReply::readGeocode(status, body);
    QCOMPARE(geocode.kind, kind);
    QCOMPARE(geocode.address, address);
    QCOMPARE(geocode.error.isEmpty(), kind != GeocodeKind::Failed);
}

void TestTiandituReply::search_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<SearchKind>("kind");
    QTest::addColumn<int>("places");
    // The debug log after the "Search Response: " line.
    QTest::addColumn<QStringList>("log");

    const QByteArray two =
        R"({"name":"天安门","address":"东城区","lonlat":"116.391231,39.907334"},)"
        R"({"name":"故宫","lonlat":"116.397,39.918"})";
    QTest::newRow("infocode 1000 as text")
        << 200 << R"({"status":{"infocode":"1000"},"pois":[)" + two + "]}" << SearchKind::Places
        << 2 << QStringList();
    QTest::newRow("infocode 1000 as a number")
        << 200 << R"({"status":{"infocode":1000},"pois":[)" + two + "]}" << SearchKind::Places << 2
        << QStringList();
    QTest::newRow("1000 with no places")
        << 200 << QByteArray(R"({"status":{"infocode":1000},"pois":[]})") << SearchKind::Places << 0
        << QStringList();
    QTest::newRow("1000 without pois")
        << 200 << QByteArray(R"({"status":{"infocode":1000}})") << SearchKind::Emptied << 0
        << QStringList{"Search failed or no results: infocode=1000, pois=0"};
    QTest::newRow("pois that is no list")
        << 200 << QByteArray(R"({"status":{"infocode":"1000"},"pois":{"name":"A"}})")
        << SearchKind::Emptied << 0
        << QStringList{"Search failed or no results: infocode=1000, pois=0"};
    QTest::newRow("another infocode")
        << 200 << R"({"status":{"infocode":1001},"pois":[)" + two + "]}" << SearchKind::Emptied << 0
        << QStringList{"Search failed or no results: infocode=1001, pois=2"};
    QTest::newRow("status that is no object")
        << 200 << QByteArray(R"({"status":"1000","pois":[]})") << SearchKind::Emptied << 0
        << QStringList{"Search failed or no results: infocode=, pois=0"};
    QTest::newRow("plain text") << 200 << QByteArray("quota exceeded") << SearchKind::Emptied << 0
                                << QStringList{"Response is string: quota exceeded"};
    QTest::newRow("a JSON string")
        << 200 << QByteArray(R"("quota exceeded")") << SearchKind::Emptied << 0
        << QStringList{"Response is string: quota exceeded"};
    QTest::newRow("empty body") << 200 << QByteArray() << SearchKind::Emptied << 0
                                << QStringList{"Response is string: "};
    QTest::newRow("a JSON array leaves the list")
        << 200 << QByteArray("[1,2]") << SearchKind::Unchanged << 0 << QStringList();
    QTest::newRow("a JSON number leaves the list")
        << 200 << QByteArray("42") << SearchKind::Unchanged << 0 << QStringList();
    QTest::newRow("201 empties") << 201 << QByteArray(R"({"status":{"infocode":1000},"pois":[]})")
                                 << SearchKind::Emptied << 0 << QStringList();
    QTest::newRow("HTTP 503 empties and logs the body")
        << 503 << QByteArray("overloaded") << SearchKind::Emptied << 0
        << QStringList{"Search error: The map service answered with HTTP status 503",
                       "Search error body: overloaded"};
}

void TestTiandituReply::search()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(SearchKind, kind);
    QFETCH(int, places);
    QFETCH(QStringList, log);

    const TiandituReply::Search search = TiandituReply::readSearch(status, body);
    QCOMPARE(search.kind, kind);
    QCOMPARE(search.places.size(), places);
    QCOMPARE(search.log, QStringList{"Search Response: " + QString::fromUtf8(body)} + log);
}

void TestTiandituReply::searchKeepsPlacesAsTheyCame()
{
    const TiandituReply::Search search = TiandituReply::readSearch(
        200, R"({"status":{"infocode":1000},"pois":[{"name":"A","hot":7,"lonlat":"1,2"},"odd"]})");
    QCOMPARE(search.kind, SearchKind::Places);
    QCOMPARE(search.places.size(), 2);
    const QVariantMap first = search.places.first().toMap();
    QCOMPARE(first.value("hot"), QVariant(qint64(7)));
    QCOMPARE(first.value("lonlat"), QVariant("1,2"));
    QCOMPARE(search.places.last(), QVariant("odd"));
}

void TestTiandituReply::failedSearch()
{
    const TiandituReply::Search noBody = TiandituReply::searchFailed("timed out", QByteArray());
    QCOMPARE(noBody.kind, SearchKind::Emptied);
    QCOMPARE(noBody.log, QStringList{"Search error: timed out"});
    const TiandituReply::Search withBody = TiandituReply::searchFailed("broken", "partial");
    QCOMPARE(withBody.log, (QStringList{"Search error: broken", "Search error body: partial"}));
}

QTEST_GUILESS_MAIN(TestTiandituReply)
#include "tst_tianditureply.moc"
