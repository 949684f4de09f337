// The emulator's Tianditu geocoder and place search over real HTTP on
// loopback, in the request forms the location picker sends: the answers over
// the gazetteer, the key and parameter checks in the service's order and
// reply shapes, and the request log and faults tests rely on.

#include "EmulatorProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace {

using Items = QList<QPair<QString, QString>>;

const QString Key = QString::fromLatin1(EmulatorProcess::DefaultTileKey);

// postStr as the picker writes it: JSON without spaces.
QString geocodePost(const QString &lon, const QString &lat)
{
    return QStringLiteral("{\"lon\":%1,\"lat\":%2,\"ver\":1}").arg(lon, lat);
}

QString searchPost(const QString &keyWordJson, const QString &mapBound,
                   const QString &queryType = QStringLiteral("7"),
                   const QString &start = QStringLiteral("0"),
                   const QString &count = QStringLiteral("10"))
{
    return QStringLiteral("{\"keyWord\":%1,\"level\":\"15\",\"mapBound\":\"%2\","
                          "\"queryType\":\"%3\",\"start\":\"%4\",\"count\":\"%5\"}")
        .arg(keyWordJson, mapBound, queryType, start, count);
}

QStringList names(const QJsonObject &reply)
{
    QStringList list;
    for (const QJsonValue &poi : reply.value(QStringLiteral("pois")).toArray())
        list.append(poi.toObject().value(QStringLiteral("name")).toString());
    return list;
}

const QString AnjiView = QStringLiteral("119.55,30.55,119.8,30.72");
const QString BeijingView = QStringLiteral("116.381231,39.900334,116.401231,39.914334");

} // namespace

class TestEmulatorGeo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void geocodesAroundTheCameras_data();
    void geocodesAroundTheCameras();
    void geocodesNothingFarAway();
    void refusesBadGeocoderRequests_data();
    void refusesBadGeocoderRequests();
    void searchesPlacesByName_data();
    void searchesPlacesByName();
    void searchResultsCarryThePlace();
    void refusesBadSearches_data();
    void refusesBadSearches();
    void logsAndFaultsMapServiceRequests();

private:
    EmulatorProcess::Reply get(const QString &path, const Items &items);

    EmulatorProcess m_emulator;
};

EmulatorProcess::Reply TestEmulatorGeo::get(const QString &path, const Items &items)
{
    QString query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    QUrl url(QStringLiteral("http://%1%2").arg(m_emulator.tiandituHost(), path));
    url.setQuery(query, QUrl::StrictMode);
    return m_emulator.get(url);
}

void TestEmulatorGeo::initTestCase()
{
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
    // The host the emulator announces is the one tests give the client.
    const QString announced =
        m_emulator.waitForConsoleLine(QStringLiteral("Tianditu geocoder and place search on"));
    QVERIFY2(
        announced.endsWith(QStringLiteral("(Tianditu host %1)").arg(m_emulator.tiandituHost())),
        qPrintable(announced));
}

void TestEmulatorGeo::init()
{
    QVERIFY2(m_emulator.reset(), qPrintable(m_emulator.lastError()));
}

void TestEmulatorGeo::geocodesAroundTheCameras_data()
{
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("poi");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("formatted");

    QTest::newRow("Ridge Trail North")
        << "119.4421"
        << "30.3456"
        << "天目山国家级自然保护区"
        << "临安区"
        << "浙江省杭州市临安区天目山镇天目山路天目山国家级自然保护区";
    QTest::newRow("Fire Tower, long coordinates")
        << "119.88320000000001"
        << "30.554012345678912"
        << "莫干山风景名胜区"
        << "德清县"
        << "浙江省湖州市德清县莫干山镇莫干山路莫干山风景名胜区";
    QTest::newRow("the map's start point") << "116.391231"
                                           << "39.907334"
                                           << "天安门西"
                                           << "西城区"
                                           << "北京市西城区西长安街街道西长安街天安门西";
    QTest::newRow("a place without an address") << "116.3931"
                                                << "39.912"
                                                << "中山公园"
                                                << "西城区"
                                                << "北京市西城区中山公园";
    QTest::newRow("numbers as text") << "\"120.0658\""
                                     << "\"30.2829\""
                                     << "龙井村"
                                     << "西湖区"
                                     << "浙江省杭州市西湖区西湖街道龙井路龙井村";
}

