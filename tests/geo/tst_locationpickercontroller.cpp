// The location picker's work without a window, against the cloud emulator and its geocoder
// and place search: where it starts, the geocoder's answers (late ones included), the device
// position, the place search and a place chosen from it, storing the position with its
// refusals, and leaving while an answer is on its way.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "geo/LocationPickerController.h"
#include "geo/PlaceListModel.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

const QString Ridge = QStringLiteral("861234056000101"); // 30.3456, 119.4421
const QString GeocoderPath = QStringLiteral("/geocoder");
const QString SearchPath = QStringLiteral("/v2/search");
const QString SavePath = QStringLiteral("/apiAppCamera/setLocationCamera");

QJsonObject geocoderAnswer(const QString &address)
{
    return {{"body", QString::fromUtf8(
                         QJsonDocument(QJsonObject{
                                           {"status", "0"},
                                           {"result", QJsonObject{{"formatted_address", address}}},
                                       })
                             .toJson(QJsonDocument::Compact))}};
}

QJsonObject faultAt(const QString &path, QJsonObject fault)
{
    fault.insert("path", path);
    return fault;
}

} // namespace

class TestLocationPickerController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void start_data();
    void start();
    void geocoderAnswers_data();
    void geocoderAnswers();
    void answerForAPositionLeftIsDropped();
    void devicePosition();
    void searchAnswers_data();
    void searchAnswers();
    void searchStartsEmptyEachTime();
    void choosePlace_data();
    void choosePlace();
    void save_data();
    void save();
    void locatingHoldsTheSave();
    void leavingDuringARequest_data();
    void leavingDuringARequest();

private:
    void open(double latitude, double longitude);
    bool waitForAddresses();
    QList<QVariantMap> queriesTo(const QString &path);
    QStringList texts() const;
    QStringList placeNames() const;

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<LocationPickerController> m_controller;
    std::unique_ptr<QSignalSpy> m_messages;
    std::unique_ptr<QSignalSpy> m_moves;
    std::unique_ptr<QSignalSpy> m_stored;
};

void TestLocationPickerController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("picker-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestLocationPickerController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(
        m_emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"))));
    m_controller = std::make_unique<LocationPickerController>();
    m_controller->setImei(Ridge);
    m_messages =
        std::make_unique<QSignalSpy>(m_controller.get(), &LocationPickerController::message);
    m_moves =
        std::make_unique<QSignalSpy>(m_controller.get(), &LocationPickerController::moveRequested);
    m_stored = std::make_unique<QSignalSpy>(m_controller.get(), &LocationPickerController::stored);
}

void TestLocationPickerController::cleanup()
{
    m_messages.reset();
    m_moves.reset();
    m_stored.reset();
    m_controller.reset();
    m_emulator.release();
    m_emulator.clearFaults();
}

void TestLocationPickerController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestLocationPickerController::open(double latitude, double longitude)
{
    m_controller->start(latitude, longitude);
}

// Every geocoder answer asked for so far has come.
bool TestLocationPickerController::waitForAddresses()
{
    return QTest::qWaitFor([this] { return !m_controller->isGeocoding(); }, 15000);
}

QList<QVariantMap> TestLocationPickerController::queriesTo(const QString &path)
{
    QList<QVariantMap> queries;
    const QJsonArray requests = m_emulator.requestsTo(path);
    for (const QJsonValue &request : requests) {
        QVariantMap items;
        for (const QJsonValue &item : request.toObject().value("queryItems").toArray())
            items.insert(item.toArray().at(0).toString(), item.toArray().at(1).toString());
        queries << items;
    }
    return queries;
}

QStringList TestLocationPickerController::texts() const
{
    QStringList shown;
    for (const QList<QVariant> &message : std::as_const(*m_messages))
        shown << message.at(0).toString();
    return shown;
}

QStringList TestLocationPickerController::placeNames() const
{
    QStringList names;
    PlaceListModel *places = m_controller->places();
    for (int row = 0; row < places->rowCount(); ++row)
        names << places->data(places->index(row), PlaceListModel::NameRole).toString();
    return names;
}

