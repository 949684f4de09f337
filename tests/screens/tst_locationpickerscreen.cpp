// The location picker in the real window, against the cloud emulator and its geocoder and
// place search: where it starts, the geocoder request for the centre and its answers (late
// ones included), dragging the map, the device position from an NMEA log and its three
// failures, the place search dialog, and storing the position.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "ConfigScreenTestCase.h"
#include "PositionSources.h"
#include "TestShard.h"
#include "l10n/AppLocalizations.h"
#include "map/MapView.h"
#include "mapcontent/TiandituLayers.h"
#include "ui/DevicePosition.h"
#include "ui/SnackQueue.h"

#include <QJsonDocument>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Ridge = QStringLiteral("861234056000101"); // 30.3456, 119.4421
const QString GeocoderPath = QStringLiteral("/geocoder");
const QString SearchPath = QStringLiteral("/v2/search");
const QString SavePath = QStringLiteral("/apiAppCamera/setLocationCamera");

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

class TestLocationPickerScreen : public ConfigScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void startsAtTheCamera();
    void tilesAreTheVectorPair();
    void draggingAsksForTheNewCentre();
    void devicePosition_data();
    void devicePosition();
    void devicePositionFailures_data();
    void devicePositionFailures();
    void searchAndChoose();
    void searchRequestForAwkwardText();
    void emptySearchSendsNothing();
    void saveFailureKeepsThePage();
    void leavingWhileTheSaveIsAnsweredShowsNothing();
    void screenshots();

private:
    QQuickItem *openPicker(double latitude, double longitude,
                           DevicePosition::SourceFactory source = {});
    QQuickItem *map() const { return item("pickerMap"); }
    QObject *controller() const
    {
        return m_page ? m_page->findChild<QObject *>(QStringLiteral("pickerController")) : nullptr;
    }
    double current(const char *coordinate) const
    {
        return controller()->property(coordinate).toDouble();
    }
    QString address() const { return textOf(item("addressText")); }
    bool openSearch();
    bool search(const QString &text);

    QTemporaryDir m_dir;
    QQuickItem *m_page = nullptr;
};

QQuickItem *TestLocationPickerScreen::openPicker(double latitude, double longitude,
                                                 DevicePosition::SourceFactory source)
{
    DevicePosition::setSourceFactory(
        source ? source : PositionSources::refusing(PositionSources::Refusal::NoSource));
    m_page = openPage(QStringLiteral("LocationPickerScreen"),
                      {{"imei", Ridge}, {"latitude", latitude}, {"longitude", longitude}});
    return m_page;
}

bool TestLocationPickerScreen::openSearch()
{
    if (!m_driver.click(item("searchButton")))
        return false;
    return QTest::qWaitFor(
        [this] {
            QObject *dialog = m_page->findChild<QObject *>(QStringLiteral("searchDialog"));
            return dialog && dialog->property("opened").toBool();
        },
        5000);
}

bool TestLocationPickerScreen::search(const QString &text)
{
    if (!m_driver.fill(shown("searchField"), text))
        return false;
    return m_driver.click(shown("searchGo"));
}

void TestLocationPickerScreen::startsAtTheCamera()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("Select Location"));
    QCOMPARE(textOf(item("coordinatesText")), QStringLiteral("30.345600, 119.442100"));
    QCOMPARE(map()->property("zoom").toDouble(), 15.0);
    QCOMPARE(map()->property("latitude").toDouble(), 30.3456);
    QCOMPARE(map()->property("bearing").toDouble(), 0.0);
    // The pin's tip is on the map's centre.
    QQuickItem *pin = item("centrePin");
    const QPointF tip = pin->mapToItem(
        map(), QPointF(pin->property("margin").toReal() + pin->property("pinWidth").toReal() / 2,
                       pin->property("margin").toReal() + pin->property("pinHeight").toReal()));
    QVERIFY(qAbs(tip.x() - map()->width() / 2) < 0.5 && qAbs(tip.y() - map()->height() / 2) < 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(!m_driver.emulator().requestsTo(GeocoderPath).isEmpty(), 10000);
    const QVariantMap query = queriesTo(GeocoderPath).constFirst();
    QCOMPARE(query.value("postStr").toString(),
             QStringLiteral(R"({"lon":119.4421,"lat":30.3456,"ver":1})"));
    QCOMPARE(query.value("type").toString(), QStringLiteral("geocode"));
    QCOMPARE(query.value("tk").toString(), QString::fromLatin1(EmulatorProcess::DefaultTileKey));
    const QJsonObject request = m_driver.emulator().requestsTo(GeocoderPath).at(0).toObject();
    QVERIFY(request.value("headers")
                .toObject()
                .value("user-agent")
                .toString()
                .contains(u"(com.zeroziz.native)"));
    QVERIFY(!request.value("headers").toObject().contains("token"));
    // The service's address of the nearest place.
    QTRY_VERIFY(address().contains(u"天目山"));
    QVERIFY(item("confirmLocationButton")->isEnabled());
}

