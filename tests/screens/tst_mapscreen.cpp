// The phone-style home in the real window at 420 by 800, signed in with the demo account
// against the cloud emulator: the opening load and where the map goes, the round buttons
// and the pages they push (the map as it was when they close), the camera sheet (its size
// under the drag, the dimmed part, its rows as the list changes, a row's click), and the
// swap with the desktop home as the width crosses 1100.
#include "CameraPageTestCase.h"
#include "cameras/CameraView.h"
#include "DemoCameras.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace DemoCameras;

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
constexpr QSize Phone(420, 800);

void collectNamed(QQuickItem *scope, const QString &prefix, QList<QQuickItem *> *found)
{
    if (!scope || !scope->isVisible())
        return;
    if (scope->objectName().startsWith(prefix))
        found->append(scope);
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children)
        collectNamed(child, prefix, found);
}

// The visible items named with `prefix` under `scope`, top to bottom.
QList<QQuickItem *> shownInOrder(QQuickItem *scope, const QString &prefix)
{
    QList<QQuickItem *> found;
    collectNamed(scope, prefix, &found);
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

QRectF sceneRect(const QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF()), item->size());
}

// Holds a drag still long enough that letting go flings nothing.
std::function<bool()> heldStill()
{
    auto timer = std::make_shared<QElapsedTimer>();
    return [timer] {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed() > 200;
    };
}

} // namespace

class TestMapScreen : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheMapAtTheFirstCamera();
    void noCamerasLeaveTheInitialViewAndAnEmptySheet();
    void buttonsAtTheirPlaces();
    void controlsAreNamedByTheirLabels_data();
    void controlsAreNamedByTheirLabels();
    void layersButtonTwiceComesBackToTheVectorMap();
    void buttonsPushTheirPagesAndTheMapStays_data();
    void buttonsPushTheirPagesAndTheMapStays();
    void sheetOpensAtHalfAndFollowsTheDrag();
    void sheetClosesOnTheDimmedPartOnly_data();
    void sheetClosesOnTheDimmedPartOnly();
    void sheetRowsFollowTheList();
    void rowClickClosesMovesAndOpensTheCard_data();
    void rowClickClosesMovesAndOpensTheCard();
    void addedCameraShowsOnTheMapAndInTheSheet();
    void widthCrossing1100StartsEachLayoutAfresh();
    void screenshots();

private:
    bool openSignedIn();
    bool openSheet();
    QQuickItem *sheetList() const { return shown(QStringLiteral("sheetList")); }
    double sheetFraction() const;
    QStringList sheetImeis() const;
    QStringList markerImeis() const;
    QString cardTitle() const { return textOf(shown(QStringLiteral("cameraCardTitle"))); }
    // Moves the map away from every camera, so that a move shows.
    void moveAway();
    // Drags the sheet by `dy` from just below its top edge (or the list's, once the sheet
    // is at its largest), held still before letting go.
    bool dragSheet(qreal dy);
};

bool TestMapScreen::openSignedIn()
{
    return CameraPageTestCase::openSignedIn(Phone) &&
           m_driver.gateStage() == QLatin1String("mobile") && shown(QStringLiteral("mapScreen"));
}

bool TestMapScreen::openSheet()
{
    if (!m_driver.click(shown(QStringLiteral("showCameraListButton"))))
        return false;
    // Risen and at rest.
    return QTest::qWaitFor(
        [this] {
            QQuickItem *list = sheetList();
            return list && qAbs(list->y() - 0.1 * m_driver.window()->height()) < 0.001;
        },
        5000);
}

double TestMapScreen::sheetFraction() const
{
    QQuickItem *list = sheetList();
    return list ? list->property("fraction").toDouble() : qQNaN();
}

QStringList TestMapScreen::sheetImeis() const
{
    QStringList imeis;
    const QString prefix = QStringLiteral("cameraRow:");
    for (QQuickItem *row : shownInOrder(shown(QStringLiteral("sheetRows")), prefix))
        imeis << row->objectName().mid(prefix.size());
    return imeis;
}

QStringList TestMapScreen::markerImeis() const
{
    QStringList imeis;
    for (QQuickItem *marker : shownInOrder(map(), QStringLiteral("cameraMarker"))) {
        imeis << marker->property("camera").value<CameraView>().bindImei();
    }
    imeis.sort();
    return imeis;
}

void TestMapScreen::moveAway()
{
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    map()->setProperty("zoom", 9.0);
}

