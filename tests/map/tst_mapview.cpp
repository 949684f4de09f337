#include "TileTestServer.h"
#include "map/MapMarker.h"
#include "map/MapView.h"
#include "map/TileCache.h"
#include "map/TileDecoder.h"
#include "map/TileLayer.h"
#include "map/TileMath.h"

#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <memory>
#include <utility>

// A real MapView in a window under Xvfb, fed by a tile server on loopback.
class TestMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void requestsEachVisibleTileOnce();
    void smallCacheDoesNotFetchAgain();
    void failedTileIsNotRetriedInALoop();
    void zoomChangeAbortsTheOldLevel();
    void leftLevelOnItsWayIsNotAskedAgain();
    void wheelBurstAsksOnlyForTheLevelItEndsAt();
    void tilesDecodeOffTheGuiThread();
    void parentStandsInWhileZoomingIn();
    void childrenStandInWhileZoomingOut();
    void moveEnd_data();
    void moveEnd();
    void wheelAndDoubleClickKeepThePointUnderTheCursor();
    void pinchZoomsAndTurns();
    void markersFollowTheMap();
    void dragFromAMarkerPansTheMap();
    void layerTemplateChangeSwitchesTiles();
    void boundsAndCentre();
    void tilesLineUp_data();
    void tilesLineUp();

private:
    MapView *makeMap(QSize size, double zoom, const QString &children = {}, double latitude = 0,
                     double longitude = 0);
    // Every visible tile of `level` shows its own colour (sampled away from its label).
    bool showsLevel(int level, QString *why = nullptr);
    bool showsColourAt(QPointF normalised, QColor colour, QString *why = nullptr);
    QImage grab() { return m_window->grabWindow(); }
    // No tile request is in flight, and two more frames were planned and drawn without one:
    // the map asks for tiles only while it plans a frame or as a request ends (TileFetcher's
    // one timer only aborts), so a request that has not gone out by then is not coming.
    bool requestsSettled();
    QPoint centrePoint() const { return {m_window->width() / 2, m_window->height() / 2}; }

    std::unique_ptr<TileTestServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<MapView> m_map;
    int m_run = 0;
    int m_tileTimeoutMs = 0; // given to the next map before it shows, when set
};