void TestEmulatorGeo::geocodesAroundTheCameras()
{
    QFETCH(QString, lon);
    QFETCH(QString, lat);
    QFETCH(QString, poi);
    QFETCH(QString, county);
    QFETCH(QString, formatted);

    const EmulatorProcess::Reply reply =
        get(QStringLiteral("/geocoder"), {{QStringLiteral("postStr"), geocodePost(lon, lat)},
                                          {QStringLiteral("type"), QStringLiteral("geocode")},
                                          {QStringLiteral("tk"), Key}});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("Content-Type").startsWith("application/json"));
    const QJsonObject object = reply.json();
    // The status is the text "0", not a number.
    QCOMPARE(object.value(QStringLiteral("status")), QJsonValue(QStringLiteral("0")));
    QCOMPARE(object.value(QStringLiteral("msg")).toString(), QStringLiteral("ok"));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    QCOMPARE(result.value(QStringLiteral("formatted_address")).toString(), formatted);
    const QJsonObject component = result.value(QStringLiteral("addressComponent")).toObject();
    QCOMPARE(component.value(QStringLiteral("poi")).toString(), poi);
    QCOMPARE(component.value(QStringLiteral("county")).toString(), county);
    QCOMPARE(component.value(QStringLiteral("nation")).toString(), QStringLiteral("中国"));
    for (const char *key : {"address_distance", "poi_distance", "road_distance"})
        QVERIFY2(component.value(QLatin1String(key)).isDouble(), key);
    QVERIFY(component.value(QStringLiteral("poi_distance")).toDouble() < 2000);
    // The position asked for comes back as numbers.
    const QJsonObject location = result.value(QStringLiteral("location")).toObject();
    QCOMPARE(location.value(QStringLiteral("lon")).toDouble(),
             QString(lon).remove(QLatin1Char('"')).toDouble());
    QCOMPARE(location.value(QStringLiteral("lat")).toDouble(),
             QString(lat).remove(QLatin1Char('"')).toDouble());
}

void TestEmulatorGeo::geocodesNothingFarAway()
{
    // Negative coordinates, far from any place: a usable reply with nothing in it.
    const EmulatorProcess::Reply reply =
        get(QStringLiteral("/geocoder"),
            {{QStringLiteral("postStr"),
              geocodePost(QStringLiteral("-58.3815591"), QStringLiteral("-34.6037232"))},
             {QStringLiteral("type"), QStringLiteral("geocode")},
             {QStringLiteral("tk"), Key}});
    QCOMPARE(reply.status, 200);
    const QJsonObject result = reply.json().value(QStringLiteral("result")).toObject();
    QCOMPARE(reply.json().value(QStringLiteral("status")).toString(), QStringLiteral("0"));
    QCOMPARE(result.value(QStringLiteral("formatted_address")).toString(), QString());
    QCOMPARE(result.value(QStringLiteral("addressComponent"))
                 .toObject()
                 .value(QStringLiteral("address"))
                 .toString(),
             QString());
}

