// How coordinates are written, and the geocoder and place search requests exactly as the
// service receives them.
#include "geo/GeoText.h"
#include "geo/TiandituQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

#include <limits>

namespace {

// A query parameter as the server decodes it.
QString parameter(const QUrl &url, const QString &name)
{
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

} // namespace

class TestTiandituQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coordinateTexts_data();
    void coordinateTexts();
    void geocoderPostStr_data();
    void geocoderPostStr();
    void geocoderUrl();
    void boundsText_data();
    void boundsText();
    void searchPostStr_data();
    void searchPostStr();
    void searchUrlCarriesTheKeywordIntact_data();
    void searchUrlCarriesTheKeywordIntact();
    void searchLogTextHasNoKey();
    void unusableHosts_data();
    void unusableHosts();
};

void TestTiandituQuery::coordinateTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shortest");
    QTest::addColumn<QString>("withPoint");
    QTest::addColumn<QString>("six");

    QTest::newRow("22.5") << 22.5 << "22.5"
                          << "22.5"
                          << "22.500000";
    QTest::newRow("114.0") << 114.0 << "114"
                           << "114.0"
                           << "114.000000";
    QTest::newRow("39.907334") << 39.907334 << "39.907334"
                               << "39.907334"
                               << "39.907334";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004"
                               << "0.30000000000000004"
                               << "0.300000";
    QTest::newRow("long negative") << -33.868820123456789 << "-33.868820123456786"
                                   << "-33.868820123456786"
                                   << "-33.868820";
    QTest::newRow("tiny: no exponent") << -0.000001234 << "-0.000001234"
                                       << "-0.000001234"
                                       << "-0.000001";
    QTest::newRow("rounds up to 180") << 179.99999999999997 << "179.99999999999997"
                                      << "179.99999999999997"
                                      << "180.000000";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0.0"
                          << "0.000000";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0.0"
                                   << "0.000000";
    QTest::newRow("tiny negative shows zero") << -0.0000001 << "-0.0000001"
                                              << "-0.0000001"
                                              << "0.000000";
    QTest::newRow("not a number") << NaN << ""
                                  << ""
                                  << "";
}

void TestTiandituQuery::coordinateTexts()
{
    QFETCH(double, value);
    QFETCH(QString, shortest);
    QFETCH(QString, withPoint);
    QFETCH(QString, six);

    QCOMPARE(GeoText::shortest(value), shortest);
    QCOMPARE(GeoText::shortestWithPoint(value), withPoint);
    QCOMPARE(GeoText::sixDecimals(value), six);
    // The shortest form reads back as the very same number.
    if (!shortest.isEmpty())
        QCOMPARE(shortest.toDouble(), value);
}

void TestTiandituQuery::geocoderPostStr_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QByteArray>("postStr");

    QTest::newRow("Beijing") << 39.907334 << 116.391231
                             << QByteArray(R"({"lon":116.391231,"lat":39.907334,"ver":1})");
    QTest::newRow("negative and long")
        << -33.868820123456789 << -151.20929
        << QByteArray(R"({"lon":-151.20929,"lat":-33.868820123456786,"ver":1})");
    QTest::newRow("whole degrees")
        << 22.0 << 114.0 << QByteArray(R"({"lon":114,"lat":22,"ver":1})");
    QTest::newRow("rounding noise kept") << 0.1 + 0.2 << 123.456789012345678
                                         << QByteArray(R"({"lon":123.45678901234568,)"
                                                       R"("lat":0.30000000000000004,"ver":1})");
    QTest::newRow("tiny, no exponent")
        << 0.0000001 << -0.0 << QByteArray(R"({"lon":0,"lat":0.0000001,"ver":1})");
    QTest::newRow("not finite: nothing") << NaN << 116.0 << QByteArray();
    QTest::newRow("infinite: nothing") << 39.9 << Infinity << QByteArray();
}

void TestTiandituQuery::geocoderPostStr()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QByteArray, postStr);

    QCOMPARE(TiandituQuery::geocoderPostStr(latitude, longitude), postStr);
    if (postStr.isEmpty()) {
        QVERIFY(!TiandituQuery::geocoderUrl("api.example", latitude, longitude, "k").isValid());
        return;
    }
    // Valid JSON whose numbers are the position's own.
    const QJsonObject object = QJsonDocument::fromJson(postStr).object();
    QCOMPARE(object.value("lat").toDouble(), latitude);
    QCOMPARE(object.value("lon").toDouble(), longitude == 0.0 ? 0.0 : longitude);
    QCOMPARE(object.value("ver").toInt(), 1);
}

void TestTiandituQuery::geocoderUrl()
{
    const QUrl url =
        TiandituQuery::geocoderUrl("api.tianditu.gov.cn", 39.907334, 116.391231, "3b0d5a91");
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("api.tianditu.gov.cn"));
    QCOMPARE(url.path(), QStringLiteral("/geocoder"));
    QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded).size(), 3);
    QCOMPARE(parameter(url, "postStr"),
             QStringLiteral(R"({"lon":116.391231,"lat":39.907334,"ver":1})"));
    QCOMPARE(parameter(url, "type"), QStringLiteral("geocode"));
    QCOMPARE(parameter(url, "tk"), QStringLiteral("3b0d5a91"));

    // A host with a port (the test services), and a key that holds query delimiters.
    const QUrl local = TiandituQuery::geocoderUrl("127.0.0.1:8089", 1.5, 2.5, "a&b=c#d+e");
    QCOMPARE(local.port(), 8089);
    QCOMPARE(parameter(local, "tk"), QStringLiteral("a&b=c#d+e"));
    QCOMPARE(QUrlQuery(local).queryItems().size(), 3);
}

