// The desktop home in the real window, signed in with the demo account against
// the cloud emulator: the opening load and where the map goes, the sidebar and
// camera panel rules, the map rebuilt when its view comes back, the rows and
// the card, quick sort and reorder by drag as the cloud then lists them, the
// add device form with its checks and outcomes, and the photo request's
// messages.
#include "CameraPageTestCase.h"
#include "DemoCameras.h"
#include "TestShard.h"
#include "l10n/AppLocalizations.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace DemoCameras;

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString OrderPath = QStringLiteral("/apiAppCamera/updateSortOrderCamera");
const QString AddPath = QStringLiteral("/apiAppCamera/addCamera");
const QString RenamePath = QStringLiteral("/apiAppCamera/updateNameCamera");
const QString PhotoPath = QStringLiteral("/apiAppMedia/takePhoto");

// The JSON body a request carried: an object, or an array (the sort order).
QJsonDocument bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(
        request.toObject().value(QStringLiteral("body")).toString().toUtf8());
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void collectNamed(QQuickItem *scope, const QString &name, QList<QQuickItem *> *found)
{
    if (!scope)
        return;
    if (scope->objectName() == name)
        found->append(scope);
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children)
        collectNamed(child, name, found);
}

} // namespace

class TestDesktopHome : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheMapAtTheFirstCamera();
    void firstCameraWithoutPositionIsSkipped();
    void noCamerasLeaveTheInitialView();
    void sidebarHighlightsAndPanel();
    void panelCloseButton();
    void mapRebuiltWhenShownAgain();
    void satelliteAndReorderSurviveViewSwitches();
    void rowClickMovesTheMapThenOpensTheCard_data();
    void rowClickMovesTheMapThenOpensTheCard();
    void markerClickOpensTheCard();
    void cardWithoutImei();
    void rowsAndCardFollowTheLanguage();
    void quickSortSendsTheOrder_data();
    void quickSortSendsTheOrder();
    void reorderByDrag_data();
    void reorderByDrag();
    void dragHeldAtTheEdgeScrolls();
    void addDeviceChecks_data();
    void addDeviceChecks();
    void addDeviceOutcomes_data();
    void addDeviceOutcomes();
    void addDeviceBusyWhileBinding();
    void addDeviceStartsEmptyEachTime();
    void photoRequestMessages_data();
    void photoRequestMessages();
    void resultsAfterTheHomeClosedShowNothing();
    void controlsAreNamedByTheirLabels();

private:
    // A window of 1280 by 800, signed in, once the opening load is over.
    bool openSignedIn();
    QQuickItem *navItem(const char *item) const;
    bool isCurrent(const char *item) const;
    bool clickNav(const char *item);
    bool openPanel();
    // The names in the panel's rows, in their order on screen.
    QStringList rowImeis() const;
    QString cardTitle() const;
    QJsonArray lastOrderBody();
};

bool TestDesktopHome::openSignedIn()
{
    // What the sidebar's foot shows.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    return CameraPageTestCase::openSignedIn(QSize(1280, 800)) &&
           m_driver.gateStage() == QLatin1String("desktop");
}

QQuickItem *TestDesktopHome::navItem(const char *item) const
{
    return shown(QStringLiteral("nav:") + QLatin1String(item));
}

bool TestDesktopHome::isCurrent(const char *item) const
{
    QQuickItem *nav = navItem(item);
    return nav && nav->property("current").toBool();
}

bool TestDesktopHome::clickNav(const char *item)
{
    return m_driver.click(navItem(item));
}

bool TestDesktopHome::openPanel()
{
    if (!shown(QStringLiteral("cameraPanel")) && !clickNav("cameraList"))
        return false;
    return QTest::qWaitFor(
        [this] {
            QQuickItem *rows = shown(QStringLiteral("cameraRows"));
            return rows && rows->property("count").toInt() == cameras()->model()->rowCount();
        },
        5000);
}

QStringList TestDesktopHome::rowImeis() const
{
    // The rows, or in reorder mode the lines, by where they are drawn.
    QQuickItem *list = shown(QStringLiteral("cameraRows"));
    QString prefix = QStringLiteral("cameraRow:");
    if (!list) {
        list = shown(QStringLiteral("cameraReorderList"));
        prefix = QStringLiteral("cameraLine:");
    }
    QList<QPair<double, QString>> placed;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName().startsWith(prefix) && item->isVisible())
            placed.append(
                {item->mapToScene(QPointF(0, 0)).y(), item->objectName().mid(prefix.size())});
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    if (list)
        walk(list);
    std::sort(placed.begin(), placed.end());
    QStringList imeis;
    for (const auto &[y, imei] : std::as_const(placed))
        imeis.append(imei);
    return imeis;
}