namespace {

constexpr char BaseAgent[] = "ZzMapTest/1.0 (com.zeroziz.app)";
constexpr char LabelAgent[] = "ZzMapTest/1.0 (com.zeroziz.native)";

// How long the tile traffic of one view may take on loopback, how long the window may take to
// show tiles that are in, and how long a gesture's movement may take to end.
constexpr int TrafficMs = 10000;
constexpr int PictureMs = 4000;
constexpr int MovementMs = 4000;

// Waits by the clock. QTRY_'s timeout counts polling steps rather than time, and a failing one
// polls for twice its timeout again; with a slow condition (each picture check grabs the window)
// a map showing the wrong tiles used to keep this test waiting until CTest's limit.
template <typename Done> bool waitUntil(Done done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Like QVERIFY2 and QCOMPARE, after waiting up to `ms` for the condition to hold.
#define WAIT_VERIFY2(expr, message, ms)                                                            \
    do {                                                                                           \
        if (!waitUntil([&] { return bool(expr); }, ms))                                            \
            QFAIL(qPrintable(QStringLiteral("%1 not within %2 ms %3")                              \
                                 .arg(QStringLiteral(#expr))                                       \
                                 .arg(ms)                                                          \
                                 .arg(QString(message))));                                         \
    } while (false)
#define WAIT_VERIFY(expr, ms) WAIT_VERIFY2(expr, QString(), ms)
#define WAIT_COMPARE(actual, expected, ms)                                                         \
    do {                                                                                           \
        waitUntil([&] { return (actual) == (expected); }, ms);                                     \
        QCOMPARE(actual, expected);                                                                \
    } while (false)

bool nearColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

void sendWheel(QWindow *window, QPoint position, int delta)
{
    QWheelEvent event(position, window->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

} // namespace

void TestMapView::init()
{
    TileCache::shared().setMaxBytes(TileCache::DefaultMaxBytes);
    m_server = std::make_unique<TileTestServer>();
    QVERIFY(m_server->listen());
    m_engine = std::make_unique<QQmlEngine>();
    m_window = std::make_unique<QQuickWindow>();
    m_window->setColor(Qt::white);
    m_tileTimeoutMs = 0;
    ++m_run;
}

void TestMapView::cleanup()
{
    delete m_map;
    m_window.reset();
    m_engine.reset();
    m_server.reset();
}

MapView *TestMapView::makeMap(QSize size, double zoom, const QString &children, double latitude,
                              double longitude)
{
    const QString tag = QString::number(m_run);
    const QString qml =
        QStringLiteral(R"(
import QtQuick
import Zeroziz.Map
MapView {
    width: %1; height: %2
    zoom: %3
    latitude: %4; longitude: %5
    layers: [
        TileLayer { urlTemplate: "%6"; subdomains: ["a", "b", "c"]; userAgent: "%7" },
        TileLayer { urlTemplate: "%8"; userAgent: "%9" }
    ]
    %10
}
)")
            .arg(size.width())
            .arg(size.height())
            .arg(zoom, 0, 'g', 17)
            .arg(latitude, 0, 'g', 17)
            .arg(longitude, 0, 'g', 17)
            .arg(m_server->urlTemplate(QStringLiteral("base"), tag), QString::fromLatin1(BaseAgent),
                 m_server->urlTemplate(QStringLiteral("labels"), tag),
                 QString::fromLatin1(LabelAgent), children);
    QQmlComponent component(m_engine.get());
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/tst_mapview/Map.qml")));
    QObject *object = component.create();
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_map = qobject_cast<MapView *>(object);
    if (m_tileTimeoutMs > 0)
        m_map->setTileTimeout(m_tileTimeoutMs);
    m_map->setParentItem(m_window->contentItem());
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_map;
}

bool TestMapView::showsColourAt(QPointF normalised, QColor colour, QString *why)
{
    const QImage image = grab();
    const QPointF at = m_map->viewport().toScreen(normalised);
    const QColor seen = image.pixelColor(at.toPoint());
    if (nearColour(seen, colour))
        return true;
    if (why)
        *why = QStringLiteral("at %1,%2 saw %3, wanted %4")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(seen.name(), colour.name());
    return false;
}

bool TestMapView::showsLevel(int level, QString *why)
{
    const QImage image = grab();
    const MapViewport &view = m_map->viewport();
    const int count = TileMath::tileCount(level);
    int checked = 0;
    for (const MapViewport::Tile &tile : view.tiles(level, 0)) {
        // Sample the first point of the tile inside the window that lies off its number, its
        // border and the label layer's text.
        QPointF at(-1, -1);
        for (double fy = 0.36; fy < 0.89 && at.x() < 0; fy += 0.04) {
            for (double fx = 0.03; fx < 0.98; fx += 0.04) {
                const QPointF p =
                    view.toScreen({(tile.column + fx) / count, (tile.row() + fy) / count});
                if (p.x() >= 2 && p.y() >= 2 && p.x() <= image.width() - 3 &&
                    p.y() <= image.height() - 3) {
                    at = p;
                    break;
                }
            }
        }
        if (at.x() < 0)
            continue;
        const QColor want = TileTestServer::colourOf(level, tile.id.x, tile.id.y);
        const QColor seen = image.pixelColor(at.toPoint());
        ++checked;
        if (!nearColour(seen, want)) {
            if (why)
                *why = QStringLiteral("tile %1/%2/%3 at %4,%5 shows %6 instead of %7")
                           .arg(level)
                           .arg(tile.id.x)
                           .arg(tile.id.y)
                           .arg(at.x())
                           .arg(at.y())
                           .arg(seen.name(), want.name());
            return false;
        }
    }
    if (checked == 0 && why)
        *why = QStringLiteral("no tile sampled");
    return checked > 0;
}

bool TestMapView::requestsSettled()
{
    for (int frame = 0; frame < 2; ++frame) {
        if (!waitUntil([this] { return m_map->pendingRequestCount() == 0; }, TrafficMs))
            return false;
        QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
        m_map->polish();
        m_window->update();
        if (!swapped.wait(MovementMs))
            return false;
    }
    return m_map->pendingRequestCount() == 0;
}

void TestMapView::requestsEachVisibleTileOnce()
{
    // Zoom 3 at (0, 0) in 512 pixels: tiles 3..4 in view, 2..5 with the ring, two layers.
    QVERIFY(makeMap({512, 512}, 3));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->requests().size(), 32);
    for (int x = 2; x <= 5; ++x) {
        for (int y = 2; y <= 5; ++y) {
            QCOMPARE(m_server->countOf(QStringLiteral("base"), 3, x, y), 1);
            QCOMPARE(m_server->countOf(QStringLiteral("labels"), 3, x, y), 1);
        }
    }
    // Nearest first: the first requests out (as many as run at once) are for tiles in view.
    for (int i = 0; i < TileFetcher::MaxPerHost; ++i) {
        const TileTestServer::Request &r = m_server->requests().at(i);
        QVERIFY2(r.x >= 3 && r.x <= 4 && r.y >= 3 && r.y <= 4,
                 qPrintable(QStringLiteral("%1/%2").arg(r.x).arg(r.y)));
    }
    QSet<QString> subdomains;
    for (const TileTestServer::Request &r : m_server->requests()) {
        QCOMPARE(r.userAgent, QByteArray(r.layer == u"base" ? BaseAgent : LabelAgent));
        if (r.layer == u"base")
            subdomains.insert(r.subdomain);
        else
            QCOMPARE(r.subdomain, QString());
    }
    QCOMPARE(subdomains, (QSet<QString>{"a", "b", "c"}));
}

void TestMapView::smallCacheDoesNotFetchAgain()
{
    // A bound smaller than one screen of tiles: what the view shows stays anyway.
    TileCache::shared().setMaxBytes(512 * 1024);
    QVERIFY(makeMap({512, 512}, 3));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->requests().size(), 32);
}

void TestMapView::failedTileIsNotRetriedInALoop()
{
    m_server->failWithStatus(QStringLiteral("base"), 3, 3, 3);
    m_server->failWithGarbage(QStringLiteral("base"), 3, 4, 4);
    QVERIFY(makeMap({512, 512}, 3));
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->countOf(QStringLiteral("base"), 3, 3, 3), 1);
    QCOMPARE(m_server->countOf(QStringLiteral("base"), 3, 4, 4), 1);
    QCOMPARE(m_server->requests().size(), 32);
    // The failed tiles stay blank; their neighbours show.
    QString why;
    QVERIFY2(showsColourAt({3.5 / 8, 3.7 / 8}, Qt::white, &why), qPrintable(why));
    QVERIFY2(showsColourAt({4.5 / 8, 4.7 / 8}, Qt::white, &why), qPrintable(why));
    QVERIFY2(showsColourAt({3.5 / 8, 4.7 / 8}, TileTestServer::colourOf(3, 3, 4), &why),
             qPrintable(why));

    // After the user moves the map, each is tried once more, and again not in a loop.
    QSignalSpy ended(m_map, &MapView::moveEnded);
    const QPoint from = centrePoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(m_window.get(), from + QPoint(20, 0), 20);
    QTest::mouseMove(m_window.get(), from + QPoint(30, 0), 20);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, from + QPoint(30, 0), 300);
    WAIT_COMPARE(ended.count(), 1, MovementMs);
    WAIT_COMPARE(m_server->countOf(QStringLiteral("base"), 3, 3, 3), 2, TrafficMs);
    WAIT_COMPARE(m_server->countOf(QStringLiteral("base"), 3, 4, 4), 2, TrafficMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->countOf(QStringLiteral("base"), 3, 3, 3), 2);
    QCOMPARE(m_server->countOf(QStringLiteral("base"), 3, 4, 4), 2);
}

void TestMapView::zoomChangeAbortsTheOldLevel()
{
    m_server->holdLevel(5);
    // Far beyond the waits below, so only the abort can close the held requests.
    m_tileTimeoutMs = 10 * 60 * 1000;
    QVERIFY(makeMap({512, 512}, 5));
    // One host: as many level-5 requests as run at once wait unanswered.
    WAIT_COMPARE(m_server->heldCount(), TileFetcher::MaxPerHost, TrafficMs);
    QCOMPARE(m_map->pendingRequestCount(), TileFetcher::MaxPerHost);
    m_map->setZoom(7);
    WAIT_COMPARE(m_server->abandonedOfLevel(5), TileFetcher::MaxPerHost, TrafficMs);
    WAIT_COMPARE(m_server->countOfLevel(7), 32, TrafficMs);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    QString why;
    WAIT_VERIFY2(showsLevel(7, &why), why, PictureMs);
    // Nothing of the level that was left is asked again.
    QCOMPARE(m_server->countOfLevel(5), TileFetcher::MaxPerHost);
    QCOMPARE(m_server->requests().size(), TileFetcher::MaxPerHost + 32);
}

void TestMapView::leftLevelOnItsWayIsNotAskedAgain()
{
    QVERIFY(makeMap({512, 512}, 3));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    // Level 4's first tiles are half way down the wire when the view moves on to level 5.
    m_server->trickleLevel(4);
    m_map->setZoom(4);
    WAIT_COMPARE(m_server->heldCount(), TileFetcher::MaxPerHost, TrafficMs);
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    m_map->setZoom(5);
    QVERIFY(swapped.wait(MovementMs));
    // They are let finish, not thrown away ...
    m_server->releaseLevel(4);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->abandonedOfLevel(4), 0);
    QCOMPARE(m_server->repeats(), 0);
    // ... so on the way back through level 4 and to level 3 none of them, nor any tile of
    // level 3, is asked for again. (How many tiles each level was asked for depends on the
    // frames the zoom animations drew on the way, and so on the machine.)
    m_map->setZoom(4);
    WAIT_VERIFY2(showsLevel(4, &why), why, PictureMs);
    QVERIFY(requestsSettled());
    m_map->setZoom(3);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->countOfLevel(3), 32);
    QCOMPARE(m_server->repeats(), 0);
}