bool TestMapScreen::dragSheet(qreal dy)
{
    QQuickItem *list = sheetList();
    QQuickItem *face = shown(QStringLiteral("sheetFace"));
    if (!list || !face)
        return false;
    const qreal from = std::max(sceneRect(face).top(), sceneRect(list).top()) + 14;
    // Within the window.
    dy = std::clamp(dy, 6 - from, m_driver.window()->height() - 6 - from);
    if (!m_driver.dragAt(QPointF(6, from), QPointF(0, dy), heldStill()))
        return false;
    return QTest::qWaitFor([list] { return !list->property("moving").toBool(); }, 5000);
}

void TestMapScreen::opensOnTheMapAtTheFirstCamera()
{
    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    QCOMPARE(mapCentre().x(), FirstLatitude);
    QCOMPARE(mapCentre().y(), FirstLongitude);
    QCOMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
             (QStringList{"vec_w", "cva_w"}));
    // One marker for each camera with a position.
    QTRY_VERIFY(markerImeis().contains(RidgeTrail));
    QVERIFY(!markerImeis().contains(Workshop));
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), 1);
    QVERIFY(!sheetList());
}

void TestMapScreen::noCamerasLeaveTheInitialViewAndAnEmptySheet()
{
    QVERIFY(serveNoCameras());
    QVERIFY(openSignedIn());
    // The opening load has come back (empty); the map stayed where it starts.
    QTRY_COMPARE(m_driver.emulator().requestsTo(ListPath).size(), 1);
    QTRY_VERIFY(!cameras()->isLoading());
    m_driver.settle();
    QVERIFY(atTheInitialView());
    QVERIFY(openSheet());
    QVERIFY(sheetImeis().isEmpty());
    // No placeholder text either.
    QList<QQuickItem *> texts;
    collectNamed(shown(QStringLiteral("sheetFace")), QString(), &texts);
    for (QQuickItem *item : std::as_const(texts))
        QVERIFY2(!item->inherits("QQuickText"), qPrintable(textOf(item)));
}

// The four round buttons 10 apart down from 50 below the top and 20 from the right edge,
// and the wide button 16 from the sides and 24 from the bottom.
void TestMapScreen::buttonsAtTheirPlaces()
{
    QVERIFY(openSignedIn());
    const QStringList column = {"layerButton", "profileButton", "addCameraButton",
                                "cameraListButton"};
    qreal top = 50;
    for (const QString &name : column) {
        QQuickItem *button = shown(name);
        QVERIFY2(button, qPrintable(name));
        const QRectF place = sceneRect(button);
        QCOMPARE(place.top(), top);
        QCOMPARE(place.right(), Phone.width() - 20.0);
        QCOMPARE(place.width(), place.height());
        top = place.bottom() + 10;
    }
    const QRectF wide = sceneRect(shown(QStringLiteral("showCameraListButton")));
    QCOMPARE(wide.left(), 16.0);
    QCOMPARE(wide.right(), Phone.width() - 16.0);
    QCOMPARE(wide.bottom(), Phone.height() - 24.0);
}

void TestMapScreen::controlsAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("locale");
    // Layers, profile, add camera, camera list, the wide button.
    QTest::addColumn<QStringList>("names");

    QTest::newRow("English") << "en_US"
                             << QStringList{"Satellite layers", "Profile", "Add Camera",
                                            "Manage Cameras", "Show Camera List"};
    QTest::newRow("Chinese") << "zh_CN"
                             << QStringList{"卫星图层", "个人中心", "添加相机", "相机管理",
                                            "显示相机列表"};
}

void TestMapScreen::controlsAreNamedByTheirLabels()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);

    AppLocalizations::instance()->setLocaleName(locale);
    QVERIFY(openSignedIn());
    const QStringList buttons = {"layerButton", "profileButton", "addCameraButton",
                                 "cameraListButton", "showCameraListButton"};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAccessibleInterface *accessible =
            QAccessible::queryAccessibleInterface(shown(buttons.at(i)));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), names.at(i));
    }
    QCOMPARE(textOf(shown(QStringLiteral("showCameraListButton"))), names.last());
}