void TestTiandituQuery::boundsText_data()
{
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("south");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");
    QTest::addColumn<QString>("text");

    QTest::newRow("Beijing view") << 116.3 << 39.85 << 116.48 << 39.96
                                  << "116.3,39.85,116.48,39.96";
    QTest::newRow("whole and negative") << -74.0 << -10.0 << 0.0 << 5.0 << "-74,-10,0,5";
    QTest::newRow("long decimals")
        << 116.38123456789012 << 39.90012345678901 << 116.40198765432109 << 39.91498765432101
        << "116.38123456789012,39.90012345678901,116.40198765432109,39.91498765432101";
    QTest::newRow("a bound not finite") << 116.3 << NaN << 116.48 << 39.96 << "";
}

void TestTiandituQuery::boundsText()
{
    QFETCH(double, west);
    QFETCH(double, south);
    QFETCH(double, east);
    QFETCH(double, north);
    QFETCH(QString, text);
    QCOMPARE(TiandituQuery::boundsText(west, south, east, north), text);
}

void TestTiandituQuery::searchPostStr_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QByteArray>("postStr");

    const QByteArray tail = R"(,"level":"15","mapBound":"116.3,39.85,116.48,39.96",)"
                            R"("queryType":"7","start":"0","count":"10"})";
    QTest::newRow("plain") << "Tiananmen"
                           << R"({"keyWord":"Tiananmen")" + tail;
    QTest::newRow("a double quote") << R"(The "Red" Gate)"
                                    << R"({"keyWord":"The \"Red\" Gate")" + tail;
    QTest::newRow("backslash") << R"(a\b)"
                               << R"({"keyWord":"a\\b")" + tail;
    QTest::newRow("Chinese as UTF-8")
        << "天安门" << QByteArray(R"({"keyWord":")") + "天安门\"" + tail;
    QTest::newRow("newline and tab") << "a\nb\tc"
                                     << R"({"keyWord":"a\nb\tc")" + tail;
    QTest::newRow("a control character") << QString("a") + QChar(1) + "b"
                                         << R"({"keyWord":"a\u0001b")" + tail;
    QTest::newRow("blanks searched as they are") << "   "
                                                 << R"({"keyWord":"   ")" + tail;
    QTest::newRow("query delimiters") << "a&b=c#d+e%f"
                                      << R"({"keyWord":"a&b=c#d+e%f")" + tail;
}

void TestTiandituQuery::searchPostStr()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, postStr);

    const QByteArray written = TiandituQuery::searchPostStr(keyword, "116.3,39.85,116.48,39.96");
    QCOMPARE(written, postStr);
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(written, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("keyWord").toString(), keyword);
}

void TestTiandituQuery::searchUrlCarriesTheKeywordIntact_data()
{
    QTest::addColumn<QString>("keyword");

    QTest::newRow("quote") << R"(say "hi")";
    QTest::newRow("delimiters") << "a&b=c#d+e%f?g/h";
    QTest::newRow("Chinese") << "北京 站";
    QTest::newRow("percent codes") << "%20%26";
}

void TestTiandituQuery::searchUrlCarriesTheKeywordIntact()
{
    QFETCH(QString, keyword);

    const QString bounds = "116.3,39.85,116.48,39.96";
    const QUrl url = TiandituQuery::searchUrl("api.tianditu.gov.cn", keyword, bounds, "key1");
    QCOMPARE(url.path(), QStringLiteral("/v2/search"));
    QCOMPARE(QUrlQuery(url).queryItems().size(), 3);
    QCOMPARE(parameter(url, "postStr").toUtf8(), TiandituQuery::searchPostStr(keyword, bounds));
    QCOMPARE(parameter(url, "type"), QStringLiteral("query"));
    QCOMPARE(parameter(url, "tk"), QStringLiteral("key1"));
    // And it survives the trip through the encoded form that goes on the wire.
    const QUrl onTheWire(QString::fromLatin1(url.toEncoded()), QUrl::StrictMode);
    QCOMPARE(parameter(onTheWire, "postStr").toUtf8(),
             TiandituQuery::searchPostStr(keyword, bounds));
}

void TestTiandituQuery::searchLogTextHasNoKey()
{
    const QString line = TiandituQuery::searchLogText("api.tianditu.gov.cn", "park", "1,2,3,4");
    QCOMPARE(line,
             QStringLiteral(R"(http://api.tianditu.gov.cn/v2/search?postStr={"keyWord":"park",)"
                            R"("level":"15","mapBound":"1,2,3,4","queryType":"7",)"
                            R"("start":"0","count":"10"}&type=query)"));
    QVERIFY(!line.contains("tk="));
}

void TestTiandituQuery::unusableHosts_data()
{
    QTest::addColumn<QString>("host");

    QTest::newRow("empty") << "";
    QTest::newRow("a space") << "api tianditu";
    QTest::newRow("only a port") << ":8080";
}

void TestTiandituQuery::unusableHosts()
{
    QFETCH(QString, host);
    QVERIFY(!TiandituQuery::geocoderUrl(host, 1.0, 2.0, "k").isValid());
    QVERIFY(!TiandituQuery::searchUrl(host, "park", "1,2,3,4", "k").isValid());
}

QTEST_GUILESS_MAIN(TestTiandituQuery)
#include "tst_tiandituquery.moc"