void TestEmulatorGeo::refusesBadGeocoderRequests_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field"); // the reply field checked: "status" or "code"
    QTest::addColumn<QJsonValue>("value");

    const QString good = geocodePost(QStringLiteral("119.4421"), QStringLiteral("30.3456"));
    const auto with = [&](const QString &postStr, const QString &type, const QString &key) {
        Items items;
        if (!postStr.isNull())
            items.append({QStringLiteral("postStr"), postStr});
        if (!type.isNull())
            items.append({QStringLiteral("type"), type});
        if (!key.isNull())
            items.append({QStringLiteral("tk"), key});
        return items;
    };
    const QString geocode = QStringLiteral("geocode");
    const QString unknownKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QJsonValue error(QStringLiteral("1"));

    QTest::newRow("no key") << with(good, geocode, {}) << 418 << "" << QJsonValue();
    QTest::newRow("empty key") << with(good, geocode, QStringLiteral("")) << 418 << ""
                               << QJsonValue();
    QTest::newRow("key of another length")
        << with(good, geocode, QStringLiteral("3b0d5a91")) << 400 << "code" << QJsonValue(308011);
    QTest::newRow("unknown key") << with(good, geocode, unknownKey) << 403 << "code"
                                 << QJsonValue(301001);
    QTest::newRow("key checked first")
        << with(QStringLiteral("{lon:"), QStringLiteral("query"), unknownKey) << 403 << "code"
        << QJsonValue(301001);
    QTest::newRow("no type") << with(good, {}, Key) << 200 << "status" << error;
    QTest::newRow("search type") << with(good, QStringLiteral("query"), Key) << 200 << "status"
                                 << error;
    QTest::newRow("no postStr") << with({}, geocode, Key) << 200 << "status" << error;
    QTest::newRow("postStr not JSON")
        << with(QStringLiteral("{lon:119.4,lat:30.3}"), geocode, Key) << 200 << "status" << error;
    QTest::newRow("postStr single-quoted")
        << with(QStringLiteral("{'lon':119.4421,'lat':30.3456,'ver':1}"), geocode, Key) << 200
        << "status" << error;
    QTest::newRow("postStr an array")
        << with(QStringLiteral("[119.4421,30.3456]"), geocode, Key) << 200 << "status" << error;
    QTest::newRow("postStr with a space-broken number")
        << with(QStringLiteral("{\"lon\":119. 4421,\"lat\":30.3456}"), geocode, Key) << 200
        << "status" << error;
    QTest::newRow("no lat") << with(QStringLiteral("{\"lon\":119.4421,\"ver\":1}"), geocode, Key)
                            << 200 << "status" << error;
    QTest::newRow("lat out of range")
        << with(geocodePost(QStringLiteral("119.4421"), QStringLiteral("95")), geocode, Key) << 200
        << "status" << error;
    QTest::newRow("lon as true") << with(geocodePost(QStringLiteral("true"),
                                                     QStringLiteral("30.3456")),
                                         geocode, Key)
                                 << 200 << "status" << error;
}

void TestEmulatorGeo::refusesBadGeocoderRequests()
{
    QFETCH(Items, items);
    QFETCH(int, status);
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);

    const EmulatorProcess::Reply reply = get(QStringLiteral("/geocoder"), items);
    QCOMPARE(reply.status, status);
    if (field.isEmpty()) {
        // The firewall's page, not JSON.
        QVERIFY(reply.header("Content-Type").startsWith("text/html"));
        QVERIFY(reply.json().isEmpty());
        return;
    }
    QVERIFY(reply.header("Content-Type").startsWith("application/json"));
    const QJsonObject object = reply.json();
    QCOMPARE(object.value(field), value);
    QVERIFY(!object.contains(QStringLiteral("result")));
    QVERIFY(!object.value(QStringLiteral("msg")).toString().isEmpty() ||
            !object.value(QStringLiteral("message")).toString().isEmpty());
}