QString TestDesktopHome::cardTitle() const
{
    return textOf(shown(QStringLiteral("cameraCardTitle")));
}

QJsonArray TestDesktopHome::lastOrderBody()
{
    const QJsonArray sent = m_driver.emulator().requestsTo(OrderPath);
    return sent.isEmpty() ? QJsonArray() : bodyOf(sent.last()).array();
}

void TestDesktopHome::opensOnTheMapAtTheFirstCamera()
{
    QVERIFY(openSignedIn());
    QVERIFY(shown(QStringLiteral("mapMonitor")));
    QVERIFY(!shown(QStringLiteral("cameraPanel")));
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    QCOMPARE(mapCentre().x(), FirstLatitude);
    QCOMPARE(mapCentre().y(), FirstLongitude);
    // The sidebar: the map monitor is the current item, the version at its foot.
    QVERIFY(isCurrent("mapMonitor"));
    QVERIFY(!isCurrent("cameraList") && !isCurrent("addDevice") && !isCurrent("profile"));
    QCOMPARE(textOf(shown(QStringLiteral("versionText"))), QStringLiteral("9.8.7"));
    QCOMPARE(textOf(navItem("mapMonitor")), QStringLiteral("Map Monitor"));
}

void TestDesktopHome::firstCameraWithoutPositionIsSkipped()
{
    QVERIFY(m_driver.emulator().updateDevice(
        RidgeTrail, {{"camera", QJsonObject{{"latitude", QJsonValue()}, {"longitude", "north"}}}}));
    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    QTRY_VERIFY(!map()->property("moving").toBool());
    QCOMPARE(mapCentre().x(), 30.6312);
    QCOMPARE(mapCentre().y(), 119.6815);
}

void TestDesktopHome::noCamerasLeaveTheInitialView()
{
    QVERIFY(serveNoCameras());
    QVERIFY(openSignedIn());
    // The opening load has come back (empty); the map stayed where it starts.
    QTRY_COMPARE(m_driver.emulator().requestsTo(ListPath).size(), 1);
    QTRY_VERIFY(!cameras()->isLoading());
    m_driver.settle();
    QVERIFY(atTheInitialView());
    QVERIFY(openPanel());
    QCOMPARE(shown(QStringLiteral("cameraRows"))->property("count").toInt(), 0);
    QVERIFY(rowImeis().isEmpty());
}

void TestDesktopHome::sidebarHighlightsAndPanel()
{
    QVERIFY(openSignedIn());
    // The camera list item shows the panel, and both it and the map monitor are lit.
    QVERIFY(clickNav("cameraList"));
    QTRY_VERIFY(shown(QStringLiteral("cameraPanel")));
    QVERIFY(isCurrent("mapMonitor") && isCurrent("cameraList"));
    QVERIFY(shown(QStringLiteral("highlightDot"), navItem("cameraList")));
    // A second click hides it again.
    QVERIFY(clickNav("cameraList"));
    QTRY_VERIFY(!shown(QStringLiteral("cameraPanel")));
    QVERIFY(isCurrent("mapMonitor") && !isCurrent("cameraList"));
    QVERIFY(!shown(QStringLiteral("highlightDot"), navItem("cameraList")));

    // Profile: its view alone, nothing else lit.
    QVERIFY(clickNav("profile"));
    QTRY_VERIFY(shown(QStringLiteral("desktopProfileView")));
    QVERIFY(!shown(QStringLiteral("mapMonitor")));
    QVERIFY(isCurrent("profile") && !isCurrent("mapMonitor") && !isCurrent("cameraList"));
    // The camera list from the profile: the map monitor with the panel shown.
    QVERIFY(clickNav("cameraList"));
    QTRY_VERIFY(shown(QStringLiteral("cameraPanel")));
    QVERIFY(isCurrent("mapMonitor") && isCurrent("cameraList") && !isCurrent("profile"));

    // Add device hides the panel; so does the map monitor item.
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(isCurrent("addDevice") && !isCurrent("cameraList") && !isCurrent("mapMonitor"));
    QVERIFY(clickNav("cameraList"));
    QTRY_VERIFY(shown(QStringLiteral("cameraPanel")));
    QVERIFY(clickNav("mapMonitor"));
    QTRY_VERIFY(!shown(QStringLiteral("cameraPanel")));
    QVERIFY(shown(QStringLiteral("mapMonitor")));
    QVERIFY(isCurrent("mapMonitor") && !isCurrent("cameraList") && !isCurrent("addDevice"));
}

