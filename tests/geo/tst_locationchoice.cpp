// Where the location picker's pin goes: the start position, a place chosen from the search
// results, and which geocoder answers may label the position chosen now.
#include "JsonFixture.h"
#include "geo/GeocodeSequence.h"
#include "geo/LocationChoice.h"

#include <QtTest>

#include <limits>

class TestLocationChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void start_data();
    void start();
    void choosePlace_data();
    void choosePlace();
    void parse_data();
    void parse();
    void placeTexts_data();
    void placeTexts();
    void geocodeOrder_data();
    void geocodeOrder();
};

void TestLocationChoice::start_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("known");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a position") << 22.543096 << 114.057865 << true;
    QTest::newRow("negative") << -33.8688 << -151.2093 << true;
    QTest::newRow("0 and 0") << 0.0 << 0.0 << false;
    QTest::newRow("22.5 and 0 counts as none") << 22.5 << 0.0 << false;
    QTest::newRow("0 and 114") << 0.0 << 114.0 << false;
    QTest::newRow("not a number") << nan << 114.0 << false;
}

void TestLocationChoice::start()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(bool, known);

    const LocationChoice::Start start = LocationChoice::start(latitude, longitude);
    QCOMPARE(start.known, known);
    QCOMPARE(start.position.latitude, known ? latitude : 39.907334);
    QCOMPARE(start.position.longitude, known ? longitude : 116.391231);
}

void TestLocationChoice::choosePlace_data()
{
    QTest::addColumn<QString>("placeJson");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("name");

    QTest::newRow("longitude first")
        << R"({"name":"天安门","lonlat":"116.391231,39.907334"})" << true << "39.907334"
        << "116.391231"
        << "天安门";
    QTest::newRow("no name") << R"({"lonlat":"1,2"})" << true << "2"
                             << "1"
                             << "";
    QTest::newRow("blanks kept for the parse")
        << R"({"name":"A","lonlat":"116.3, 39.9"})" << true << " 39.9"
        << "116.3"
        << "A";
    QTest::newRow("no lonlat cannot be chosen") << R"({"name":"A"})" << false << ""
                                                << ""
                                                << "";
    QTest::newRow("one piece") << R"({"name":"A","lonlat":"116.3"})" << false << ""
                               << ""
                               << "";
    QTest::newRow("three pieces") << R"({"name":"A","lonlat":"1,2,3"})" << false << ""
                                  << ""
                                  << "";
    QTest::newRow("a number") << R"({"name":"A","lonlat":116})" << false << ""
                              << ""
                              << "";
    QTest::newRow("empty pieces pass here, fail the parse") << R"({"lonlat":","})" << true << ""
                                                            << ""
                                                            << "";
}

void TestLocationChoice::choosePlace()
{
    QFETCH(QString, placeJson);
    QFETCH(bool, chosen);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, name);

    const std::optional<LocationChoice::Place> place =
        LocationChoice::choose(JsonFixture::object(placeJson));
    QCOMPARE(place.has_value(), chosen);
    if (!place)
        return;
    QCOMPARE(place->latitude, latitude);
    QCOMPARE(place->longitude, longitude);
    QCOMPARE(place->name, name);
}

void TestLocationChoice::parse_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    QTest::newRow("plain") << "39.907334"
                           << "116.391231" << true << 39.907334 << 116.391231;
    QTest::newRow("blanks") << " 39.9 "
                            << "116.3" << true << 39.9 << 116.3;
    QTest::newRow("negative") << "-33.8688"
                              << "-151.2093" << true << -33.8688 << -151.2093;
    QTest::newRow("empty") << ""
                           << "116.3" << false << 0.0 << 0.0;
    QTest::newRow("words") << "north"
                           << "116.3" << false << 0.0 << 0.0;
    QTest::newRow("comma decimal") << "39,9"
                                   << "116.3" << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "nan"
                                  << "116.3" << false << 0.0 << 0.0;
    QTest::newRow("infinite") << "39.9"
                              << "inf" << false << 0.0 << 0.0;
    QTest::newRow("latitude beyond the pole") << "91"
                                              << "116.3" << false << 0.0 << 0.0;
    QTest::newRow("longitude beyond 180") << "39.9"
                                          << "180.5" << false << 0.0 << 0.0;
    QTest::newRow("the edges") << "-90"
                               << "180" << true << -90.0 << 180.0;
}