void TestEmulatorGeo::searchesPlacesByName_data()
{
    QTest::addColumn<QString>("postStr");
    QTest::addColumn<QStringList>("expected"); // the names of this page, in order
    QTest::addColumn<int>("count");            // all matches

    QTest::newRow("exact name first") << searchPost(QStringLiteral("\"天安门\""), BeijingView)
                                      << QStringList{"天安门", "天安门西"} << 2;
    QTest::newRow("English name, any case") << searchPost(QStringLiteral("\"moganshan\""), AnjiView)
                                            << QStringList{"莫干山风景名胜区"} << 1;
    QTest::newRow("nearest to the view first")
        << searchPost(QStringLiteral("\"人民政府\""), AnjiView)
        << QStringList{"安吉县人民政府", "德清县人民政府", "临安区人民政府"} << 3;
    QTest::newRow("within the view only")
        << searchPost(QStringLiteral("\"人民政府\""), AnjiView, QStringLiteral("2"))
        << QStringList{"安吉县人民政府"} << 1;
    QTest::newRow("second page") << searchPost(QStringLiteral("\"人民政府\""), AnjiView,
                                               QStringLiteral("7"), QStringLiteral("1"),
                                               QStringLiteral("1"))
                                 << QStringList{"德清县人民政府"} << 3;
    QTest::newRow("numbers instead of texts")
        << QStringLiteral("{\"keyWord\":\"竹\",\"level\":15,\"mapBound\":\"%1\",\"queryType\":7,"
                          "\"start\":0,\"count\":10}")
               .arg(AnjiView)
        << QStringList{"中国大竹海", "安吉竹博园"} << 2;
    QTest::newRow("a quote in the keyword")
        << searchPost(QStringLiteral("\"竹\\\"海\""), AnjiView) << QStringList() << 0;
    QTest::newRow("blanks only") << searchPost(QStringLiteral("\"   \""), AnjiView) << QStringList()
                                 << 0;
    QTest::newRow("nothing by that name")
        << searchPost(QStringLiteral("\"Mount Everest\""), AnjiView) << QStringList() << 0;
}

void TestEmulatorGeo::searchesPlacesByName()
{
    QFETCH(QString, postStr);
    QFETCH(QStringList, expected);
    QFETCH(int, count);

    const EmulatorProcess::Reply reply =
        get(QStringLiteral("/v2/search"), {{QStringLiteral("postStr"), postStr},
                                           {QStringLiteral("type"), QStringLiteral("query")},
                                           {QStringLiteral("tk"), Key}});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("Content-Type").startsWith("application/json"));
    const QJsonObject object = reply.json();
    QCOMPARE(object.value(QStringLiteral("status")).toObject().value(QStringLiteral("infocode")),
             QJsonValue(1000));
    QCOMPARE(names(object), expected);
    QCOMPARE(object.value(QStringLiteral("count")).toInt(), count);
    QCOMPARE(object.contains(QStringLiteral("pois")), !expected.isEmpty());
    // The keyword comes back as the service read it from the JSON.
    const QJsonObject sent = QJsonDocument::fromJson(postStr.toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("keyWord")), sent.value(QStringLiteral("keyWord")));
}

