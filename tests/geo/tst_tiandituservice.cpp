// The Tianditu service client against a stand-in server on loopback: the requests as the
// server receives them, and what the picker is told for each kind of answer, including
// the misbehaving ones.
#include "TiandituStandIn.h"
#include "base/AppConfig.h"
#include "geo/TiandituService.h"

#include <QLoggingCategory>
#include <QUrlQuery>
#include <QtTest>

#include <optional>

using Behaviour = TiandituStandIn::Behaviour;
Q_DECLARE_METATYPE(TiandituStandIn::Behaviour)

namespace {

const QString Key = QStringLiteral("k3y&x=1");

QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "zeroziz.tianditu")
        g_log.append(message);
}

std::optional<QVariantMap> settle(ApiCall *call)
{
    std::optional<QVariantMap> reply;
    QObject::connect(call, &ApiCall::finished, [&reply](const QVariantMap &r) { reply = r; });
    QObject::connect(call, &ApiCall::errorOccurred, [](const QString &error) {
        QFAIL(qPrintable("a Tianditu call failed: " + error));
    });
    if (!QTest::qWaitFor([&reply] { return reply.has_value(); }, 10000))
        qWarning("a Tianditu call did not settle");
    return reply;
}

QString parameter(const QUrl &url, const QString &name)
{
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

class TestTiandituService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void geocoderRequest();
    void searchRequest();
    void geocode_data();
    void geocode();
    void search_data();
    void search();
    void noHostSettlesLater();

private:
    void answers_data();
    TiandituStandIn m_standIn;
    QtMessageHandler m_previousHandler = nullptr;
};

void TestTiandituService::initTestCase()
{
    QVERIFY(m_standIn.listen());
    AppConfig config;
    config.tiandituHost = m_standIn.host();
    config.tileKey = Key;
    AppConfig::setCurrent(config);
    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.tianditu.debug=true"));
    m_previousHandler = qInstallMessageHandler(captureLog);
}

void TestTiandituService::init()
{
    g_log.clear();
}

void TestTiandituService::cleanupTestCase()
{
    qInstallMessageHandler(m_previousHandler);
}

void TestTiandituService::geocoderRequest()
{
    m_standIn.setAnswer("/geocoder", {Behaviour::Answer,
                                      200,
                                      "application/json",
                                      R"({"status":"0","result":{"formatted_address":"A"}})",
                                      {}});
    TiandituService service;
    QCOMPARE(service.host(), m_standIn.host());
    const qsizetype before = m_standIn.requests().size();
    QVERIFY(settle(service.geocode(-33.868820123456789, 151.0)));

    QCOMPARE(m_standIn.requests().size(), before + 1);
    const TiandituStandIn::Request request = m_standIn.requests().last();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.url.path(), QStringLiteral("/geocoder"));
    QCOMPARE(QUrlQuery(request.url).queryItems().size(), 3);
    QCOMPARE(parameter(request.url, "postStr"),
             QStringLiteral(R"({"lon":151,"lat":-33.868820123456786,"ver":1})"));
    QCOMPARE(parameter(request.url, "type"), QStringLiteral("geocode"));
    QCOMPARE(parameter(request.url, "tk"), Key);
    QVERIFY2(request.headers.value("user-agent").endsWith("(com.zeroziz.native)"),
             request.headers.value("user-agent").constData());
    QVERIFY(!request.headers.contains("token"));
    for (const QString &line : std::as_const(g_log))
        QVERIFY2(!line.contains(Key), qPrintable(line));
}