void TestLocationPickerScreen::tilesAreTheVectorPair()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QQmlListReference layers(map(), "layers");
    QCOMPARE(layers.count(), 2);
    QVERIFY(layers.at(0)->property("urlTemplate").toString().contains(u"T=vec_w&"));
    QVERIFY(layers.at(1)->property("urlTemplate").toString().contains(u"T=cva_w&"));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(layers.at(i)->property("userAgent").toString(),
                 TiandituLayers::userAgent(QStringLiteral("com.zeroziz.native")));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_driver.emulator().tileStats().value("byLayer").toObject().value("cva_w").toInt() > 0,
        10000);
}

void TestLocationPickerScreen::draggingAsksForTheNewCentre()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QTRY_VERIFY_WITH_TIMEOUT(!address().startsWith(u"Getting"), 10000);
    m_driver.emulator().clearRequests();
    const QPointF centre = map()->mapToScene({map()->width() / 2, map()->height() / 2});
    // Drag the map north-west: the centre moves south-east.
    drag(centre, QPointF(-150, -100));
    QTRY_VERIFY(current("currentLongitude") > 119.4421);
    const double latitude = current("currentLatitude");
    const double longitude = current("currentLongitude");
    QVERIFY(latitude < 30.3456);
    QCOMPARE(map()->property("latitude").toDouble(), latitude);
    QCOMPARE(textOf(item("coordinatesText")), QString::number(latitude, 'f', 6) +
                                                  QStringLiteral(", ") +
                                                  QString::number(longitude, 'f', 6));
    QTRY_COMPARE(queriesTo(GeocoderPath).size(), 1);
    QCOMPARE(queriesTo(GeocoderPath).constFirst().value("postStr").toString(),
             QStringLiteral(R"({"lon":%1,"lat":%2,"ver":1})")
                 .arg(shortest(longitude), shortest(latitude)));

    // The page's own moves ask nothing more: the map came to rest, the answer came.
    QTRY_VERIFY(!map()->property("moving").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!controller()->property("geocoding").toBool(), 10000);
    QCOMPARE(queriesTo(GeocoderPath).size(), 1);
}

void TestLocationPickerScreen::devicePosition_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("no position") << 0.0 << 0.0;
    QTest::newRow("a longitude of 0 counts as none") << 22.5 << 0.0;
}

void TestLocationPickerScreen::devicePosition()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    QVERIFY(openPicker(latitude, longitude,
                       PositionSources::replaying(m_dir.filePath(QStringLiteral("fix.nmea")),
                                                  PositionSources::nmeaLog(30.2418, 120.1499))));
    // The fixed start point while the receiver searches, Confirm waiting for it.
    QCOMPARE(textOf(item("coordinatesText")), QStringLiteral("39.907334, 116.391231"));
    QVERIFY(!item("confirmLocationButton")->isEnabled());
    QVERIFY(item("confirmProgress"));
    QVERIFY(item("busyIndicator"));
    QTRY_VERIFY_WITH_TIMEOUT(item("confirmLocationButton")->isEnabled(), 15000);
    QVERIFY(qAbs(current("currentLatitude") - 30.2418) < 1e-5);
    QVERIFY(qAbs(current("currentLongitude") - 120.1499) < 1e-5);
    QCOMPARE(textOf(item("coordinatesText")), QStringLiteral("30.241800, 120.149900"));
    QTRY_COMPARE(map()->property("zoom").toDouble(), 16.0);
    QTRY_VERIFY(qAbs(map()->property("latitude").toDouble() - 30.2418) < 1e-6);
    QTRY_VERIFY_WITH_TIMEOUT(address().contains(u"西湖"), 10000);
    QVERIFY(!SnackQueue::instance()->isVisible());

    // Again from the button, after a drag away.
    drag(map()->mapToScene({map()->width() / 2, map()->height() / 2}), QPointF(100, 0));
    QTRY_VERIFY(current("currentLongitude") < 120.1499);
    QVERIFY(m_driver.click(item("myPositionButton")));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(current("currentLongitude") - 120.1499) < 1e-5, 15000);
}

void TestLocationPickerScreen::devicePositionFailures_data()
{
    using PositionSources::Refusal;
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("service off") << Refusal::ServiceOff
                                 << "Location failed: Location services are disabled.";
    QTest::newRow("denied when asked")
        << Refusal::DeniedWhenAsked << "Location failed: Location permissions are denied";
    QTest::newRow("denied for good")
        << Refusal::DeniedBeforeAsking
        << "Location failed: Location permissions are permanently denied";
}