void TestMapView::wheelBurstAsksOnlyForTheLevelItEndsAt()
{
    QVERIFY(makeMap({512, 512}, 3));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    QVERIFY(requestsSettled());
    QSignalSpy ended(m_map, &MapView::moveEnded);
    // Three steps in one burst: the view zooms through levels 4 and 5 on its way to 6.
    for (int step = 0; step < 3; ++step)
        sendWheel(m_window.get(), centrePoint(), 120);
    WAIT_COMPARE(ended.count(), 1, MovementMs);
    QCOMPARE(m_map->zoom(), 6.0);
    WAIT_VERIFY2(showsLevel(6, &why), why, PictureMs);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->countOfLevel(4), 0);
    QCOMPARE(m_server->countOfLevel(5), 0);
    // The last part of the animation already draws level 6, over a wider area than where
    // it stops: its tiles are asked for once each.
    QVERIFY(m_server->countOfLevel(6) >= 32);
    QCOMPARE(m_server->repeats(), 0);
}

void TestMapView::tilesDecodeOffTheGuiThread()
{
    // Every decoding thread waits until the test lets it go.
    QThreadPool &decoders = TileDecoder::pool();
    QSemaphore gate;
    QSemaphore started;
    for (int i = 0; i < decoders.maxThreadCount(); ++i) {
        decoders.start([&gate, &started] {
            started.release();
            gate.acquire();
        });
    }
    started.acquire(decoders.maxThreadCount());
    bool letGo = false;
    const auto release = [&] {
        if (!std::exchange(letGo, true))
            gate.release(decoders.maxThreadCount());
    };
    // However the test ends, no decoder is left waiting.
    const auto cleanup = qScopeGuard([&] {
        release();
        decoders.waitForDone();
    });

    QVERIFY(makeMap({512, 512}, 3));
    // Every tile has arrived and waits for a decoder while this thread goes on: nothing of them
    // is drawn or cached yet.
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_COMPARE(m_map->decodingCount(), 32, TrafficMs);
    QCOMPARE(m_map->pendingRequestCount(), 0);
    QString why;
    QVERIFY2(showsColourAt({3.5 / 8, 3.7 / 8}, Qt::white, &why), qPrintable(why));
    release();
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    WAIT_COMPARE(m_map->decodingCount(), 0, TrafficMs);
}