void TestEmulatorGeo::searchResultsCarryThePlace()
{
    const EmulatorProcess::Reply reply =
        get(QStringLiteral("/v2/search"),
            {{QStringLiteral("postStr"), searchPost(QStringLiteral("\"公园\""), BeijingView)},
             {QStringLiteral("type"), QStringLiteral("query")},
             {QStringLiteral("tk"), Key}});
    const QJsonArray pois = reply.json().value(QStringLiteral("pois")).toArray();
    QVERIFY(!pois.isEmpty());
    const QJsonObject park = pois.first().toObject();
    QCOMPARE(park.value(QStringLiteral("name")).toString(), QStringLiteral("中山公园"));
    QVERIFY(!park.contains(QStringLiteral("address"))); // a place without one
    for (const QJsonValue &value : pois) {
        const QJsonObject poi = value.toObject();
        // lonlat is the longitude, a comma and the latitude, as text.
        const QStringList pieces = poi.value(QStringLiteral("lonlat")).toString().split(',');
        QCOMPARE(pieces.size(), 2);
        bool lonOk = false;
        bool latOk = false;
        QVERIFY(pieces.at(0).toDouble(&lonOk) > 100 && lonOk);
        QVERIFY(pieces.at(1).toDouble(&latOk) < 50 && latOk);
    }
    // The place at the map's start point, written exactly.
    const EmulatorProcess::Reply west =
        get(QStringLiteral("/v2/search"),
            {{QStringLiteral("postStr"), searchPost(QStringLiteral("\"天安门西\""), BeijingView)},
             {QStringLiteral("type"), QStringLiteral("query")},
             {QStringLiteral("tk"), Key}});
    QCOMPARE(west.json()
                 .value(QStringLiteral("pois"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("lonlat"))
                 .toString(),
             QStringLiteral("116.391231,39.907334"));
}

void TestEmulatorGeo::refusesBadSearches_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("infocode"); // 0: a key refusal, checked by `code`
    QTest::addColumn<QString>("cause");

    const auto query = [](const QString &postStr) {
        return Items{{QStringLiteral("postStr"), postStr},
                     {QStringLiteral("type"), QStringLiteral("query")},
                     {QStringLiteral("tk"), Key}};
    };
    const QString good = searchPost(QStringLiteral("\"竹\""), AnjiView);
    const QString keyWord = QStringLiteral("\"竹\"");

    QTest::newRow("no key") << Items{{QStringLiteral("postStr"), good},
                                     {QStringLiteral("type"), QStringLiteral("query")}}
                            << 418 << 0 << "";
    QTest::newRow("unknown key") << Items{{QStringLiteral("postStr"), good},
                                          {QStringLiteral("type"), QStringLiteral("query")},
                                          {QStringLiteral("tk"),
                                           QStringLiteral("ffffffffffffffffffffffffffffffff")}}
                                 << 403 << 0 << "";
    QTest::newRow("no type") << Items{{QStringLiteral("postStr"), good},
                                      {QStringLiteral("tk"), Key}}
                             << 400 << 2003 << "缺少参数：type";
    QTest::newRow("geocoder type") << Items{{QStringLiteral("postStr"), good},
                                            {QStringLiteral("type"), QStringLiteral("geocode")},
                                            {QStringLiteral("tk"), Key}}
                                   << 400 << 2004 << "参数错误：type";
    QTest::newRow("no postStr") << Items{{QStringLiteral("type"), QStringLiteral("query")},
                                         {QStringLiteral("tk"), Key}}
                                << 400 << 2003 << "缺少参数：postStr";
    QTest::newRow("unescaped quote in the keyword")
        << query(searchPost(QStringLiteral("\"竹\"海\""), AnjiView)) << 400 << 2004
        << "参数错误：postStr";
    QTest::newRow("no keyWord")
        << query(QStringLiteral("{\"level\":\"15\",\"mapBound\":\"%1\",\"queryType\":\"7\","
                                "\"start\":\"0\",\"count\":\"10\"}")
                     .arg(AnjiView))
        << 400 << 2003 << "缺少参数：keyWord";
    QTest::newRow("keyWord as a number")
        << query(searchPost(QStringLiteral("42"), AnjiView)) << 400 << 2004 << "参数错误：keyWord";
    QTest::newRow("no mapBound") << query(QStringLiteral(
                                        "{\"keyWord\":\"竹\",\"level\":\"15\",\"queryType\":\"7\","
                                        "\"start\":\"0\",\"count\":\"10\"}"))
                                 << 400 << 2003 << "缺少参数：mapBound";
    QTest::newRow("mapBound of three numbers")
        << query(searchPost(keyWord, QStringLiteral("119.55,30.55,119.8"))) << 400 << 2004
        << "参数错误：mapBound";
    QTest::newRow("west beyond east")
        << query(searchPost(keyWord, QStringLiteral("119.8,30.55,119.55,30.72"))) << 400 << 2004
        << "参数错误：mapBound";
    QTest::newRow("unknown queryType") << query(searchPost(keyWord, AnjiView, QStringLiteral("5")))
                                       << 400 << 2004 << "参数错误：queryType";
    QTest::newRow("count 0") << query(searchPost(keyWord, AnjiView, QStringLiteral("7"),
                                                 QStringLiteral("0"), QStringLiteral("0")))
                             << 400 << 2004 << "参数错误：count";
    QTest::newRow("start beyond 300")
        << query(searchPost(keyWord, AnjiView, QStringLiteral("7"), QStringLiteral("301"))) << 400
        << 2004 << "参数错误：start";
}