void TestLocationPickerController::start_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("known");
    QTest::newRow("the camera's position") << 30.3456 << 119.4421 << true;
    QTest::newRow("no position") << 0.0 << 0.0 << false;
    QTest::newRow("a longitude of 0 counts as none") << 22.5 << 0.0 << false;
}

void TestLocationPickerController::start()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(bool, known);

    QSignalSpy locate(m_controller.get(), &LocationPickerController::locateRequested);
    open(latitude, longitude);
    QCOMPARE(locate.size(), known ? 0 : 1);
    QCOMPARE(m_controller->isGeocoding(), known);
    QCOMPARE(m_controller->currentLatitude(), known ? latitude : 39.907334);
    QCOMPARE(m_controller->currentLongitude(), known ? longitude : 116.391231);
    QCOMPARE(m_controller->coordinatesText(), known ? QStringLiteral("30.345600, 119.442100")
                                                    : QStringLiteral("39.907334, 116.391231"));
    QCOMPARE(m_controller->address(), QString());
    QVERIFY(waitForAddresses());
    QCOMPARE(m_moves->size(), 0);
    if (!known) {
        QCOMPARE(m_emulator.requestsTo(GeocoderPath).size(), 0);
        return;
    }
    QCOMPARE(queriesTo(GeocoderPath).size(), 1);
    QCOMPARE(queriesTo(GeocoderPath).constFirst().value("postStr").toString(),
             QStringLiteral(R"({"lon":119.4421,"lat":30.3456,"ver":1})"));
    // The service's address of the nearest place.
    QVERIFY2(m_controller->address().contains(u"天目山"), qPrintable(m_controller->address()));
    QCOMPARE(texts(), QStringList());
}

void TestLocationPickerController::geocoderAnswers_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("address");

    QTest::newRow("the street when the formatted address is empty")
        << QJsonObject{{"body", R"({"status":"0","result":{"formatted_address":"",)"
                                R"("addressComponent":{"address":"Side Road 5"}}})"}}
        << "Side Road 5";
    QTest::newRow("status the number 0: unchanged")
        << QJsonObject{{"body", R"({"status":0,"result":{"formatted_address":"Numbered"}})"}} << "";
    QTest::newRow("status 1: unchanged")
        << QJsonObject{{"body", R"({"status":"1","msg":"bad"})"}} << "";
    QTest::newRow("HTTP 500: unchanged") << QJsonObject{{"status", 500}} << "";
    QTest::newRow("plain text: unchanged")
        << QJsonObject{{"body", "ok"}, {"contentType", "text/plain"}} << "";
    QTest::newRow("no connection: unchanged") << QJsonObject{{"drop", true}} << "";
}

// The geocoder's answers; nothing of an unusable one reaches the user.
void TestLocationPickerController::geocoderAnswers()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, address);

    QVERIFY(m_emulator.setFault(faultAt(GeocoderPath, fault)));
    open(30.3456, 119.4421);
    QVERIFY(waitForAddresses());
    QVERIFY(!m_emulator.requestsTo(GeocoderPath).isEmpty());
    QCOMPARE(m_controller->address(), address);
    QCOMPARE(texts(), QStringList());
}

// An answer that arrives after the user moved on never labels the new position.
void TestLocationPickerController::answerForAPositionLeftIsDropped()
{
    QJsonObject stale = faultAt(GeocoderPath, geocoderAnswer(QStringLiteral("Stale Place")));
    stale.insert("hold", true);
    stale.insert("count", 1);
    QVERIFY(m_emulator.setFault(stale));
    open(30.3456, 119.4421);
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(GeocoderPath), 1, 15000);
    m_controller->mapMoved(30.3, 119.5);
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->address().isEmpty(), 15000);
    const QString current = m_controller->address();
    QVERIFY(current != u"Stale Place");
    QCOMPARE(m_emulator.release(GeocoderPath), 1);
    QVERIFY(waitForAddresses());
    QCOMPARE(m_controller->address(), current);
    QCOMPARE(queriesTo(GeocoderPath).size(), 2);
}