// The stand-in rules are rows of tst_tileplan; these two follow one case each all the way to the
// screen, through the fetcher, the plan and the scene graph.
void TestMapView::parentStandsInWhileZoomingIn()
{
    QVERIFY(makeMap({512, 512}, 3));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    m_server->holdLevel(4);
    m_map->setZoom(4);
    WAIT_VERIFY(m_server->heldCount() > 0, TrafficMs);
    // While level 4 waits, each of its tiles shows the part of its level-3 parent.
    const MapViewport &view = m_map->viewport();
    for (const MapViewport::Tile &tile : view.tiles(4, 0)) {
        const QPointF point((tile.column + 0.5) / 16, (tile.row() + 0.5) / 16);
        const QPointF at = view.toScreen(point);
        if (at.x() < 0 || at.y() < 0 || at.x() >= 512 || at.y() >= 512)
            continue;
        const TileId parent = tile.id.ancestor(1);
        // The parent's number is drawn in its upper part; sample its lower half.
        if (tile.row() % 2 == 0)
            continue;
        WAIT_VERIFY2(showsColourAt(point, TileTestServer::colourOf(3, parent.x, parent.y), &why),
                     why, PictureMs);
    }
    m_server->releaseLevel(4);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    WAIT_VERIFY2(showsLevel(4, &why), why, PictureMs);
}