void TestLocationChoice::parse()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, parsed);
    QFETCH(double, lat);
    QFETCH(double, lon);

    const std::optional<GeoPoint> point = LocationChoice::parse(latitude, longitude);
    QCOMPARE(point.has_value(), parsed);
    if (!point)
        return;
    QCOMPARE(point->latitude, lat);
    QCOMPARE(point->longitude, lon);
}

void TestLocationChoice::placeTexts_data()
{
    QTest::addColumn<QString>("placeJson");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");

    QTest::newRow("both") << R"({"name":"故宫","address":"景山前街4号"})"
                          << "故宫"
                          << "景山前街4号";
    QTest::newRow("neither") << "{}"
                             << ""
                             << "";
    QTest::newRow("null and number") << R"({"name":null,"address":4})"
                                     << ""
                                     << "4";
}

void TestLocationChoice::placeTexts()
{
    QFETCH(QString, placeJson);
    QFETCH(QString, name);
    QFETCH(QString, address);
    const QVariantMap place = JsonFixture::object(placeJson);
    QCOMPARE(LocationChoice::placeName(place), name);
    QCOMPARE(LocationChoice::placeAddress(place), address);
    // A result that is no object shows two empty lines.
    QCOMPARE(LocationChoice::placeName(QVariant("odd")), QString());
}

void TestLocationChoice::geocodeOrder_data()
{
    // Each step is "ask P" (a request for position P; tickets count from 1) or
    // "answer T at P yes|no" (the answer to ticket T arrives while the pin is at P, and
    // whether it may label it). A is the start, B a drag away, C a hair's breadth from A.
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("in order") << QStringList{"ask A", "answer 1 at A yes", "ask B",
                                             "answer 2 at B yes"};
    QTest::newRow("an answer for a position already left")
        << QStringList{"ask A", "ask B", "answer 1 at B no", "answer 2 at B yes"};
    QTest::newRow("an answer older than the one shown")
        << QStringList{"ask A", "ask B", "ask A", "answer 3 at A yes", "answer 1 at A no"};
    QTest::newRow("an older answer for the same spot, nothing newer shown yet")
        << QStringList{"ask A", "ask B", "ask A", "answer 1 at A yes", "answer 3 at A yes"};
    QTest::newRow("the left position's answer after a newer one")
        << QStringList{"ask A", "ask B", "answer 2 at B yes", "answer 1 at B no"};
    QTest::newRow("the same answer twice")
        << QStringList{"ask A", "answer 1 at A yes", "answer 1 at A no"};
    QTest::newRow("a ticket never given") << QStringList{"ask A", "answer 7 at A no"};
    QTest::newRow("positions compare exactly") << QStringList{"ask A", "answer 1 at C no"};
}

void TestLocationChoice::geocodeOrder()
{
    QFETCH(QStringList, steps);

    const QHash<QString, GeoPoint> positions = {{"A", {39.907334, 116.391231}},
                                                {"B", {39.915, 116.404}},
                                                {"C", {39.907334000000006, 116.391231}}};
    GeocodeSequence sequence;
    int expectedTicket = 1;
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        if (words.first() == "ask") {
            const GeoPoint at = positions.value(words.at(1));
            QCOMPARE(sequence.begin(at.latitude, at.longitude), expectedTicket++);
            continue;
        }
        const GeoPoint at = positions.value(words.at(3));
        QVERIFY2(sequence.accept(words.at(1).toInt(), at.latitude, at.longitude) ==
                     (words.at(4) == "yes"),
                 qPrintable(step));
    }
}

QTEST_GUILESS_MAIN(TestLocationChoice)
#include "tst_locationchoice.moc"