void TestDesktopHome::panelCloseButton()
{
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QQuickItem *close = shown(QStringLiteral("closePanelButton"));
    QVERIFY(close);
    QVERIFY(m_driver.click(close));
    QTRY_VERIFY(!shown(QStringLiteral("cameraPanel")));
    QVERIFY(!isCurrent("cameraList"));
    QVERIFY(isCurrent("mapMonitor"));
}

void TestDesktopHome::mapRebuiltWhenShownAgain()
{
    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    QPointer<QQuickItem> first = map();
    // The panel comes and goes over the same map.
    QVERIFY(openPanel());
    QCOMPARE(map(), first.data());

    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(!map());
    QVERIFY(clickNav("mapMonitor"));
    QTRY_VERIFY(map());
    QVERIFY(map() != first.data());
    // Afresh: the initial view; only the opening load went to the first camera.
    QVERIFY(atTheInitialView());
    QTRY_VERIFY(!first);
}

void TestDesktopHome::satelliteAndReorderSurviveViewSwitches()
{
    QVERIFY(openSignedIn());
    QQuickItem *layer = shown(QStringLiteral("layerButton"));
    QVERIFY(layer);
    QCOMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
             (QStringList{"vec_w", "cva_w"}));
    QVERIFY(m_driver.click(layer));
    QTRY_COMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
                 (QStringList{"img_w", "cia_w"}));
    QVERIFY(shown(QStringLiteral("layerIcon"))->property("filled").toBool());

    QVERIFY(openPanel());
    QVERIFY(shown(QStringLiteral("quickSortButton")));
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(shown(QStringLiteral("cameraReorderList")));
    // In reorder mode there is no quick sort.
    QVERIFY(!shown(QStringLiteral("quickSortButton")));
    QVERIFY(!shown(QStringLiteral("cameraRows")));

    QVERIFY(clickNav("profile"));
    QTRY_VERIFY(!map());
    QVERIFY(clickNav("cameraList"));
    QTRY_VERIFY(shown(QStringLiteral("cameraReorderList")));
    QVERIFY(!shown(QStringLiteral("quickSortButton")));
    QCOMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
             (QStringList{"img_w", "cia_w"}));
    QVERIFY(shown(QStringLiteral("layerIcon"))->property("filled").toBool());

    // Leaving reorder mode brings the rows and quick sort back.
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(shown(QStringLiteral("cameraRows")));
    QVERIFY(shown(QStringLiteral("quickSortButton")));
    QVERIFY(!shown(QStringLiteral("cameraReorderList")));
    QVERIFY(m_driver.click(shown(QStringLiteral("layerButton"))));
    QTRY_COMPARE(shown(QStringLiteral("homeMap"))->property("layerCodes").toStringList(),
                 (QStringList{"vec_w", "cva_w"}));
}

void TestDesktopHome::rowClickMovesTheMapThenOpensTheCard_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("with a position")
        << DeerCrossing << "Deer Crossing" << true << 30.7105 << 119.552;
    QTest::newRow("latitude as text") << ValleyGate << "Valley Gate" << true << 30.5121 << 119.6088;
    QTest::newRow("without a position") << Workshop << "Workshop Test Unit" << false << 0.0 << 0.0;
    QTest::newRow("without a name") << Unnamed << "Unknown Camera" << true << 30.2741 << 119.7216;
}

void TestDesktopHome::rowClickMovesTheMapThenOpensTheCard()
{
    QFETCH(QString, imei);
    QFETCH(QString, title);
    QFETCH(bool, moves);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    QVERIFY(openPanel());
    // Away from every camera, so that a move shows.
    QTRY_VERIFY(!map()->property("moving").toBool());
    map()->setProperty("zoom", 9.0);
    const QPointF before = mapCentre();
    QVERIFY(m_driver.click(row(imei)));
    QTRY_COMPARE(cardTitle(), title);
    QVERIFY(mapWentTo(moves, QPointF(latitude, longitude), before, 9.0));
    QCOMPARE(textOf(shown(QStringLiteral("cameraCardImei"))), QStringLiteral("IMEI: ") + imei);
    // A click outside closes it; the panel stays.
    QVERIFY(m_driver.clickAt(QPointF(1200, 60)));
    QTRY_VERIFY(!shown(QStringLiteral("cameraCardTitle")));
    QVERIFY(shown(QStringLiteral("cameraPanel")));
    QCOMPARE(m_driver.depth(), 1);
}