void TestMapView::childrenStandInWhileZoomingOut()
{
    QVERIFY(makeMap({512, 512}, 4));
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_VERIFY2(showsLevel(4, &why), why, PictureMs);
    m_server->holdLevel(3);
    m_map->setZoom(3);
    WAIT_VERIFY(m_server->heldCount() > 0, TrafficMs);
    // Level-4 tiles, at half size, fill the level-3 tiles that have not come.
    WAIT_VERIFY2(showsColourAt({7.5 / 16, 7.7 / 16}, TileTestServer::colourOf(4, 7, 7), &why), why,
                 PictureMs);
    WAIT_VERIFY2(showsColourAt({8.5 / 16, 8.7 / 16}, TileTestServer::colourOf(4, 8, 8), &why), why,
                 PictureMs);
    m_server->releaseLevel(3);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
}

void TestMapView::moveEnd_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("byUser");

    QTest::newRow("drag") << "drag" << 1 << true;
    QTest::newRow("fling") << "fling" << 1 << true;
    QTest::newRow("click") << "click" << 0 << true;
    QTest::newRow("two drags") << "drag drag" << 2 << true;
    QTest::newRow("animated move") << "near" << 1 << false;
    QTest::newRow("far move") << "far" << 1 << false;
    QTest::newRow("wheel burst") << "wheel" << 1 << true;
    QTest::newRow("double click") << "double" << 1 << true;
    QTest::newRow("keys") << "keys" << 1 << true;
    QTest::newRow("pinch") << "pinch" << 1 << true;
    QTest::newRow("fling caught by a press") << "catch" << 1 << true;
}

void TestMapView::moveEnd()
{
    QFETCH(QString, gesture);
    QFETCH(int, ends);
    QFETCH(bool, byUser);

    // Zoom 4: the world is 4096 pixels wide, so a fling does not carry the test point round it.
    QVERIFY(makeMap({512, 512}, 4, {}, 10, 20));
    QSignalSpy ended(m_map, &MapView::moveEnded);
    QSignalSpy moving(m_map, &MapView::movingChanged);
    const QPoint c = centrePoint();
    QWindow *w = m_window.get();

    for (const QString &step : gesture.split(u' ')) {
        const QPointF start = m_map->fromCoordinate(10, 20);
        if (step == u"drag") {
            QTest::mousePress(w, Qt::LeftButton, {}, c);
            for (int i = 1; i <= 5; ++i)
                QTest::mouseMove(w, c + QPoint(20 * i, 10 * i), 20);
            QTest::mouseRelease(w, Qt::LeftButton, {}, c + QPoint(100, 50), 300);
            // Held still before the release: no fling, the map moved with the pointer.
            QVERIFY(!m_map->isMoving());
            const QPointF now = m_map->fromCoordinate(10, 20);
            QVERIFY(std::abs(now.x() - start.x() - 100) < 0.5);
            QVERIFY(std::abs(now.y() - start.y() - 50) < 0.5);
        } else if (step == u"fling" || step == u"catch") {
            QTest::mousePress(w, Qt::LeftButton, {}, c);
            for (int i = 1; i <= 5; ++i)
                QTest::mouseMove(w, c + QPoint(30 * i, 0), 10);
            QTest::mouseRelease(w, Qt::LeftButton, {}, c + QPoint(150, 0), 10);
            QVERIFY(m_map->isMoving());
            if (step == u"catch") {
                QTest::mousePress(w, Qt::LeftButton, {}, c);
                QVERIFY(m_map->isMoving());
                QTest::mouseRelease(w, Qt::LeftButton, {}, c, 300);
                QVERIFY(!m_map->isMoving());
            } else {
                WAIT_VERIFY(!m_map->isMoving(), MovementMs);
                // The map went on after the release.
                QVERIFY(m_map->fromCoordinate(10, 20).x() > start.x() + 200);
            }
        } else if (step == u"click") {
            QTest::mouseClick(w, Qt::LeftButton, {}, c);
        } else if (step == u"near") {
            m_map->moveTo(12, 25, 5);
            QVERIFY(m_map->isMoving());
            WAIT_VERIFY(!m_map->isMoving(), MovementMs);
            QVERIFY(std::abs(m_map->latitude() - 12) < 1e-9);
            QVERIFY(std::abs(m_map->longitude() - 25) < 1e-9);
            QCOMPARE(m_map->zoom(), 5.0);
        } else if (step == u"far") {
            m_map->moveTo(-33.8688, 151.2093, 16);
            QCOMPARE(ended.count(), 1); // at once
            QVERIFY(std::abs(m_map->latitude() + 33.8688) < 1e-9);
            QCOMPARE(m_map->zoom(), 16.0);
        } else if (step == u"wheel") {
            for (int i = 0; i < 3; ++i)
                sendWheel(w, {100, 100}, 120);
            QVERIFY(m_map->isMoving());
            WAIT_VERIFY(!m_map->isMoving(), MovementMs);
            QCOMPARE(m_map->zoom(), 7.0);
        } else if (step == u"double") {
            QTest::mouseDClick(w, Qt::LeftButton, {}, {100, 100});
            WAIT_VERIFY(!m_map->isMoving(), MovementMs);
            QCOMPARE(m_map->zoom(), 5.0);
        } else if (step == u"keys") {
            m_map->forceActiveFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(w, Qt::Key_Right);
            WAIT_VERIFY(!m_map->isMoving(), MovementMs);
            const QPointF now = m_map->fromCoordinate(10, 20);
            QVERIFY(std::abs(now.x() - (start.x() - 3 * 128)) < 0.5);
        } else if (step == u"pinch") {
            QPointingDevice *touch = QTest::createTouchDevice();
            QTest::touchEvent(w, touch).press(0, c - QPoint(50, 0)).press(1, c + QPoint(50, 0));
            for (int i = 1; i <= 5; ++i)
                QTest::touchEvent(w, touch)
                    .move(0, c - QPoint(50 + 10 * i, 0))
                    .move(1, c + QPoint(50 + 10 * i, 0));
            QTest::touchEvent(w, touch)
                .release(0, c - QPoint(100, 0))
                .release(1, c + QPoint(100, 0));
            WAIT_VERIFY(!m_map->isMoving(), MovementMs);
            QVERIFY(std::abs(m_map->zoom() - 5.0) < 1e-6);
        }
    }
    WAIT_COMPARE(ended.count(), ends, MovementMs);
    QTest::qWait(MapView::WheelIdleMs * 2);
    QCOMPARE(ended.count(), ends);
    if (ends > 0)
        QCOMPARE(ended.last().at(0).toBool(), byUser);
    // The moving flag went up and down once per movement (a click's press raises it too).
    if (gesture != u"click" && gesture != u"double")
        QCOMPARE(moving.count(), 2 * ends);
}