void TestMapScreen::layersButtonTwiceComesBackToTheVectorMap()
{
    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    QPointer<QQuickItem> view = map();
    const QPointF centre = mapCentre();
    QQuickItem *layers = shown(QStringLiteral("homeMap"));
    QVERIFY(m_driver.click(shown(QStringLiteral("layerButton"))));
    QTRY_COMPARE(layers->property("layerCodes").toStringList(), (QStringList{"img_w", "cia_w"}));
    QVERIFY(m_driver.click(shown(QStringLiteral("layerButton"))));
    QTRY_COMPARE(layers->property("layerCodes").toStringList(), (QStringList{"vec_w", "cva_w"}));
    QCOMPARE(map(), view.data());
    QCOMPARE(mapCentre(), centre);
    QCOMPARE(mapZoom(), 16.0);
}

void TestMapScreen::buttonsPushTheirPagesAndTheMapStays_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");

    QTest::newRow("add camera") << "addCameraButton"
                                << "addCameraScreen";
    QTest::newRow("camera list") << "cameraListButton"
                                 << "cameraListScreen";
    QTest::newRow("profile") << "profileButton"
                             << "profileScreen";
}

void TestMapScreen::buttonsPushTheirPagesAndTheMapStays()
{
    QFETCH(QString, button);
    QFETCH(QString, page);

    QVERIFY(openSignedIn());
    QVERIFY(m_driver.click(shown(QStringLiteral("layerButton"))));
    moveAway();
    map()->setProperty("latitude", 31.25);
    map()->setProperty("longitude", 120.5);
    QPointer<QQuickItem> view = map();
    const QPointF centre = mapCentre();

    QVERIFY(m_driver.click(shown(button)));
    QVERIFY(waitForPage(page));
    QCOMPARE(m_driver.depth(), 2);
    QVERIFY(m_driver.click(item("backButton")));
    QVERIFY(waitForPage(QStringLiteral("authWrapper")));
    // The same map where it was, with the layers it had; the list was not loaded again.
    QCOMPARE(map(), view.data());
    QCOMPARE(mapCentre(), centre);
    QCOMPARE(mapZoom(), 9.0);
    QCOMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
             (QStringList{"img_w", "cia_w"}));
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), 1);
}

// Upwards the sheet grows to 90 % and then the list scrolls on under its top; downwards the
// list comes back first and the sheet then shrinks to 30 %, no further.
void TestMapScreen::sheetOpensAtHalfAndFollowsTheDrag()
{
    QVERIFY(openSignedIn());
    QVERIFY(openSheet());
    QQuickItem *list = sheetList();
    const qreal height = m_driver.window()->height();
    QCOMPARE(sheetFraction(), 0.5);
    QCOMPARE(sceneRect(shown(QStringLiteral("sheetFace"))).top(), 0.5 * height);

    QVERIFY(dragSheet(-0.2 * height));
    // The drag starts a few pixels late, past the press-and-hold distance.
    QVERIFY2(qAbs(sheetFraction() - 0.7) < 0.03, qPrintable(QString::number(sheetFraction())));
    QCOMPARE(list->y(), 0.1 * height);

    // Far up: the sheet stops at 90 % and the rows scroll under it.
    QVERIFY(dragSheet(-0.45 * height));
    QCOMPARE(sheetFraction(), 0.9);
    QVERIFY2(list->property("contentY").toDouble() > 0.6 * height + 50,
             qPrintable(list->property("contentY").toString()));
    QVERIFY(!shown(QStringLiteral("sheetGrip")) ||
            sceneRect(shown(QStringLiteral("sheetGrip"))).top() < list->y());

    // Far down: the rows come back, then the sheet shrinks to 30 %.
    for (int i = 0; i < 3; ++i)
        QVERIFY(dragSheet(0.45 * height));
    QCOMPARE(list->property("contentY").toDouble(), 0.0);
    QCOMPARE(sheetFraction(), 0.3);
    QCOMPARE(sceneRect(shown(QStringLiteral("sheetFace"))).top(), 0.7 * height);
    // Dragged, not clicked: no card opened, the sheet is still there.
    QVERIFY(cardTitle().isEmpty());
    QVERIFY(sheetList());
}

void TestMapScreen::sheetClosesOnTheDimmedPartOnly_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("closes");

    QTest::newRow("dimmed, above the largest sheet") << QPointF(210, 40) << true;
    QTest::newRow("dimmed, over the smallest sheet's place") << QPointF(100, 300) << true;
    QTest::newRow("the sheet's top edge") << QPointF(100, 410) << false;
    QTest::newRow("between two rows' cards") << QPointF(6, 600) << false;
}