void TestLocationPickerScreen::devicePositionFailures()
{
    QFETCH(PositionSources::Refusal, refusal);
    QFETCH(QString, message);

    QVERIFY(openPicker(0, 0, PositionSources::refusing(refusal)));
    QVERIFY(waitForMessage(message));
    QTRY_VERIFY(item("confirmLocationButton")->isEnabled());
    QCOMPARE(textOf(item("coordinatesText")), QStringLiteral("39.907334, 116.391231"));
    QCOMPARE(address(), QStringLiteral("Getting address..."));
    QCOMPARE(m_driver.emulator().requestsTo(GeocoderPath).size(), 0);

    // Confirming now stores the start point without a place name.
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(dismissMessages());
    QVERIFY(m_driver.click(item("confirmLocationButton")));
    QVERIFY(waitForMessage(QStringLiteral("Location Updated")));
    const QJsonObject startPoint{
        {"imei", Ridge}, {"longitude", 116.391231}, {"latitude", 39.907334}, {"locationName", ""}};
    QCOMPARE(bodiesTo(SavePath), QList<QJsonObject>{startPoint});
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.at(0).at(0).toBool());
    QVERIFY(waitForTopPage(QStringLiteral("authWrapper")));
    const QJsonObject camera = m_driver.emulator().device(Ridge).value("camera").toObject();
    QCOMPARE(camera.value("latitude").toDouble(), 39.907334);
    QCOMPARE(camera.value("locationName").toString(), QString());
}

void TestLocationPickerScreen::searchAndChoose()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QTRY_VERIFY_WITH_TIMEOUT(!address().startsWith(u"Getting"), 10000);
    const QString bounds = QStringList{shortest(map()->property("west").toDouble()),
                                       shortest(map()->property("south").toDouble()),
                                       shortest(map()->property("east").toDouble()),
                                       shortest(map()->property("north").toDouble())}
                               .join(u',');
    QVERIFY(openSearch());
    QVERIFY(!shown("searchResult0"));
    QVERIFY(search(QStringLiteral("Temple")));
    QTRY_VERIFY_WITH_TIMEOUT(shown("searchResult0"), 10000);
    const QVariantMap query = queriesTo(SearchPath).constLast();
    QCOMPARE(query.value("postStr").toString(),
             QStringLiteral(R"({"keyWord":"Temple","level":"15","mapBound":"%1","queryType":"7",)"
                            R"("start":"0","count":"10"})")
                 .arg(bounds));
    QCOMPARE(query.value("type").toString(), QStringLiteral("query"));
    QVERIFY(shown("searchResult1"));
    // Nearest first: the temple below the camera's mountain.
    QQuickItem *first = shown("searchResult0");
    QCOMPARE(first->property("name").toString(), QStringLiteral("禅源寺"));
    QVERIFY(!first->property("address").toString().isEmpty());

    // Until the geocoder answers, the place's name labels the pin.
    QVERIFY(m_driver.emulator().hold(GeocoderPath));
    m_driver.emulator().clearRequests();
    QVERIFY(m_driver.click(first));
    QTRY_VERIFY(!m_page->findChild<QObject *>(QStringLiteral("searchDialog")));
    QCOMPARE(current("currentLatitude"), 30.3229);
    QCOMPARE(current("currentLongitude"), 119.4462);
    QCOMPARE(address(), QStringLiteral("禅源寺"));
    QCOMPARE(textOf(item("coordinatesText")), QStringLiteral("30.322900, 119.446200"));
    QTRY_COMPARE(map()->property("zoom").toDouble(), 16.0);
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.emulator().heldCount(GeocoderPath), 1, 10000);
    QCOMPARE(address(), QStringLiteral("禅源寺"));
    QCOMPARE(m_driver.emulator().release(GeocoderPath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(address() != u"禅源寺", 10000);
    QVERIFY(address().contains(u"禅源"));
    QCOMPARE(queriesTo(GeocoderPath).constFirst().value("postStr").toString(),
             QStringLiteral(R"({"lon":119.4462,"lat":30.3229,"ver":1})"));

    // A new dialog starts empty.
    QVERIFY(openSearch());
    m_driver.settle();
    QVERIFY(!shown("searchResult0"));
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!m_page->findChild<QObject *>(QStringLiteral("searchDialog")));
    QCOMPARE(current("currentLatitude"), 30.3229);

    // Storing it: the numbers and the address as shown.
    m_driver.emulator().clearRequests();
    const QString shownAddress = address();
    QVERIFY(m_driver.click(item("confirmLocationButton")));
    QVERIFY(waitForMessage(QStringLiteral("Location Updated")));
    const QJsonObject temple{{"imei", Ridge},
                             {"longitude", 119.4462},
                             {"latitude", 30.3229},
                             {"locationName", shownAddress}};
    QCOMPARE(bodiesTo(SavePath), QList<QJsonObject>{temple});
    const QJsonObject camera = m_driver.emulator().device(Ridge).value("camera").toObject();
    QCOMPARE(camera.value("longitude").toDouble(), 119.4462);
    QCOMPARE(camera.value("locationName").toString(), shownAddress);
}