void TestDesktopHome::markerClickOpensTheCard()
{
    QVERIFY(openSignedIn());
    QTRY_COMPARE(mapZoom(), 16.0);
    // The first camera sits in the middle of the map; its name plate takes the click.
    QList<QQuickItem *> plates;
    collectNamed(m_driver.window()->contentItem(), QStringLiteral("markerLabel"), &plates);
    QQuickItem *plate = nullptr;
    for (QQuickItem *candidate : std::as_const(plates)) {
        QQuickItem *marker = candidate->parentItem();
        if (candidate->isVisible() && marker &&
            marker->property("name").toString() == u"Ridge Trail North")
            plate = candidate;
    }
    QVERIFY(plate);
    QVERIFY(m_driver.click(plate));
    QTRY_COMPARE(cardTitle(), QStringLiteral("Ridge Trail North"));
    QCOMPARE(textOf(shown(QStringLiteral("cameraCardModel"))), QStringLiteral("Model: ZC-4G Pro"));
    QVERIFY(shown(QStringLiteral("watchLiveButton")));
}

// A camera whose record has no bindImei: its card says so, and Request Photo
// neither closes it nor sends anything.
void TestDesktopHome::cardWithoutImei()
{
    QVERIFY(m_driver.emulator().setFault(
        {{"path", ListPath},
         {"body", R"({"code":200,"rows":[{"cameraName":"Loose","modelName":"Q530","latitude":30.1,)"
                  R"("longitude":119.1,"reportTime":"not yet"}]})"}}));
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QCOMPARE(rowImeis(), QStringList{QString()});
    QQuickItem *loose = row(QString());
    QVERIFY(loose);
    QVERIFY(!shown(QStringLiteral("onlineBadge"), loose));
    QCOMPARE(textOf(shown(QStringLiteral("lastUpdateLine"), loose)),
             QStringLiteral("Last Update: not yet"));
    QVERIFY(m_driver.click(loose));
    QTRY_COMPARE(cardTitle(), QStringLiteral("Loose"));
    QCOMPARE(textOf(shown(QStringLiteral("cameraCardImei"))), QStringLiteral("IMEI: Unknown"));
    QVERIFY(!shown(QStringLiteral("watchLiveButton")));
    QVERIFY(m_driver.click(shown(QStringLiteral("requestPhotoButton"))));
    // A request would have closed the card as it went out.
    m_driver.settle();
    QVERIFY(m_driver.window()->findChild<QObject *>(QStringLiteral("cameraCard"))
                ->property("opened")
                .toBool());
    QCOMPARE(cardTitle(), QStringLiteral("Loose"));
    QVERIFY(m_driver.emulator().requestsTo(PhotoPath).isEmpty());
    QVERIFY(m_driver.click(shown(QStringLiteral("galleryButton"))));
    QTRY_VERIFY(!shown(QStringLiteral("cameraCardTitle")));
    QCOMPARE(m_driver.depth(), 1);
}