void TestMapView::wheelAndDoubleClickKeepThePointUnderTheCursor()
{
    QVERIFY(makeMap({512, 512}, 5, {}, 39.9, 116.4));
    const QPointF cursor(130, 370);
    const QVariantMap before = m_map->toCoordinate(cursor);
    sendWheel(m_window.get(), cursor.toPoint(), 120);
    sendWheel(m_window.get(), cursor.toPoint(), 60);
    WAIT_VERIFY(!m_map->isMoving(), MovementMs);
    QCOMPARE(m_map->zoom(), 6.5);
    QVariantMap after = m_map->toCoordinate(cursor);
    QVERIFY(std::abs(after.value("latitude").toDouble() - before.value("latitude").toDouble()) <
            1e-9);
    QVERIFY(std::abs(after.value("longitude").toDouble() - before.value("longitude").toDouble()) <
            1e-9);

    QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, cursor.toPoint());
    WAIT_VERIFY(!m_map->isMoving(), MovementMs);
    QCOMPARE(m_map->zoom(), 8.0); // the next whole level up from 6.5 ... rounded, plus one
    after = m_map->toCoordinate(cursor);
    QVERIFY(std::abs(after.value("latitude").toDouble() - before.value("latitude").toDouble()) <
            1e-9);
    QVERIFY(std::abs(after.value("longitude").toDouble() - before.value("longitude").toDouble()) <
            1e-9);
}

void TestMapView::pinchZoomsAndTurns()
{
    QVERIFY(makeMap({512, 512}, 5, {}, 39.9, 116.4));
    QSignalSpy ended(m_map, &MapView::moveEnded);
    QPointingDevice *touch = QTest::createTouchDevice();
    QWindow *w = m_window.get();
    const QPointF middle(300, 200);
    const QVariantMap before = m_map->toCoordinate(middle);
    // Two fingers 100 apart turn a quarter clockwise about their middle and spread to 200.
    const auto at = [&](int finger, double angle, double radius) {
        const double a = qDegreesToRadians(angle) + (finger == 0 ? M_PI : 0.0);
        return (middle + QPointF(std::cos(a), std::sin(a)) * radius).toPoint();
    };
    QTest::touchEvent(w, touch).press(0, at(0, 0, 50)).press(1, at(1, 0, 50));
    for (int i = 1; i <= 9; ++i) {
        QTest::touchEvent(w, touch)
            .move(0, at(0, 10.0 * i, 50 + 50.0 * i / 9))
            .move(1, at(1, 10.0 * i, 50 + 50.0 * i / 9));
    }
    QTest::touchEvent(w, touch).release(0, at(0, 90, 100)).release(1, at(1, 90, 100));
    WAIT_COMPARE(ended.count(), 1, MovementMs);
    QVERIFY2(std::abs(m_map->zoom() - 6.0) < 0.03, qPrintable(QString::number(m_map->zoom())));
    QVERIFY2(std::abs(m_map->bearing() - 270.0) < 1.0,
             qPrintable(QString::number(m_map->bearing())));
    // The place between the fingers stayed between them.
    const QVariantMap after = m_map->toCoordinate(middle);
    QVERIFY(std::abs(after.value("latitude").toDouble() - before.value("latitude").toDouble()) <
            0.01);
    QVERIFY(std::abs(after.value("longitude").toDouble() - before.value("longitude").toDouble()) <
            0.01);
}