void TestLocationPickerScreen::searchRequestForAwkwardText()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QVERIFY(openSearch());
    const QString keyword = QStringLiteral(R"(Old "Trail" \ 5)");
    QVERIFY(search(keyword));
    QTRY_COMPARE_WITH_TIMEOUT(queriesTo(SearchPath).size(), 1, 10000);
    QTRY_VERIFY(!controller()->property("searching").toBool());
    const QString postStr = queriesTo(SearchPath).constFirst().value("postStr").toString();
    const QString start = QStringLiteral(R"({"keyWord":"Old \"Trail\" \\ 5","level":"15",)");
    QVERIFY2(postStr.startsWith(start), qPrintable(postStr));
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(postStr.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.value("keyWord").toString(), keyword);
    // A blank text is searched as it is.
    QVERIFY(search(QStringLiteral("   ")));
    QTRY_COMPARE_WITH_TIMEOUT(queriesTo(SearchPath).size(), 2, 10000);
}

void TestLocationPickerScreen::emptySearchSendsNothing()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QVERIFY(openSearch());
    QVERIFY(m_driver.click(shown("searchGo")));
    QVERIFY(m_driver.click(shown("searchField")));
    m_driver.key(Qt::Key_Return);
    // A search would be under way from the moment it was asked for.
    QVERIFY(!controller()->property("searching").toBool());
    QVERIFY(!shown("searchProgress"));
    QCOMPARE(m_driver.emulator().requestsTo(SearchPath).size(), 0);
}

void TestLocationPickerScreen::saveFailureKeepsThePage()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(m_driver.emulator().setFault({{"path", SavePath}, {"status", 500}, {"delayMs", 800}}));
    QVERIFY(m_driver.click(item("confirmLocationButton")));
    QTRY_VERIFY(!item("confirmLocationButton")->isEnabled());
    QVERIFY(item("confirmProgress"));
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackText().startsWith(u"Save failed: "), 10000);
    QTRY_VERIFY(item("confirmLocationButton")->isEnabled());
    QCOMPARE(topPage(), m_page);
    QCOMPARE(finished.size(), 0);
    // And again, now stored.
    m_driver.emulator().clearFaults();
    QVERIFY(dismissMessages());
    QVERIFY(m_driver.click(item("confirmLocationButton")));
    QVERIFY(waitForMessage(QStringLiteral("Location Updated")));
    QTRY_COMPARE(finished.size(), 1);
}

// Back while the cloud holds the answer to the save: when it comes, nothing shows and the page
// hands back nothing.
void TestLocationPickerScreen::leavingWhileTheSaveIsAnsweredShowsNothing()
{
    QVERIFY(openPicker(30.3456, 119.4421));
    QSignalSpy finished(m_page, SIGNAL(finished(bool)));
    QVERIFY(leaveDuringRequest(
        SavePath, [this] { return m_driver.click(item("confirmLocationButton")); },
        [this] {
            m_driver.key(Qt::Key_Escape);
            return waitForTopPage(QStringLiteral("authWrapper"));
        }));
    QCOMPARE(finished.size(), 0);
}

void TestLocationPickerScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    const auto open = [this] {
        return openPicker(30.3456, 119.4421) &&
               QTest::qWaitFor([this] { return m_page->property("address") != QString(); }, 10000);
    };
    QVERIFY(forEachLook(open, [this](const QString &look) {
        // The tiles of the new size.
        m_driver.settle();
        auto *view = qobject_cast<MapView *>(map());
        QTRY_COMPARE_WITH_TIMEOUT(view->pendingRequestCount(), 0, 10000);
        m_driver.settle();
        QVERIFY(m_driver.screenshot(QStringLiteral("picker") + look));
        QVERIFY(openSearch());
        QVERIFY(search(QStringLiteral("Temple")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("searchResult0"), 10000);
        QVERIFY(m_driver.screenshot(QStringLiteral("picker-search") + look));
        m_driver.key(Qt::Key_Escape);
        QTRY_VERIFY(!m_page->findChild<QObject *>(QStringLiteral("searchDialog")));
    }));
}

ZZ_TEST_MAIN(TestLocationPickerScreen)
#include "tst_locationpickerscreen.moc"