void TestTiandituService::searchRequest()
{
    m_standIn.setAnswer("/v2/search", {Behaviour::Answer,
                                       200,
                                       "application/json",
                                       R"({"status":{"infocode":1000},"pois":[]})",
                                       {}});
    TiandituService service;
    const QString keyword = QStringLiteral(R"(The "Red" Gate & 门)");
    QVERIFY(settle(service.search(keyword, "116.3,39.85,116.48,39.96")));

    const TiandituStandIn::Request request = m_standIn.requests().last();
    QCOMPARE(request.url.path(), QStringLiteral("/v2/search"));
    QCOMPARE(QUrlQuery(request.url).queryItems().size(), 3);
    QCOMPARE(parameter(request.url, "postStr"),
             QStringLiteral(R"({"keyWord":"The \"Red\" Gate & 门","level":"15",)"
                            R"("mapBound":"116.3,39.85,116.48,39.96","queryType":"7",)"
                            R"("start":"0","count":"10"})"));
    QCOMPARE(parameter(request.url, "type"), QStringLiteral("query"));
    QCOMPARE(parameter(request.url, "tk"), Key);
    QVERIFY(request.headers.value("user-agent").endsWith("(com.zeroziz.native)"));

    // The request and the reply are in the debug log, the key is not.
    QVERIFY(!g_log.isEmpty());
    QVERIFY2(g_log.first().startsWith("Search Request: http://" + m_standIn.host() +
                                      "/v2/search?postStr={\"keyWord\""),
             qPrintable(g_log.first()));
    QVERIFY(g_log.contains(R"(Search Response: {"status":{"infocode":1000},"pois":[]})"));
    for (const QString &line : std::as_const(g_log))
        QVERIFY2(!line.contains(Key), qPrintable(line));
}

void TestTiandituService::answers_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("outcome");
    QTest::addColumn<QString>("logged");
}

void TestTiandituService::geocode_data()
{
    answers_data();
    const QVariant stays;
    QTest::newRow("an address") << Behaviour::Answer << 200 << QByteArray("application/json")
                                << QByteArray(R"({"status":"0","result":{"formatted_address":"",)"
                                              R"("addressComponent":{"address":"东城区"}}})")
                                << QVariant("东城区") << "";
    QTest::newRow("any content type")
        << Behaviour::Answer << 200 << QByteArray("text/html")
        << QByteArray(R"({"status":"0","result":{}})") << QVariant("") << "";
    QTest::newRow("status the number 0")
        << Behaviour::Answer << 200 << QByteArray("application/json")
        << QByteArray(R"({"status":0,"result":{}})") << stays << "";
    QTest::newRow("plain text") << Behaviour::Answer << 200 << QByteArray("text/plain")
                                << QByteArray("busy") << stays
                                << "Geocoding error: The geocoder sent a reply that is not a JSON "
                                   "object";
    QTest::newRow("HTTP 500") << Behaviour::Answer << 500 << QByteArray("application/json")
                              << QByteArray(R"({"status":"0","result":{}})") << stays
                              << "Geocoding error: The map service answered with HTTP status 500";
    QTest::newRow("dropped connection") << Behaviour::Drop << 0 << QByteArray() << QByteArray()
                                        << stays << "Geocoding error: Cannot reach the map service";
    QTest::newRow("no answer before the deadline")
        << Behaviour::Hold << 0 << QByteArray() << QByteArray() << stays
        << "Geocoding error: The map service did not answer within 300 ms";
    QTest::newRow("too large, announced")
        << Behaviour::Flood << 0 << QByteArray() << QByteArray() << stays
        << "Geocoding error: The map service sent a reply larger than 1048576 bytes";
    QTest::newRow("too large, unannounced")
        << Behaviour::FloodUnannounced << 0 << QByteArray() << QByteArray() << stays
        << "Geocoding error: The map service sent a reply larger than 1048576 bytes";
    QTest::newRow("a redirect is not followed")
        << Behaviour::Redirect << 0 << QByteArray() << QByteArray() << stays
        << "Geocoding error: The map service answered with HTTP status 302";
}

void TestTiandituService::geocode()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QVariant, outcome);
    QFETCH(QString, logged);

    m_standIn.setAnswer("/geocoder", {behaviour, status, contentType, body, "/moved"});
    // Where a followed redirect would land: an address that must not show.
    m_standIn.setAnswer("/moved", {Behaviour::Answer,
                                   200,
                                   "application/json",
                                   R"({"status":"0","result":{"formatted_address":"X"}})",
                                   {}});
    TiandituService service;
    service.setDeadline(300);
    const qsizetype before = m_standIn.requests().size();
    const std::optional<QVariantMap> reply = settle(service.geocode(39.9, 116.4));
    QVERIFY(reply);
    QCOMPARE(reply->value("address"), outcome);
    QCOMPARE(reply->contains("address"), outcome.isValid());
    // Nothing followed the redirect. (Qt itself sends a GET again once when the
    // connection drops before any answer.)
    for (qsizetype i = before; i < m_standIn.requests().size(); ++i)
        QCOMPARE(m_standIn.requests().at(i).url.path(), QStringLiteral("/geocoder"));
    if (logged.isEmpty())
        QVERIFY(g_log.isEmpty());
    else
        QVERIFY2(!g_log.isEmpty() && g_log.first().startsWith(logged),
                 qPrintable(g_log.join('\n')));
}