void TestMapView::markersFollowTheMap()
{
    QVERIFY(makeMap({512, 512}, 6, QStringLiteral(R"(
    MapMarker {
        objectName: "hanging"
        latitude: 40; longitude: 116.5
        width: 120; height: 120
        anchorPoint: Qt.point(60, 0)
    }
    Repeater {
        objectName: "repeater"
        model: 3
        MapMarker {
            required property int index
            objectName: "dot" + index
            latitude: 39 + index; longitude: 116
            width: 10; height: 10
            anchorPoint: Qt.point(5, 5)
        }
    })"),
                    39.9, 116.4));
    auto *hanging = m_map->findChild<MapMarker *>(QStringLiteral("hanging"));
    QVERIFY(hanging);
    const auto placedAt = [&](MapMarker *marker) {
        const QPointF point = m_map->fromCoordinate(marker->latitude(), marker->longitude());
        return std::abs(marker->x() + marker->anchorPoint().x() - point.x()) <= 0.5 &&
               std::abs(marker->y() + marker->anchorPoint().y() - point.y()) <= 0.5;
    };
    QVERIFY(placedAt(hanging));
    QList<MapMarker *> dots;
    for (QQuickItem *child : m_map->childItems()) {
        if (child->objectName().startsWith(u"dot"))
            dots.append(qobject_cast<MapMarker *>(child));
    }
    QCOMPARE(dots.size(), 3);
    for (MapMarker *dot : dots)
        QVERIFY(placedAt(dot));

    const QPointF was = hanging->position();
    const QPoint c = centrePoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, c);
    QTest::mouseMove(m_window.get(), c + QPoint(40, 10), 20);
    QTest::mouseMove(m_window.get(), c + QPoint(80, 20), 20);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, c + QPoint(80, 20), 300);
    QCOMPARE(hanging->position(), was + QPointF(80, 20));

    m_map->setBearing(45);
    m_map->setZoom(7.3);
    QVERIFY(placedAt(hanging));
    for (MapMarker *dot : dots)
        QVERIFY(placedAt(dot));

    hanging->setLatitude(41);
    QVERIFY(placedAt(hanging));
    auto *repeater = m_map->findChild<QObject *>(QStringLiteral("repeater"));
    QVERIFY(repeater);
    repeater->setProperty("model", 5);
    int placed = 0;
    for (QQuickItem *child : m_map->childItems()) {
        if (child->objectName().startsWith(u"dot")) {
            QVERIFY(placedAt(qobject_cast<MapMarker *>(child)));
            ++placed;
        }
    }
    QCOMPARE(placed, 5);
}

void TestMapView::dragFromAMarkerPansTheMap()
{
    QVERIFY(makeMap({512, 512}, 6, QStringLiteral(R"(
    MapMarker {
        objectName: "marker"
        property int taps: 0
        latitude: 39.9; longitude: 116.4
        width: 120; height: 120
        anchorPoint: Qt.point(60, 60)
        MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
    })"),
                    39.9, 116.4));
    auto *marker = m_map->findChild<MapMarker *>(QStringLiteral("marker"));
    QVERIFY(marker);
    QSignalSpy ended(m_map, &MapView::moveEnded);
    const QPoint c = centrePoint();
    // A click on the marker is the marker's.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, c);
    QCOMPARE(marker->property("taps").toInt(), 1);
    QCOMPARE(ended.count(), 0);
    // A drag that starts on it moves the map, and is no click.
    const QPointF was = m_map->fromCoordinate(39.9, 116.4);
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, c);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(m_window.get(), c + QPoint(15 * i, 10 * i), 20);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, c + QPoint(60, 40), 300);
    const QPointF now = m_map->fromCoordinate(39.9, 116.4);
    QVERIFY(std::abs(now.x() - was.x() - 60) < 0.5 && std::abs(now.y() - was.y() - 40) < 0.5);
    WAIT_COMPARE(ended.count(), 1, MovementMs);
    QCOMPARE(marker->property("taps").toInt(), 1);
    QVERIFY(std::abs(marker->x() + 60 - now.x()) <= 0.5);
}