void TestLocationPickerController::devicePosition()
{
    open(0, 0);
    m_controller->devicePositionFound(30.2418, 120.1499);
    QCOMPARE(m_controller->coordinatesText(), QStringLiteral("30.241800, 120.149900"));
    QCOMPARE(m_moves->size(), 1);
    QCOMPARE(m_moves->constFirst(), (QList<QVariant>{30.2418, 120.1499, 16}));
    QVERIFY(waitForAddresses());
    QVERIFY2(m_controller->address().contains(u"西湖"), qPrintable(m_controller->address()));

    m_controller->devicePositionFailed(QStringLiteral("Location permissions are denied"));
    QCOMPARE(texts(), QStringList{"Location failed: Location permissions are denied"});
    QCOMPARE(m_controller->currentLatitude(), 30.2418);
}

void TestLocationPickerController::searchAnswers_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("choosable");

    const QString place = QStringLiteral(R"({"name":"Ranger Hut","address":"Trail 7",)"
                                         R"("lonlat":"119.5,30.4"})");
    QTest::newRow("infocode 1000 as text")
        << QJsonObject{{"body", R"({"status":{"infocode":"1000"},"pois":[)" + place + "]}"}}
        << QStringList{"Ranger Hut"} << true;
    QTest::newRow("infocode 1000 as a number")
        << QJsonObject{{"body", R"({"status":{"infocode":1000},"pois":[)" + place + "]}"}}
        << QStringList{"Ranger Hut"} << true;
    QTest::newRow("another infocode")
        << QJsonObject{{"body", R"({"status":{"infocode":2004},"pois":[)" + place + "]}"}}
        << QStringList{} << false;
    QTest::newRow("plain text") << QJsonObject{{"body", "busy"}, {"contentType", "text/plain"}}
                                << QStringList{} << false;
    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}} << QStringList{} << false;
    QTest::newRow("no connection") << QJsonObject{{"drop", true}} << QStringList{} << false;
    QTest::newRow("a place without lonlat cannot be chosen")
        << QJsonObject{{"body", R"({"status":{"infocode":1000},"pois":[{"name":"Nowhere"}]})"}}
        << QStringList{"Nowhere"} << false;
    QTest::newRow("a lonlat of three pieces cannot be chosen")
        << QJsonObject{{"body", R"({"status":{"infocode":1000},"pois":[{"name":"Odd",)"
                                R"("lonlat":"1,2,3"}]})"}}
        << QStringList{"Odd"} << false;
}

// The result list each kind of answer leaves, after a first search that filled it.
void TestLocationPickerController::searchAnswers()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QStringList, names);
    QFETCH(bool, choosable);

    open(30.3456, 119.4421);
    QVERIFY(waitForAddresses());
    m_controller->beginSearch(119.4, 30.3, 119.5, 30.4);
    m_controller->search(QStringLiteral("Temple"));
    QVERIFY(m_controller->isSearching());
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isSearching(), 15000);
    QVERIFY(!placeNames().isEmpty());
    const QVariantMap query = queriesTo(SearchPath).constFirst();
    QCOMPARE(
        query.value("postStr").toString(),
        QStringLiteral(R"({"keyWord":"Temple","level":"15","mapBound":"119.4,30.3,119.5,30.4",)"
                       R"("queryType":"7","start":"0","count":"10"})"));
    QCOMPARE(query.value("type").toString(), QStringLiteral("query"));

    QVERIFY(m_emulator.setFault(faultAt(SearchPath, fault)));
    m_controller->search(QStringLiteral("Hut"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isSearching(), 15000);
    QCOMPARE(placeNames(), names);
    if (names.isEmpty())
        return;
    QCOMPARE(m_controller->choosePlace(0), choosable);
    QCOMPARE(m_controller->currentLatitude(), choosable ? 30.4 : 30.3456);
    QCOMPARE(m_controller->address().startsWith(u"Ranger Hut"), choosable);
    QCOMPARE(texts(), QStringList());
}