// A change of language while the rows and the card are shown reaches every word of them:
// the state badge, the memory card, the last-update line and the card's fallback title.
void TestDesktopHome::rowsAndCardFollowTheLanguage()
{
    QVERIFY(m_driver.emulator().setFault(
        {{"path", ListPath},
         {"body", R"({"code":200,"rows":[{"bindImei":"Z1","isOnline":true,"latitude":30.1,)"
                  R"("longitude":119.1,"memoryCardStatus":"none","reportTime":"not yet"}]})"}}));
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QQuickItem *unnamed = row(QStringLiteral("Z1"));
    QVERIFY(unnamed);
    const auto words = [&] {
        return QStringList{
            textOf(shown(QStringLiteral("onlineBadgeText"), unnamed)),
            textOf(m_driver.find(QStringLiteral("indicatorText"),
                                 shown(QStringLiteral("memoryCardIndicator"), unnamed))),
            textOf(shown(QStringLiteral("lastUpdateLine"), unnamed)),
        };
    };
    QCOMPARE(words(), (QStringList{"Online", "No Card", "Last Update: not yet"}));
    QVERIFY(m_driver.click(unnamed));
    QTRY_COMPARE(cardTitle(), QStringLiteral("Unknown Camera"));

    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QTRY_COMPARE(words(), (QStringList{"在线", "未插卡", "最后更新: not yet"}));
    QTRY_COMPARE(cardTitle(), QStringLiteral("未知相机"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QTRY_COMPARE(words(), (QStringList{"Online", "No Card", "Last Update: not yet"}));
    QTRY_COMPARE(cardTitle(), QStringLiteral("Unknown Camera"));
}

void TestDesktopHome::quickSortSendsTheOrder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    // The camera without a name sorts by its IMEI: digits before letters.
    QTest::newRow("A-Z") << "sortNameAZ" << Unnamed << Workshop;
    QTest::newRow("Z-A") << "sortNameZA" << Workshop << Unnamed;
}

void TestDesktopHome::quickSortSendsTheOrder()
{
    QFETCH(QString, entry);
    QFETCH(QString, first);
    QFETCH(QString, last);

    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QQuickItem *sort = shown(QStringLiteral("quickSortButton"));
    QVERIFY(m_driver.click(sort));
    QTRY_VERIFY(shown(entry));
    QVERIFY(m_driver.click(shown(entry)));
    QTRY_COMPARE(m_driver.emulator().requestsTo(OrderPath).size(), 1);
    const QJsonArray order = lastOrderBody();
    QCOMPARE(order.size(), 13);
    QCOMPARE(order.first().toObject().value("imei").toString(), first);
    QCOMPARE(order.first().toObject().value("sortIndex").toInt(), 1);
    QCOMPARE(order.last().toObject().value("imei").toString(), last);
    QCOMPARE(order.last().toObject().value("sortIndex").toInt(), 13);
    QTRY_COMPARE(rowImeis().value(0), first);
    QCOMPARE(rowImeis().value(12), last);
}

void TestDesktopHome::reorderByDrag_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<double>("lines"); // how far the line is dragged, in lines
    QTest::addColumn<QStringList>("order");

    const QString a = RidgeTrail, b = BambooGrove, c = DeerCrossing, d = StreamBend;
    QTest::newRow("first below the third") << 0 << 2.4 << QStringList{b, c, a, d};
    QTest::newRow("fourth to the top") << 3 << -3.3 << QStringList{d, a, b, c};
    QTest::newRow("second one down") << 1 << 1.1 << QStringList{a, c, b, d};
}

// A line dragged to another place: the panel shows the new order, the cloud is
// told it, and lists the cameras in it from then on.
void TestDesktopHome::reorderByDrag()
{
    QFETCH(int, from);
    QFETCH(double, lines);
    QFETCH(QStringList, order);

    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(shown(QStringLiteral("cameraReorderList")));
    const QStringList before = rowImeis();
    QCOMPARE(before.size(), 13);
    QQuickItem *line = shown(QStringLiteral("cameraLine:") + before.at(from));
    QVERIFY(line);
    QVERIFY(m_driver.drag(line, QPointF(0, lines * line->height())));

    QTRY_COMPARE(m_driver.emulator().requestsTo(OrderPath).size(), 1);
    QTRY_COMPARE(rowImeis().mid(0, 4), order);
    const QJsonArray sent = lastOrderBody();
    QCOMPARE(sent.size(), 13);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(sent.at(i).toObject().value("imei").toString(), order.at(i));
        QCOMPARE(sent.at(i).toObject().value("sortIndex").toInt(), i + 1);
    }
    // The cloud lists them so from now on.
    const QString token = m_driver.emulator().signIn(DemoEmail, DemoPassword);
    const QJsonArray listed =
        m_driver.emulator()
            .api("GET", ListPath + QStringLiteral("?pageNum=1&pageSize=100"), {}, token)
            .json()
            .value("rows")
            .toArray();
    QStringList cloudOrder;
    for (const QJsonValue &camera : listed)
        cloudOrder.append(camera.toObject().value("bindImei").toString());
    QCOMPARE(cloudOrder.mid(0, 4), order);
    QCOMPARE(cloudOrder, rowImeis());
}

// Held at the bottom edge, the dragged line scrolls the list to its end and drops last.
void TestDesktopHome::dragHeldAtTheEdgeScrolls()
{
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(shown(QStringLiteral("cameraReorderList")));
    QQuickItem *list = shown(QStringLiteral("cameraReorderList"));
    QVERIFY(list->property("contentHeight").toDouble() > list->height());
    QQuickItem *line = shown(QStringLiteral("cameraLine:") + RidgeTrail);
    QVERIFY(m_driver.drag(line, QPointF(0, list->height() - 1.2 * line->height()),
                          [list] { return list->property("dragTo").toInt() == 12; }));
    QTRY_COMPARE(m_driver.emulator().requestsTo(OrderPath).size(), 1);
    const QJsonArray sent = lastOrderBody();
    QCOMPARE(sent.size(), 13);
    QCOMPARE(sent.last().toObject().value("imei").toString(), RidgeTrail);
    QCOMPARE(sent.first().toObject().value("imei").toString(), BambooGrove);
}