void TestMapView::layerTemplateChangeSwitchesTiles()
{
    // The way a style switch works: the base layer's template changes, the position stays.
    QVERIFY(makeMap({512, 512}, 3));
    // Every answer is in: a reply still on its way would be aborted by the switch (its source
    // is no longer wanted) and asked again on the way back.
    QString why;
    WAIT_COMPARE(m_server->answered(), 32, TrafficMs);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    TileLayer *base = m_map->layerList().first();
    const QString first = base->urlTemplate();
    base->setUrlTemplate(m_server->urlTemplate(QStringLiteral("base2"), QString::number(m_run)));
    WAIT_COMPARE(m_server->answered(), 48, TrafficMs);
    WAIT_COMPARE(m_map->pendingRequestCount(), 0, TrafficMs);
    WAIT_VERIFY2(showsLevel(3, &why), why, PictureMs);
    for (int x = 2; x <= 5; ++x) {
        for (int y = 2; y <= 5; ++y)
            QCOMPARE(m_server->countOf(QStringLiteral("base2"), 3, x, y), 1);
    }
    // Back to the first: its tiles are still in memory.
    base->setUrlTemplate(first);
    QVERIFY(requestsSettled());
    QCOMPARE(m_server->requests().size(), 48);
    QVERIFY(showsLevel(3));
}

void TestMapView::boundsAndCentre()
{
    QVERIFY(makeMap({512, 256}, 2));
    QSignalSpy changed(m_map, &MapView::viewChanged);
    QCOMPARE(m_map->west(), -90.0);
    QCOMPARE(m_map->east(), 90.0);
    QVERIFY(std::abs(m_map->north() - 40.979898069620134) < 1e-9);
    QVERIFY(std::abs(m_map->south() + 40.979898069620134) < 1e-9);
    m_map->setBearing(90);
    QCOMPARE(changed.count(), 1);
    QVERIFY(std::abs(m_map->west() + 45.0) < 1e-9);
    QVERIFY(std::abs(m_map->north() - 66.51326044311186) < 1e-9);
    // Limits hold for every way of setting the zoom.
    m_map->setMaximumZoom(18);
    m_map->setZoom(25);
    QCOMPARE(m_map->zoom(), 18.0);
    m_map->setMinimumZoom(3);
    QCOMPARE(m_map->zoom(), 18.0);
    m_map->moveTo(0, 0, 1);
    WAIT_COMPARE(m_map->zoom(), 3.0, MovementMs);
    // Longitudes wrap; latitudes stop at the edge of the square.
    m_map->setLongitude(190);
    QVERIFY(std::abs(m_map->longitude() + 170) < 1e-9);
    m_map->setLatitude(89);
    QVERIFY(std::abs(m_map->latitude() - TileMath::MaxLatitude) < 1e-9);
}

void TestMapView::tilesLineUp_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("file");

    QTest::newRow("zoom 3") << 3.0 << 0.0 << 3 << "zeroziz-map-z3.png";
    QTest::newRow("zoom 4.6") << 4.6 << 0.0 << 5 << "zeroziz-map-z4.6.png";
    QTest::newRow("zoom 3.3 turned") << 3.3 << 30.0 << 3 << "zeroziz-map-z3.3-b30.png";
    QTest::newRow("zoom 21 enlarges 19") << 21.0 << 0.0 << 19 << "zeroziz-map-z21.png";
}

void TestMapView::tilesLineUp()
{
    QFETCH(double, zoom);
    QFETCH(double, bearing);
    QFETCH(int, level);
    QFETCH(QString, file);

    QVERIFY(makeMap({768, 512}, zoom, {}, 39.907334, 116.391231));
    m_map->setBearing(bearing);
    QString why;
    WAIT_VERIFY(m_server->answered() > 0 && m_map->pendingRequestCount() == 0 &&
                    m_server->answered() == m_server->requests().size(),
                TrafficMs);
    WAIT_VERIFY2(showsLevel(level, &why), why, PictureMs);
    QCOMPARE(m_server->countOfLevel(level), m_server->requests().size());
    const QString path = QStringLiteral("/tmp/") + file;
    QVERIFY(grab().save(path));
    qInfo().noquote() << "saved" << path;
}

QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