void TestMapScreen::sheetClosesOnTheDimmedPartOnly()
{
    QFETCH(QPointF, at);
    QFETCH(bool, closes);

    QVERIFY(openSignedIn());
    QVERIFY(openSheet());
    QVERIFY(m_driver.clickAt(at));
    if (closes) {
        QTRY_VERIFY(!sheetList());
    } else {
        // A close would have begun with the click: the sheet is no longer opened then.
        m_driver.settle();
        QVERIFY(m_driver.window()->findChild<QObject *>(QStringLiteral("cameraSheet"))
                    ->property("opened")
                    .toBool());
        QVERIFY(sheetList());
        QCOMPARE(sheetFraction(), 0.5);
    }
    QVERIFY(cardTitle().isEmpty());
    QCOMPARE(m_driver.depth(), 1);
}

// The rows are the list's cameras in its order, shown again after each load, with a
// progress indicator while it loads.
void TestMapScreen::sheetRowsFollowTheList()
{
    QVERIFY(openSignedIn());
    QVERIFY(openSheet());
    QTRY_COMPARE(sheetImeis(), cameraImeis());
    QCOMPARE(sheetImeis().size(), 13);
    QVERIFY(!shown(QStringLiteral("sheetLoading")));

    // Another order from the cloud, slowly.
    QVERIFY(
        m_driver.emulator().updateDevice(RidgeTrail, {{"camera", QJsonObject{{"sortIndex", 99}}}}));
    QVERIFY(m_driver.emulator().setFault({{"path", ListPath}, {"delayMs", 800}}));
    cameras()->fetchCameras();
    QTRY_VERIFY(shown(QStringLiteral("sheetLoading")));
    QVERIFY(sheetImeis().isEmpty());
    QTRY_VERIFY(!cameras()->isLoading());
    QTRY_COMPARE(sheetImeis(), cameraImeis());
    QCOMPARE(sheetImeis().size(), 13);
    QVERIFY(!shown(QStringLiteral("sheetLoading")));
}

void TestMapScreen::rowClickClosesMovesAndOpensTheCard_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("with a position")
        << "en_US" << DeerCrossing << "Deer Crossing" << true << 30.7105 << 119.552;
    QTest::newRow("latitude as text")
        << "en_US" << ValleyGate << "Valley Gate" << true << 30.5121 << 119.6088;
    QTest::newRow("without a position")
        << "en_US" << Workshop << "Workshop Test Unit" << false << 0.0 << 0.0;
    // The sheet's card names a camera without a name in English whatever the language.
    QTest::newRow("without a name")
        << "en_US" << Unnamed << "Unknown Camera" << true << 30.2741 << 119.7216;
    QTest::newRow("without a name, Chinese")
        << "zh_CN" << Unnamed << "Unknown Camera" << true << 30.2741 << 119.7216;
}

void TestMapScreen::rowClickClosesMovesAndOpensTheCard()
{
    QFETCH(QString, locale);
    QFETCH(QString, imei);
    QFETCH(QString, title);
    QFETCH(bool, moves);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    AppLocalizations::instance()->setLocaleName(locale);
    QVERIFY(openSignedIn());
    moveAway();
    const QPointF before = mapCentre();
    QVERIFY(openSheet());
    // Far enough up that every row can be reached.
    QQuickItem *target = row(imei);
    QVERIFY(target);
    if (sceneRect(target).bottom() > m_driver.window()->height()) {
        const qreal list = sheetList()->property("contentY").toDouble();
        sheetList()->setProperty("contentY", list + sceneRect(target).bottom() -
                                                 m_driver.window()->height() + 20);
    }
    QVERIFY(m_driver.click(target));
    QTRY_COMPARE(cardTitle(), title);
    QTRY_VERIFY(!sheetList());
    QVERIFY(mapWentTo(moves, QPointF(latitude, longitude), before, 9.0));
    // The card is the sheet 400 high across the bottom of the window.
    QQuickItem *card = shown(QStringLiteral("cameraCardTitle"));
    QTRY_VERIFY(!m_driver.stackBusy());
    QQuickItem *sheet = card->parentItem();
    while (sheet && !sheet->inherits("QQuickPopupItem"))
        sheet = sheet->parentItem();
    QVERIFY(sheet);
    QTRY_COMPARE(sceneRect(sheet), QRectF(0, Phone.height() - 400, Phone.width(), 400));
    QVERIFY(textOf(shown(QStringLiteral("cameraCardImei"))).endsWith(imei));
    // A click on the map above closes it.
    QVERIFY(m_driver.clickAt(QPointF(200, 200)));
    QTRY_VERIFY(cardTitle().isEmpty());
    QCOMPARE(m_driver.depth(), 1);
}