void TestEmulatorGeo::refusesBadSearches()
{
    QFETCH(Items, items);
    QFETCH(int, status);
    QFETCH(int, infocode);
    QFETCH(QString, cause);

    const EmulatorProcess::Reply reply = get(QStringLiteral("/v2/search"), items);
    QCOMPARE(reply.status, status);
    const QJsonObject object = reply.json();
    if (status == 418) {
        QVERIFY(reply.header("Content-Type").startsWith("text/html"));
        return;
    }
    if (infocode == 0) {
        QCOMPARE(object.value(QStringLiteral("code")).toInt(), 301001);
        QCOMPARE(object.value(QStringLiteral("msg")).toString(), QStringLiteral("非法key"));
        return;
    }
    const QJsonObject replyStatus = object.value(QStringLiteral("status")).toObject();
    QCOMPARE(replyStatus.value(QStringLiteral("infocode")).toInt(), infocode);
    QCOMPARE(replyStatus.value(QStringLiteral("cndesc")).toString(), cause);
    QCOMPARE(object.value(QStringLiteral("count")).toInt(-1), 0);
    QVERIFY(!object.contains(QStringLiteral("pois")));
}

void TestEmulatorGeo::logsAndFaultsMapServiceRequests()
{
    m_emulator.clearRequests();
    m_emulator.clearTileStats();
    const QString postStr = geocodePost(QStringLiteral("-0.0001"), QStringLiteral("51.4779"));
    const Items items{{QStringLiteral("postStr"), postStr},
                      {QStringLiteral("type"), QStringLiteral("geocode")},
                      {QStringLiteral("tk"), Key}};
    QCOMPARE(get(QStringLiteral("/geocoder"), items).status, 200);

    // The log holds the parameters exactly as decoded, the key included.
    const QJsonArray logged = m_emulator.requestsTo(QStringLiteral("/geocoder"));
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.first().toObject().value(QStringLiteral("queryItems")).toArray(),
             (QJsonArray{QJsonArray{QStringLiteral("postStr"), postStr},
                         QJsonArray{QStringLiteral("type"), QStringLiteral("geocode")},
                         QJsonArray{QStringLiteral("tk"), Key}}));
    // They are not tiles.
    QCOMPARE(m_emulator.tileStats().value(QStringLiteral("total")).toInt(), 0);

    // A fault gives the odd replies a client must survive.
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QStringLiteral("/geocoder")},
                                 {QStringLiteral("body"), QStringLiteral(R"({"status":0})")},
                                 {QStringLiteral("count"), 1}}));
    QCOMPARE(get(QStringLiteral("/geocoder"), items).body, QByteArray(R"({"status":0})"));
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QStringLiteral("/v2/search")},
                                 {QStringLiteral("body"), QStringLiteral("busy")},
                                 {QStringLiteral("contentType"), QStringLiteral("text/plain")}}));
    const EmulatorProcess::Reply text =
        get(QStringLiteral("/v2/search"),
            {{QStringLiteral("postStr"), searchPost(QStringLiteral("\"竹\""), AnjiView)},
             {QStringLiteral("type"), QStringLiteral("query")},
             {QStringLiteral("tk"), Key}});
    QCOMPARE(text.body, QByteArray("busy"));
    QCOMPARE(text.header("Content-Type"), QByteArray("text/plain"));
    m_emulator.clearFaults();
    QCOMPARE(get(QStringLiteral("/geocoder"), items).json().value(QStringLiteral("status")),
             QJsonValue(QStringLiteral("0")));

    // The cloud's HTTPS origin serves no map services.
    QCOMPARE(m_emulator.call("GET", QStringLiteral("/geocoder")).status, 404);
}

QTEST_GUILESS_MAIN(TestEmulatorGeo)
#include "tst_emulatorgeo.moc"