void TestDesktopHome::addDeviceChecks_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sent");

    QTest::newRow("only the IMEI") << "861234056000301"
                                   << "" << false;
    QTest::newRow("only the name") << ""
                                   << "North Fence" << false;
    QTest::newRow("neither") << ""
                             << "" << false;
    // Not trimmed: blanks are filled fields, and go out as typed.
    QTest::newRow("blanks count as filled") << " "
                                            << "  " << true;
}

void TestDesktopHome::addDeviceChecks()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(bool, sent);

    QVERIFY(openSignedIn());
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QQuickItem *imeiField = shown(QStringLiteral("imeiField"));
    QQuickItem *nameField = shown(QStringLiteral("cameraNameField"));
    if (!imei.isEmpty())
        QVERIFY(m_driver.fill(imeiField, imei));
    if (!name.isEmpty())
        QVERIFY(m_driver.fill(nameField, name));
    m_driver.clearSnacks();
    QVERIFY(m_driver.click(shown(QStringLiteral("addCameraButton"))));
    if (!sent) {
        QVERIFY(waitForMessage(QStringLiteral("Please fill in complete information")));
        // A bind would have set the form busy as it started.
        QVERIFY(!shown(QStringLiteral("addDeviceView"))->property("busy").toBool());
        QVERIFY(m_driver.emulator().requestsTo(AddPath).isEmpty());
        return;
    }
    QTRY_COMPARE(m_driver.emulator().requestsTo(AddPath).size(), 1);
    QCOMPARE(bodyOf(m_driver.emulator().requestsTo(AddPath).first()).object().value("imei"), imei);
    QVERIFY(waitForMessage(QStringLiteral("Add Failed")));
}

void TestDesktopHome::addDeviceOutcomes_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("added");

    QTest::newRow("bound and named")
        << "861234056000301" << QJsonObject() << "Added Successfully" << true;
    QTest::newRow("a serial number")
        << "ZZC9A7B3K2" << QJsonObject() << "Added Successfully" << true;
    // Bound to the other demo account: the service refuses.
    QTest::newRow("refused") << "861234056000201" << QJsonObject() << "Add Failed" << false;
    QTest::newRow("refused with a message")
        << "861234056000302"
        << QJsonObject{{"path", AddPath},
                       {"refusal", QJsonObject{{"code", 500}, {"msg", "Device busy"}}}}
        << "Add Failed" << false;
    QTest::newRow("dropped connection")
        << "861234056000303" << QJsonObject{{"path", AddPath}, {"drop", true}} << "Add Failed"
        << false;
    QTest::newRow("bound, the naming dropped")
        << "861234056000304" << QJsonObject{{"path", RenamePath}, {"drop", true}} << "Add Failed"
        << false;
}

void TestDesktopHome::addDeviceOutcomes()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(bool, added);

    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(openSignedIn());
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("imeiField")), imei));
    QVERIFY(m_driver.fill(shown(QStringLiteral("cameraNameField")), QStringLiteral("North Fence")));
    m_driver.clearSnacks();
    QVERIFY(m_driver.click(shown(QStringLiteral("addCameraButton"))));
    QVERIFY(waitForMessage(message));

    if (added) {
        // Back on the map monitor, the panel hidden; the reloaded list has the camera.
        QTRY_VERIFY(shown(QStringLiteral("mapMonitor")));
        QVERIFY(isCurrent("mapMonitor") && !isCurrent("addDevice"));
        QVERIFY(!shown(QStringLiteral("cameraPanel")));
        QVERIFY(openPanel());
        QTRY_VERIFY(row(imei));
        QCOMPARE(textOf(shown(QStringLiteral("cameraRowName"), row(imei))),
                 QStringLiteral("North Fence"));
        const QJsonArray renames = m_driver.emulator().requestsTo(RenamePath);
        QCOMPARE(renames.size(), 1);
        QCOMPARE(bodyOf(renames.first()).object(),
                 (QJsonObject{{"imei", imei}, {"cameraName", "North Fence"}}));
        return;
    }
    // The form stays as it was, ready for another try.
    QVERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(isCurrent("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addCameraButton"))->isEnabled());
    QCOMPARE(textOf(shown(QStringLiteral("imeiField"))), imei);
    QCOMPARE(textOf(shown(QStringLiteral("cameraNameField"))), QStringLiteral("North Fence"));
    QVERIFY(!cameras()->cameraByImei(imei).contains("bindImei"));
}