// Bound on the add camera page, a camera with a position shows on the map and in the sheet
// once the page has closed, without the user asking.
void TestMapScreen::addedCameraShowsOnTheMapAndInTheSheet()
{
    QVERIFY(m_driver.emulator().updateDevice(
        Unbound, {{"camera", QJsonObject{{"latitude", 30.33}, {"longitude", 119.45}}}}));
    QVERIFY(openSignedIn());
    QTRY_VERIFY(markerImeis().contains(RidgeTrail));
    QVERIFY(!markerImeis().contains(Unbound));
    QVERIFY(m_driver.click(shown(QStringLiteral("addCameraButton"))));
    QVERIFY(waitForPage(QStringLiteral("addCameraScreen")));
    QVERIFY(m_driver.fill(item("imeiField"), Unbound));
    QVERIFY(m_driver.fill(item("nameField"), QStringLiteral("North Gate")));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForPage(QStringLiteral("authWrapper")));

    QTRY_VERIFY(markerImeis().contains(Unbound));
    // The message of the bind shows above the wide button, which takes a click meanwhile.
    QQuickItem *bar = shown(QStringLiteral("snackBar"));
    QVERIFY(bar);
    QQuickItem *button = shown(QStringLiteral("showCameraListButton"));
    QVERIFY(button);
    QTRY_VERIFY(sceneRect(bar).bottom() <= sceneRect(button).top());
    QVERIFY(bar->isVisible());
    QVERIFY(openSheet());
    QTRY_VERIFY(sheetImeis().contains(Unbound));
    QCOMPARE(sheetImeis(), cameraImeis());
    QCOMPARE(textOf(shown(QStringLiteral("cameraRowName"), row(Unbound))),
             QStringLiteral("North Gate"));
}

// Across 1100 each layout starts over: its own opening load, the vector map at the first
// camera, no sheet.
void TestMapScreen::widthCrossing1100StartsEachLayoutAfresh()
{
    QVERIFY(openSignedIn());
    QPointer<QQuickItem> phone = m_driver.gatePage();
    QVERIFY(m_driver.click(shown(QStringLiteral("layerButton"))));
    QVERIFY(openSheet());

    m_driver.window()->resize(1200, 800);
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("desktop"));
    QTRY_VERIFY(shown(QStringLiteral("desktopHome")));
    QTRY_VERIFY(!phone);
    QVERIFY(!sheetList());
    QTRY_COMPARE(m_driver.emulator().requestsTo(ListPath).size(), 2);
    QTRY_VERIFY(!cameras()->isLoading());

    m_driver.window()->resize(1000, 800);
    QTRY_VERIFY(shown(QStringLiteral("mapScreen")));
    QVERIFY(m_driver.gatePage() != phone.data());
    QTRY_COMPARE(m_driver.emulator().requestsTo(ListPath).size(), 3);
    QCOMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
             (QStringList{"vec_w", "cva_w"}));
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    QCOMPARE(mapCentre().x(), FirstLatitude);
    QCOMPARE(mapCentre().y(), FirstLongitude);
    QVERIFY(!sheetList());
}

// The looks the program's screenshot hook cannot reach with clicks alone: the sheet
// dragged to its largest, and the card of the Q530 camera, whose row lies below the
// window until the sheet is scrolled.
void TestMapScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set.");
    QVERIFY(forEachLook([this] { return openSignedIn(); },
                        [this](const QString &suffix) {
                            QTRY_VERIFY(!map()->property("moving").toBool());
                            QVERIFY(openSheet());
                            QVERIFY(dragSheet(-0.4 * m_driver.window()->height()));
                            shoot(QStringLiteral("map-sheet-full") + suffix);
                            QQuickItem *q530 = row(StreamBend);
                            QVERIFY(q530);
                            QVERIFY(m_driver.click(q530));
                            QTRY_VERIFY(!sheetList());
                            QTRY_VERIFY(!map()->property("moving").toBool());
                            shoot(QStringLiteral("map-card-q530") + suffix);
                        }));
}

QTEST_MAIN(TestMapScreen)
#include "tst_mapscreen.moc"