// A dialog opened again starts empty, and an answer to the search of a closed one is dropped;
// the empty text searches nothing.
void TestLocationPickerController::searchStartsEmptyEachTime()
{
    m_controller->beginSearch(119.4, 30.3, 119.5, 30.4);
    m_controller->search(QString());
    QVERIFY(!m_controller->isSearching());
    m_controller->search(QStringLiteral("Temple"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isSearching(), 15000);
    QVERIFY(!placeNames().isEmpty());
    QCOMPARE(m_emulator.requestsTo(SearchPath).size(), 1);

    QVERIFY(m_emulator.hold(SearchPath));
    m_controller->search(QStringLiteral("Temple"));
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(SearchPath), 1, 15000);
    m_controller->beginSearch(119.4, 30.3, 119.5, 30.4);
    QVERIFY(!m_controller->isSearching());
    QCOMPARE(placeNames(), QStringList());
    QSignalSpy reset(m_controller->places(), &QAbstractItemModel::modelReset);
    QCOMPARE(m_emulator.release(SearchPath), 1);
    // A search of the new dialog, answered after the old one, is the one that shows.
    m_controller->search(QStringLiteral("Ranger"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isSearching(), 15000);
    QCOMPARE(reset.size(), 1);
}

void TestLocationPickerController::choosePlace_data()
{
    QTest::addColumn<QString>("lonlat");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("moves");
    QTest::newRow("a place") << "116.391231,39.907334" << true << true;
    QTest::newRow("blanks around the numbers") << " 116.5 , 39.5 " << true << true;
    QTest::newRow("two pieces that are no numbers: closes, nothing changes")
        << "east,north" << true << false;
    QTest::newRow("a latitude beyond the pole") << "116.5,95" << true << false;
    QTest::newRow("one piece") << "116.5" << false << false;
}

void TestLocationPickerController::choosePlace()
{
    QFETCH(QString, lonlat);
    QFETCH(bool, closes);
    QFETCH(bool, moves);

    open(30.3456, 119.4421);
    QVERIFY(waitForAddresses());
    const QString before = m_controller->address();
    const QString pois = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"status", QJsonObject{{"infocode", 1000}}},
                                  {"pois", QJsonArray{QJsonObject{{"name", "Gate"},
                                                                  {"address", "Gate Road"},
                                                                  {"lonlat", lonlat}}}}})
            .toJson(QJsonDocument::Compact));
    QVERIFY(m_emulator.setFault({{"path", SearchPath}, {"body", pois}}));
    m_controller->beginSearch(116, 39, 117, 40);
    m_controller->search(QStringLiteral("Gate"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isSearching(), 15000);
    PlaceListModel *places = m_controller->places();
    QCOMPARE(places->data(places->index(0), PlaceListModel::AddressRole).toString(),
             QStringLiteral("Gate Road"));
    // Until the geocoder answers, the place's name labels it.
    QVERIFY(m_emulator.hold(GeocoderPath));
    m_emulator.clearRequests();
    QCOMPARE(m_controller->choosePlace(0), closes);
    QCOMPARE(m_moves->size(), moves ? 1 : 0);
    if (!moves) {
        QCOMPARE(m_controller->currentLatitude(), 30.3456);
        QCOMPARE(m_controller->address(), before);
        QVERIFY(!m_controller->isGeocoding());
        return;
    }
    const QList<QVariant> move = m_moves->constFirst();
    QCOMPARE(move.at(2).toInt(), 16);
    QCOMPARE(m_controller->currentLatitude(), move.at(0).toDouble());
    QCOMPARE(m_controller->currentLongitude(), move.at(1).toDouble());
    QCOMPARE(m_controller->address(), QStringLiteral("Gate"));
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(GeocoderPath), 1, 15000);
    QCOMPARE(m_emulator.release(GeocoderPath), 1);
    QVERIFY(waitForAddresses());
    QVERIFY(m_controller->address() != u"Gate");
}

void TestLocationPickerController::save_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");

    QTest::newRow("stored") << QJsonObject{} << "Location Updated" << true;
    QTest::newRow("refused") << QJsonObject{{"refusal",
                                             QJsonObject{{"code", 500}, {"msg", "refused"}}}}
                             << "Save failed: Exception: refused" << false;
    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}} << "Save failed: " << false;
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>busy</html>"},
                                             {"contentType", "text/html"}}
                              << "Save failed: " << false;
}