void TestDesktopHome::addDeviceBusyWhileBinding()
{
    QVERIFY(m_driver.emulator().setFault({{"path", AddPath}, {"delayMs", 1500}}));
    QVERIFY(openSignedIn());
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("imeiField")), QStringLiteral("861234056000305")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("cameraNameField")), QStringLiteral("Gate")));
    QQuickItem *submit = shown(QStringLiteral("addCameraButton"));
    QVERIFY(m_driver.click(submit));
    QTRY_VERIFY(!submit->isEnabled());
    QVERIFY(shown(QStringLiteral("addCameraBusy")));
    // A second press while busy sends nothing more.
    (void)m_driver.clickAt(submit->mapToScene(QPointF(submit->width() / 2, submit->height() / 2)));
    QVERIFY(waitForMessage(QStringLiteral("Added Successfully")));
    QCOMPARE(m_driver.emulator().requestsTo(AddPath).size(), 1);
}

void TestDesktopHome::addDeviceStartsEmptyEachTime()
{
    QVERIFY(openSignedIn());
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("imeiField")), QStringLiteral("861234056000301")));
    QVERIFY(clickNav("profile"));
    QTRY_VERIFY(!shown(QStringLiteral("addDeviceView")));
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QCOMPARE(textOf(shown(QStringLiteral("imeiField"))), QString());
    QCOMPARE(textOf(shown(QStringLiteral("cameraNameField"))), QString());
}

void TestDesktopHome::photoRequestMessages_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("patch"); // for the camera, via the emulator
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message"); // a prefix when it ends in "*"

    QTest::newRow("sent") << RidgeTrail << QJsonObject()
                          << QJsonObject{{"path", PhotoPath}, {"delayMs", 600}}
                          << "Photo request sent";
    QTest::newRow("refused with a message")
        << RidgeTrail
        << QJsonObject{{"refusals", QJsonObject{{"takePhoto", "Camera is busy <b>now</b>"}}}}
        << QJsonObject() << "Camera is busy <b>now</b>";
    QTest::newRow("refused without a message")
        << RidgeTrail << QJsonObject()
        << QJsonObject{{"path", PhotoPath}, {"refusal", QJsonObject{{"code", 500}}}}
        << "Request failed: ";
    QTest::newRow("refused with an empty message")
        << RidgeTrail << QJsonObject()
        << QJsonObject{{"path", PhotoPath}, {"refusal", QJsonObject{{"code", 500}, {"msg", ""}}}}
        << "Request failed: ";
    QTest::newRow("transport error")
        << RidgeTrail << QJsonObject() << QJsonObject{{"path", PhotoPath}, {"drop", true}}
        << "Error: *";
    QTest::newRow("HTTP error") << RidgeTrail << QJsonObject()
                                << QJsonObject{{"path", PhotoPath}, {"status", 502}} << "Error: *";
}

// The card closes at once; the message comes when the reply does, after the
// card has gone, and stays 2 seconds.
void TestDesktopHome::photoRequestMessages()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, patch);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    if (!patch.isEmpty())
        QVERIFY(m_driver.emulator().updateDevice(imei, patch));
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QVERIFY(m_driver.click(row(imei)));
    QTRY_VERIFY(shown(QStringLiteral("requestPhotoButton")));
    m_driver.clearSnacks();
    QVERIFY(m_driver.click(shown(QStringLiteral("requestPhotoButton"))));
    QTRY_VERIFY(!shown(QStringLiteral("cameraCardTitle")));
    QTRY_VERIFY_WITH_TIMEOUT(SnackQueue::instance()->isVisible(), 15000);
    const QString text = m_driver.snackText();
    if (message.endsWith(QLatin1Char('*'))) {
        QVERIFY2(text.startsWith(message.chopped(1)) && text.size() > message.size(),
                 qPrintable(text));
    } else {
        QCOMPARE(text, message);
    }
    QCOMPARE(SnackQueue::instance()->durationMs(), 2000);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    const QJsonArray sent = m_driver.emulator().requestsTo(PhotoPath);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(bodyOf(sent.first()).object(), (QJsonObject{{"imei", imei}}));
    if (message == u"Photo request sent") {
        const QJsonArray commands = m_driver.emulator().device(imei).value("commands").toArray();
        QVERIFY(!commands.isEmpty());
        QCOMPARE(commands.last().toObject().value("command").toString(),
                 QStringLiteral("takePhoto"));
    }
}