void TestTiandituService::search_data()
{
    answers_data();
    const QVariant stays;
    const QByteArray places = R"({"status":{"infocode":"1000"},"pois":[{"name":"天安门",)"
                              R"("lonlat":"116.391231,39.907334"},{"name":"故宫"}]})";
    QTest::newRow("places") << Behaviour::Answer << 200 << QByteArray("application/json") << places
                            << QVariant(2) << "";
    QTest::newRow("no results") << Behaviour::Answer << 200 << QByteArray("application/json")
                                << QByteArray(R"({"status":{"infocode":1001}})") << QVariant(0)
                                << "Search failed or no results: infocode=1001, pois=0";
    QTest::newRow("plain text") << Behaviour::Answer << 200 << QByteArray("text/plain")
                                << QByteArray("quota exceeded") << QVariant(0)
                                << "Response is string: quota exceeded";
    QTest::newRow("a JSON array leaves the list")
        << Behaviour::Answer << 200 << QByteArray("application/json") << QByteArray("[]") << stays
        << "";
    QTest::newRow("HTTP 404") << Behaviour::Answer << 404 << QByteArray("text/html")
                              << QByteArray("<h1>no</h1>") << QVariant(0)
                              << "Search error: The map service answered with HTTP status 404";
    QTest::newRow("dropped connection") << Behaviour::Drop << 0 << QByteArray() << QByteArray()
                                        << QVariant(0) << "Search error: Cannot reach";
    QTest::newRow("no answer before the deadline")
        << Behaviour::Hold << 0 << QByteArray() << QByteArray() << QVariant(0)
        << "Search error: The map service did not answer within 300 ms";
    QTest::newRow("too large") << Behaviour::FloodUnannounced << 0 << QByteArray() << QByteArray()
                               << QVariant(0)
                               << "Search error: The map service sent a reply larger than";
}

void TestTiandituService::search()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QVariant, outcome);
    QFETCH(QString, logged);

    m_standIn.setAnswer("/v2/search", {behaviour, status, contentType, body, "/moved"});
    TiandituService service;
    service.setDeadline(300);
    const std::optional<QVariantMap> reply = settle(service.search("park", "1,2,3,4"));
    QVERIFY(reply);
    QCOMPARE(reply->contains("places"), outcome.isValid());
    if (outcome.isValid())
        QCOMPARE(reply->value("places").toList().size(), outcome.toInt());

    // The request line first, then what came back.
    QVERIFY(g_log.first().startsWith("Search Request: "));
    const QStringList after = g_log.mid(1);
    if (!logged.isEmpty()) {
        const bool found = std::any_of(after.cbegin(), after.cend(), [&](const QString &line) {
            return line.startsWith(logged);
        });
        QVERIFY2(found, qPrintable(g_log.join('\n')));
    }
}

void TestTiandituService::noHostSettlesLater()
{
    AppConfig config = AppConfig::current();
    config.tiandituHost.clear();
    AppConfig::setCurrent(config);
    TiandituService service;
    config.tiandituHost = m_standIn.host();
    AppConfig::setCurrent(config);

    const qsizetype before = m_standIn.requests().size();
    ApiCall *call = service.geocode(39.9, 116.4);
    // Not settled before the caller could attach its handlers.
    QVERIFY(!call->isDone());
    const std::optional<QVariantMap> reply = settle(call);
    QVERIFY(reply);
    QVERIFY(reply->isEmpty());
    QVERIFY(g_log.contains("Geocoding error: No map service host is configured"));
    QCOMPARE(m_standIn.requests().size(), before);
}

QTEST_GUILESS_MAIN(TestTiandituService)
#include "tst_tiandituservice.moc"