void TestLocationPickerController::save()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(bool, stored);

    open(30.3456, 119.4421);
    QVERIFY(waitForAddresses());
    m_controller->mapMoved(30.35, 119.45);
    QVERIFY(waitForAddresses());
    const QString address = m_controller->address();
    QVERIFY(!address.isEmpty());
    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(faultAt(SavePath, fault)));
    m_controller->save();
    QVERIFY(m_controller->isBusy());
    // Pressed again while it runs: nothing more is sent.
    m_controller->save();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->size(), 1, 15000);
    QVERIFY2(texts().constFirst().startsWith(message), qPrintable(texts().constFirst()));
    QVERIFY(texts().constFirst().size() > QStringLiteral("Save failed: ").size());
    QCOMPARE(m_stored->size(), stored ? 1 : 0);
    // Confirm Location stays disabled while the page closes, and comes back after a failure.
    QCOMPARE(m_controller->isBusy(), stored);
    const QJsonArray saves = m_emulator.requestsTo(SavePath);
    QCOMPARE(saves.size(), 1);
    QCOMPARE(
        QJsonDocument::fromJson(saves.at(0).toObject().value("body").toString().toUtf8()).object(),
        (QJsonObject{{"imei", Ridge},
                     {"longitude", 119.45},
                     {"latitude", 30.35},
                     {"locationName", address}}));
    const QJsonObject camera = m_emulator.device(Ridge).value("camera").toObject();
    QCOMPARE(camera.value("latitude").toDouble(), stored ? 30.35 : 30.3456);
}

void TestLocationPickerController::locatingHoldsTheSave()
{
    open(0, 0);
    m_controller->setLocating(true);
    QVERIFY(m_controller->isBusy());
    m_controller->save();
    m_controller->setLocating(false);
    QVERIFY(!m_controller->isBusy());
    m_controller->save();
    QTRY_COMPARE_WITH_TIMEOUT(m_stored->size(), 1, 15000);
    // The start point, without an address.
    const QJsonArray saves = m_emulator.requestsTo(SavePath);
    QCOMPARE(saves.size(), 1);
    QCOMPARE(
        QJsonDocument::fromJson(saves.at(0).toObject().value("body").toString().toUtf8()).object(),
        (QJsonObject{{"imei", Ridge},
                     {"longitude", 116.391231},
                     {"latitude", 39.907334},
                     {"locationName", ""}}));
}

void TestLocationPickerController::leavingDuringARequest_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the save") << SavePath;
    QTest::newRow("the geocoder") << GeocoderPath;
    QTest::newRow("the place search") << SearchPath;
}

// The page is left while an answer is held: when it comes, nothing changes and nothing is
// said.
void TestLocationPickerController::leavingDuringARequest()
{
    QFETCH(QString, path);

    if (path != GeocoderPath) {
        open(30.3456, 119.4421);
        QVERIFY(waitForAddresses());
    }
    QVERIFY(m_emulator.hold(path));
    if (path == SavePath) {
        m_controller->save();
    } else if (path == SearchPath) {
        m_controller->beginSearch(119.4, 30.3, 119.5, 30.4);
        m_controller->search(QStringLiteral("Temple"));
    } else {
        open(30.3456, 119.4421);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(path), 1, 15000);
    const QString address = m_controller->address();
    m_messages->clear();
    QSignalSpy reset(m_controller->places(), &QAbstractItemModel::modelReset);
    QList<QPointer<ApiCall>> calls;
    for (ApiCall *call : m_controller->findChildren<ApiCall *>())
        calls << call;

    m_controller->leave();
    QCOMPARE(m_emulator.release(path), 1);
    QCOMPARE(m_emulator.heldCount(path), 0);
    // The page's calls went with it, or (were they kept) have taken their answers.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(calls.begin(), calls.end(),
                    [](const QPointer<ApiCall> &call) { return !call || call->isDone(); }),
        15000);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(m_stored->size(), 0);
    QCOMPARE(m_controller->address(), address);
    QCOMPARE(reset.size(), 0);
    // Nothing is sent from a page that was left.
    m_controller->save();
    m_controller->mapMoved(30.0, 119.0);
    m_controller->search(QStringLiteral("Temple"));
    QCOMPARE(m_controller->findChildren<ApiCall *>().size(), 0);
}

QTEST_GUILESS_MAIN(TestLocationPickerController)
#include "tst_locationpickercontroller.moc"