// Replies that arrive after the home has gone (signed out meanwhile) show nothing and
// change nothing: a photo request sent from a card that has closed, and a bind.
void TestDesktopHome::resultsAfterTheHomeClosedShowNothing()
{
    QVERIFY(m_driver.emulator().hold(AddPath));
    QVERIFY(m_driver.emulator().hold(PhotoPath));
    QVERIFY(openSignedIn());
    QVERIFY(openPanel());
    QVERIFY(m_driver.click(row(RidgeTrail)));
    QTRY_VERIFY(shown(QStringLiteral("requestPhotoButton")));
    QVERIFY(m_driver.click(shown(QStringLiteral("requestPhotoButton"))));
    // The card takes clicks on the window until it has faded out.
    QTRY_VERIFY(!shown(QStringLiteral("cameraCardTitle")));
    QTRY_COMPARE(m_driver.emulator().heldCount(PhotoPath), 1);
    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("imeiField")), QStringLiteral("861234056000306")));
    QVERIFY(m_driver.fill(shown(QStringLiteral("cameraNameField")), QStringLiteral("Late")));
    QVERIFY(m_driver.click(shown(QStringLiteral("addCameraButton"))));
    QTRY_COMPARE(m_driver.emulator().heldCount(AddPath), 1);
    m_driver.clearSnacks();
    m_driver.qmlSession()->logout();
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("login"));
    QCOMPARE(m_driver.emulator().release(), 2);
    QCOMPARE(m_driver.emulator().heldCount(PhotoPath), 0);
    QCOMPARE(m_driver.emulator().heldCount(AddPath), 0);
    m_driver.settle();
    QVERIFY2(!m_driver.snackVisible(), qPrintable(m_driver.snackText()));
    QCOMPARE(SnackQueue::instance()->pending(), 0);
    QCOMPARE(m_driver.gateStage(), QStringLiteral("login"));
}

// Each control's accessible name is the text it shows, or its tooltip.
void TestDesktopHome::controlsAreNamedByTheirLabels()
{
    QVERIFY(openSignedIn());
    const auto named = [this](const QString &objectName, const QString &name) {
        QQuickItem *item = shown(objectName);
        if (!item) {
            qWarning("no %s", qPrintable(objectName));
            return false;
        }
        if (accessibleName(item) != name) {
            qWarning("%s is named \"%s\"", qPrintable(objectName),
                     qPrintable(accessibleName(item)));
            return false;
        }
        return true;
    };
    QVERIFY(named("nav:mapMonitor", "Map Monitor"));
    QVERIFY(named("nav:cameraList", "Show Camera List"));
    QVERIFY(named("nav:addDevice", "Add Device"));
    QVERIFY(named("nav:profile", "Profile"));
    QVERIFY(named("layerButton", "Satellite layers"));
    QVERIFY(openPanel());
    QVERIFY(named("reorderButton", "Reorder Cameras"));
    QVERIFY(named("quickSortButton", "Quick Sort by Name"));
    QVERIFY(named("closePanelButton", "Close"));
    QVERIFY(named("cameraRow:" + RidgeTrail, "Ridge Trail North"));
    QVERIFY(named("cameraRow:" + Unnamed, "Unknown"));
    QVERIFY(m_driver.click(shown(QStringLiteral("quickSortButton"))));
    QTRY_VERIFY(shown(QStringLiteral("sortNameAZ")));
    QVERIFY(named("sortNameAZ", "Name (A-Z)"));
    QVERIFY(named("sortNameZA", "Name (Z-A)"));
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!shown(QStringLiteral("sortNameAZ")));
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(named("reorderButton", "Finish Reordering"));
    QVERIFY(m_driver.click(shown(QStringLiteral("reorderButton"))));
    QTRY_VERIFY(row(RidgeTrail));

    QVERIFY(m_driver.click(row(RidgeTrail)));
    QTRY_VERIFY(shown(QStringLiteral("requestPhotoButton")));
    QVERIFY(named("cameraCardSettings", "Camera Settings"));
    QVERIFY(named("requestPhotoButton", "Request Photo"));
    QVERIFY(named("watchLiveButton", "Live Preview"));
    QVERIFY(named("galleryButton", "Camera Gallery"));
    QVERIFY(named("deviceStatusButton", "Device Status"));
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!shown(QStringLiteral("requestPhotoButton")));

    QVERIFY(clickNav("addDevice"));
    QTRY_VERIFY(shown(QStringLiteral("addDeviceView")));
    QVERIFY(named("imeiField", "IMEI / Serial Number"));
    QVERIFY(named("cameraNameField", "Camera Name"));
    QVERIFY(named("addCameraButton", "Add Camera"));
}

ZZ_TEST_MAIN(TestDesktopHome)
#include "tst_desktophome.moc"
