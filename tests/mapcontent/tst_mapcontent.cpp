// The home map in a real window under Xvfb, over the emulator: the camera list comes from the
// cloud emulator through CameraProvider (signed in with the real keyring), the tiles from its
// tile service. Checks where markers go and what they show, which clicks reach the owner, and
// the tile requests as they leave the program.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "cameras/CameraListModel.h"
#include "cameras/CameraTask.h"
#include "cameras/CameraView.h"
#include "map/MapMarker.h"
#include "map/MapView.h"
#include "map/TileCache.h"
#include "map/TileLayer.h"
#include "platform/CredentialStore.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "ui/PinPainter.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
constexpr double InitialLatitude = 39.907334;
constexpr double InitialLongitude = 116.391231;

struct SentRequest {
    QUrl url;
    QByteArray userAgent;
};

// Notes each request as it leaves the program, then sends it on as usual.
class RecordingNetworkAccessManager : public QNetworkAccessManager {
public:
    RecordingNetworkAccessManager(QList<SentRequest> *log, QMutex *mutex, QObject *parent)
        : QNetworkAccessManager(parent), m_log(log), m_mutex(mutex)
    {}

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        {
            QMutexLocker lock(m_mutex);
            m_log->append({request.url(), request.rawHeader("User-Agent")});
        }
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    QList<SentRequest> *m_log;
    QMutex *m_mutex;
};

class RecordingFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new RecordingNetworkAccessManager(&m_log, &m_mutex, parent);
    }
    QList<SentRequest> take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_log, {});
    }

private:
    QMutex m_mutex;
    QList<SentRequest> m_log;
};

bool await(CameraTask *task)
{
    if (!task)
        return false;
    if (task->isDone())
        return true;
    QSignalSpy finished(task, &CameraTask::finished);
    return finished.wait(20000);
}

QString listBody(const QStringList &rowsJson)
{
    return QStringLiteral(R"({"code":200,"msg":"ok","rows":[%1]})").arg(rowsJson.join(','));
}

bool isPinRed(QColor colour)
{
    const QColor red = QColor::fromRgba(PinPainter::DefaultColor);
    return std::abs(colour.red() - red.red()) <= 8 && std::abs(colour.green() - red.green()) <= 8 &&
           std::abs(colour.blue() - red.blue()) <= 8;
}

} // namespace

class TestMapContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void initialView();
    void markerPlacement_data();
    void markerPlacement();
    void markersInListOrderAndRedrawnOnReload();
    void clicks_data();
    void clicks();
    void dragFromAPinPansTheMap();
    void tileRequests_data();
    void tileRequests();
    void satelliteSwitchKeepsThePosition();
    void screenshots();

private:
    QQuickItem *makeContent(QSize size, const QString &properties = {});
    bool loadList(const QStringList &rowsJson);
    MapView *map() const { return m_content->property("view").value<MapView *>(); }
    // The camera list the map's QML reads.
    CameraProvider *provider() const;
    QList<MapMarker *> shownMarkers() const;
    static QQuickItem *childNamed(QQuickItem *item, const QString &name);
    // Waits until every wanted tile is in and drawn.
    bool settle();
    QList<SentRequest> sentTiles();

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    AppConfig m_appConfig;
    std::unique_ptr<CameraProvider> m_provider;
    RecordingFactory m_network;
    std::unique_ptr<QQuickView> m_view;
    QPointer<QQuickItem> m_content;
};

void TestMapContent::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "map-test", &error), qPrintable(error));
    m_appConfig = AppConfig::current();
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_provider = std::make_unique<CameraProvider>(nullptr);
    CameraProvider::setInstance(m_provider.get());
}

void TestMapContent::init()
{
    m_emulator.clearFaults();
    // Tiles left from an earlier case would not be asked for again.
    TileCache::shared().setMaxBytes(0);
    TileCache::shared().setMaxBytes(TileCache::DefaultMaxBytes);
    // The program's shared list starts empty in each case.
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"body", listBody({})}, {"count", 1}}));
    QVERIFY(await(m_provider->fetchCameras()));
    QVERIFY(m_provider->cameras().isEmpty());
    m_emulator.clearTileStats();
    m_network.take();
    // Any complaint about the map's QML is a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qml/widgets/")));
}

void TestMapContent::cleanup()
{
    m_view.reset();
}

void TestMapContent::cleanupTestCase()
{
    CameraProvider::setInstance(nullptr);
    m_provider.reset();
}

QQuickItem *TestMapContent::makeContent(QSize size, const QString &properties)
{
    m_view = std::make_unique<QQuickView>();
    m_view->setColor(Qt::white);
    QQmlEngine *engine = m_view->engine();
    engine->setNetworkAccessManagerFactory(&m_network);
    QQmlComponent component(engine);
    component.setData(QStringLiteral("import QtQuick\nimport Zeroziz\nMapContent {\n"
                                     "    width: %1; height: %2\n    %3\n}\n")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(properties)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tst_mapcontent/Host.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
    item->setParentItem(m_view->contentItem());
    m_content = item;
    m_view->resize(size);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    return item;
}

bool TestMapContent::loadList(const QStringList &rowsJson)
{
    if (!m_emulator.setFault({{"path", ListPath}, {"body", listBody(rowsJson)}, {"count", 1}}))
        return false;
    CameraProvider *cameras = provider();
    return cameras && await(cameras->fetchCameras()) &&
           cameras->cameras().size() == rowsJson.size();
}

CameraProvider *TestMapContent::provider() const
{
    if (!m_view)
        return nullptr;
    return m_view->engine()->singletonInstance<CameraProvider *>(
        qmlTypeId("Zeroziz.Core", 1, 0, "CameraProvider"));
}

QList<MapMarker *> TestMapContent::shownMarkers() const
{
    QList<MapMarker *> markers;
    for (QQuickItem *child : map()->childItems()) {
        auto *marker = qobject_cast<MapMarker *>(child);
        if (marker && marker->isVisible())
            markers.append(marker);
    }
    std::stable_sort(markers.begin(), markers.end(),
                     [](MapMarker *a, MapMarker *b) { return a->z() < b->z(); });
    return markers;
}

QQuickItem *TestMapContent::childNamed(QQuickItem *item, const QString &name)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

bool TestMapContent::settle()
{
    MapView *view = map();
    // A move asks for its tiles on the next frame, and the last tiles that arrive are decoded
    // and drawn on the frames after: quiet means nothing pending across a pause.
    QDeadlineTimer deadline(20000);
    int quiet = 0;
    while (quiet < 2) {
        if (deadline.hasExpired()) {
            qWarning() << "still moving" << view->isMoving() << "tiles pending"
                       << view->pendingRequestCount();
            return false;
        }
        QTest::qWait(150);
        quiet = (!view->isMoving() && view->pendingRequestCount() == 0) ? quiet + 1 : 0;
    }
    return true;
}

QList<SentRequest> TestMapContent::sentTiles()
{
    QList<SentRequest> tiles;
    for (const SentRequest &request : m_network.take()) {
        if (request.url.path() == u"/DataServer")
            tiles.append(request);
    }
    return tiles;
}

void TestMapContent::initialView()
{
    QVERIFY(makeContent({800, 600}));
    MapView *view = map();
    QVERIFY(view);
    QCOMPARE(view->width(), 800.0);
    QVERIFY(std::abs(view->latitude() - InitialLatitude) < 1e-9);
    QVERIFY(std::abs(view->longitude() - InitialLongitude) < 1e-9);
    QCOMPARE(view->zoom(), 11.0);
    QCOMPARE(view->bearing(), 0.0);
    QCOMPARE(view->maximumTileLevel(), 19);
    QCOMPARE(view->layerList().size(), 2);

    // The owner's one way to move it: to a position at a zoom level.
    QSignalSpy ended(view, &MapView::moveEnded);
    QVERIFY(QMetaObject::invokeMethod(m_content, "moveTo", Q_ARG(double, 30.5121),
                                      Q_ARG(double, 119.6088), Q_ARG(double, 16.0)));
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(std::abs(view->latitude() - 30.5121) < 1e-9);
    QVERIFY(std::abs(view->longitude() - 119.6088) < 1e-9);
    QCOMPARE(view->zoom(), 16.0);
}

void TestMapContent::markerPlacement_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("label"); // empty: the pin alone

    const auto row = [](const char *name, const QString &fields) -> QTestData & {
        return QTest::newRow(name) << QStringLiteral(R"({"bindImei":"E1",%1})").arg(fields);
    };
    row("numbers", R"("cameraName":"Ridge","latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "Ridge";
    row("latitude as text", R"("cameraName":"Valley Gate","latitude":"39.95","longitude":116.3)")
        << true << 39.95 << 116.3 << "Valley Gate";
    row("both as text", R"("cameraName":"Gate","latitude":"39.88","longitude":"116.45")")
        << true << 39.88 << 116.45 << "Gate";
    row("latitude empty text", R"("cameraName":"Gate","latitude":"","longitude":116.3)")
        << false << 0.0 << 0.0 << "";
    row("latitude missing", R"("cameraName":"Gate","longitude":116.3)")
        << false << 0.0 << 0.0 << "";
    row("longitude null", R"("cameraName":"Gate","latitude":39.9,"longitude":null)")
        << false << 0.0 << 0.0 << "";
    row("latitude a word", R"("cameraName":"Gate","latitude":"north","longitude":116.3)")
        << false << 0.0 << 0.0 << "";
    row("latitude a boolean", R"("cameraName":"Gate","latitude":true,"longitude":116.3)")
        << false << 0.0 << 0.0 << "";
    row("latitude an object", R"("cameraName":"Gate","latitude":{"v":1},"longitude":116.3)")
        << false << 0.0 << 0.0 << "";
    row("no name", R"("latitude":39.9,"longitude":116.4)") << true << 39.9 << 116.4 << "";
    row("empty name", R"("cameraName":"","latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "";
    row("name null", R"("cameraName":null,"latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "";
    row("name a number", R"("cameraName":42,"latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "42";
    row("name an array", R"("cameraName":["a"],"latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "";
    row("long name",
        R"("cameraName":"Upper Reservoir Spillway Camera Number Seventeen","latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << "Upper Reservoir Spillway Camera Number Seventeen";
    row("name with markup",
        R"("cameraName":"<b>Gate</b><img src=\"http://127.0.0.1:9/x.png\">","latitude":39.9,"longitude":116.4)")
        << true << 39.9 << 116.4 << R"(<b>Gate</b><img src="http://127.0.0.1:9/x.png">)";
}

void TestMapContent::markerPlacement()
{
    QFETCH(QString, record);
    QFETCH(bool, placed);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, label);

    QVERIFY(makeContent({800, 600}));
    QVERIFY(loadList({record}));
    const QList<MapMarker *> markers = shownMarkers();
    QCOMPARE(markers.size(), placed ? 1 : 0);
    if (!placed)
        return;

    MapMarker *marker = markers.first();
    QCOMPARE(marker->latitude(), latitude);
    QCOMPARE(marker->longitude(), longitude);
    QCOMPARE(marker->size(), QSizeF(120, 120));
    // The box's top edge is centred on the position.
    const QPointF point = map()->fromCoordinate(latitude, longitude);
    QVERIFY2(std::abs(marker->x() + 60 - point.x()) <= 0.5 &&
                 std::abs(marker->y() - point.y()) <= 0.5,
             qPrintable(QStringLiteral("marker at %1,%2 for %3,%4")
                            .arg(marker->x())
                            .arg(marker->y())
                            .arg(point.x())
                            .arg(point.y())));

    auto *pin = qobject_cast<PinPainter *>(childNamed(marker, QStringLiteral("markerPin")));
    QVERIFY(pin);
    QCOMPARE(pin->pinWidth(), 22.0);
    QCOMPARE(pin->pinHeight(), 38.0);
    QCOMPARE(pin->color(), QColor::fromRgba(0xFFF44336));
    const QPointF head = pin->mapToItem(map(), {pin->margin() + 11, pin->margin()});
    const QPointF tip = pin->mapToItem(map(), {pin->margin() + 11, pin->margin() + 38});
    QQuickItem *plate = childNamed(marker, QStringLiteral("markerLabel"));
    QVERIFY(plate);
    QCOMPARE(plate->isVisible(), !label.isEmpty());
    if (label.isEmpty()) {
        // The pin alone: the top of its head on the position, its tip 38 below.
        QVERIFY(std::abs(head.x() - point.x()) <= 0.5 && std::abs(head.y() - point.y()) <= 0.5);
        QVERIFY(std::abs(tip.x() - point.x()) <= 0.5 && std::abs(tip.y() - point.y() - 38) <= 0.5);
        return;
    }
    // The plate at the top, centred, then 2 pixels, then the pin.
    const QPointF plateTop = plate->mapToItem(map(), {plate->width() / 2, 0});
    QVERIFY(std::abs(plateTop.x() - point.x()) <= 0.5 && std::abs(plateTop.y() - point.y()) <= 0.5);
    QVERIFY(std::abs(head.y() - (point.y() + plate->height() + 2)) <= 0.5);
    QVERIFY(std::abs(head.x() - point.x()) <= 0.5);
    QCOMPARE(tip.y() - head.y(), 38.0);
    QQuickItem *text = plate->childItems().value(0);
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), label);
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(text->property("font").value<QFont>().bold(), true);
    QCOMPARE(text->property("font").value<QFont>().pixelSize(), 10);
    // One line, cut with an ellipsis where the box ends.
    QCOMPARE(text->property("lineCount").toInt(), 1);
    QVERIFY(plate->width() <= 120.0);
    const bool tooLong = label.size() > 30;
    QCOMPARE(text->property("truncated").toBool(), tooLong);
    QCOMPARE(plate->width() == 120.0, tooLong);
}

void TestMapContent::markersInListOrderAndRedrawnOnReload()
{
    QVERIFY(makeContent({800, 600}));
    QVERIFY(loadList({
        R"({"bindImei":"A","cameraName":"First","latitude":39.9,"longitude":116.4})",
        R"({"bindImei":"B","cameraName":"No position","latitude":"","longitude":116.4})",
        R"({"bindImei":"C","cameraName":"Third","latitude":"39.95","longitude":116.3})",
        R"({"bindImei":"D","latitude":39.9,"longitude":116.4})",
    }));
    const auto imeis = [](const QList<MapMarker *> &markers) {
        QStringList list;
        for (MapMarker *marker : markers)
            list.append(marker->property("camera").value<CameraView>().bindImei());
        return list;
    };
    QList<MapMarker *> markers = shownMarkers();
    QCOMPARE(imeis(markers), (QStringList{"A", "C", "D"}));
    // D is drawn over A at the same place.
    const QPointF at = map()->fromCoordinate(39.9, 116.4) + QPointF(0, 20);
    QCOMPARE(map()->childAt(at.x(), at.y()), markers.at(2));

    // A reload redraws from the new list: C moved, A last, D gone, B found its position.
    QVERIFY(loadList({
        R"({"bindImei":"C","cameraName":"Third","latitude":39.85,"longitude":116.5})",
        R"({"bindImei":"B","cameraName":"Second","latitude":"39.8","longitude":"116.35"})",
        R"({"bindImei":"A","cameraName":"First","latitude":39.9,"longitude":116.4})",
    }));
    markers = shownMarkers();
    QCOMPARE(imeis(markers), (QStringList{"C", "B", "A"}));
    const QPointF c = map()->fromCoordinate(39.85, 116.5);
    QVERIFY(std::abs(markers.at(0)->x() + 60 - c.x()) <= 0.5 &&
            std::abs(markers.at(0)->y() - c.y()) <= 0.5);
    QCOMPARE(childNamed(markers.at(1), "markerLabel")->childItems().value(0)->property("text"),
             QVariant("Second"));

    QVERIFY(loadList({}));
    QCOMPARE(shownMarkers().size(), 0);
}

void TestMapContent::clicks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("taps");

    QTest::newRow("label") << "Valley Gate"
                           << "label" << true;
    QTest::newRow("pin head") << "Valley Gate"
                              << "head" << true;
    QTest::newRow("pin head, on the camera symbol") << "Valley Gate"
                                                    << "symbol" << true;
    QTest::newRow("pin near the tip") << "Valley Gate"
                                      << "tip" << true;
    QTest::newRow("pin without a label") << ""
                                         << "head" << true;
    QTest::newRow("box beside the label") << "VG"
                                          << "beside label" << false;
    QTest::newRow("box beside the pin") << "Valley Gate"
                                        << "beside pin" << false;
    QTest::newRow("pin's corner outside its outline") << "Valley Gate"
                                                      << "pin corner" << false;
    QTest::newRow("box below the pin") << "Valley Gate"
                                       << "below" << false;
    QTest::newRow("box without a label, above the pin") << ""
                                                        << "bottom left" << false;
}

void TestMapContent::clicks()
{
    QFETCH(QString, name);
    QFETCH(QString, where);
    QFETCH(bool, taps);

    QVERIFY(makeContent({800, 600}));
    const QString record =
        QStringLiteral(
            R"({"bindImei":"861234056000107","cameraName":"%1","latitude":"%2","longitude":%3,"extra":{"kept":true}})")
            .arg(name)
            .arg(InitialLatitude, 0, 'f', 6)
            .arg(InitialLongitude, 0, 'f', 6);
    QVERIFY(loadList({record}));
    QCOMPARE(shownMarkers().size(), 1);
    MapMarker *marker = shownMarkers().first();
    auto *pin = qobject_cast<PinPainter *>(childNamed(marker, "markerPin"));
    QQuickItem *plate = childNamed(marker, "markerLabel");
    const double m = pin->margin();

    QPointF local; // in the marker's box
    if (where == u"label")
        local = plate->mapToItem(marker, {plate->width() / 2, plate->height() / 2});
    else if (where == u"head")
        local = pin->mapToItem(marker, {m + 11, m + 18});
    else if (where == u"symbol")
        local = pin->mapToItem(marker, {m + 11, m + 8});
    else if (where == u"tip")
        local = pin->mapToItem(marker, {m + 11, m + 35});
    else if (where == u"beside label")
        local = plate->mapToItem(marker, {-6, plate->height() / 2});
    else if (where == u"beside pin")
        local = pin->mapToItem(marker, {m - 8, m + 11});
    else if (where == u"pin corner")
        local = pin->mapToItem(marker, {m + 1, m + 36});
    else if (where == u"below")
        local = pin->mapToItem(marker, {m + 11, m + 44});
    else if (where == u"bottom left")
        local = {8, 110};
    QVERIFY(local.x() >= 0 && local.y() >= 0 && local.x() < 120 && local.y() < 120);

    QSignalSpy tapped(m_content, SIGNAL(cameraTapped(CameraView)));
    QSignalSpy ended(map(), &MapView::moveEnded);
    const QPoint scenePoint = marker->mapToScene(local).toPoint();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, scenePoint);
    QCOMPARE(tapped.count(), taps ? 1 : 0);
    if (taps) {
        // The owner gets the record as the cloud sent it.
        const QVariantMap got = tapped.first().first().value<CameraView>().record();
        QCOMPARE(got.value("bindImei").toString(), QStringLiteral("861234056000107"));
        QCOMPARE(got.value("extra").toMap().value("kept").toBool(), true);
    }
    QCOMPARE(ended.count(), 0);
}

void TestMapContent::dragFromAPinPansTheMap()
{
    QVERIFY(makeContent({800, 600}));
    QVERIFY(loadList({QStringLiteral(
        R"({"bindImei":"P1","cameraName":"Pin","latitude":39.907334,"longitude":116.391231})")}));
    MapMarker *marker = shownMarkers().value(0);
    QVERIFY(marker);
    auto *pin = qobject_cast<PinPainter *>(childNamed(marker, "markerPin"));
    QSignalSpy tapped(m_content, SIGNAL(cameraTapped(CameraView)));
    const QPoint start = pin->mapToScene({pin->margin() + 11, pin->margin() + 16}).toPoint();
    const QPointF before = map()->fromCoordinate(39.907334, 116.391231);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(m_view.get(), start + QPoint(20 * i, 10 * i), 20);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, start + QPoint(80, 40), 300);
    const QPointF after = map()->fromCoordinate(39.907334, 116.391231);
    QVERIFY(std::abs(after.x() - before.x() - 80) < 0.5 &&
            std::abs(after.y() - before.y() - 40) < 0.5);
    QCOMPARE(tapped.count(), 0);
    QVERIFY(!pin->isPressed());
}

void TestMapContent::tileRequests_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");

    QTest::newRow("the configured key") << QString::fromLatin1(AppConfig::DefaultTileKey) << 200;
    QTest::newRow("another key") << "0123456789abcdef0123456789abcdef" << 403;
}

void TestMapContent::tileRequests()
{
    QFETCH(QString, key);
    QFETCH(int, status);

    QVERIFY(makeContent({1024, 768}, QStringLiteral("tileKey: \"%1\"").arg(key)));
    QVERIFY(settle());
    const QList<SentRequest> requests = sentTiles();
    QVERIFY(requests.size() >= 2 * 12);

    const QRegularExpression address(
        QStringLiteral("^http://127\\.0\\.0\\.1([0-7]):%1/DataServer\\?T=(vec_w|cva_w)"
                       "&x=(\\d+)&y=(\\d+)&l=(\\d+)&tk=%2$")
            .arg(m_emulator.tilePort())
            .arg(QRegularExpression::escape(key)));
    const QByteArray agent = "ZerozizMap/" +
                             (QCoreApplication::applicationVersion().isEmpty()
                                  ? QByteArray(ZEROZIZ_VERSION)
                                  : QCoreApplication::applicationVersion().toUtf8()) +
                             " (com.zeroziz.app)";
    QSet<QString> subdomains;
    QSet<QString> layers;
    QSet<QString> levels;
    for (const SentRequest &request : requests) {
        const QString url = request.url.toString(QUrl::FullyEncoded);
        const QRegularExpressionMatch match = address.match(url);
        QVERIFY2(match.hasMatch(), qPrintable(url));
        QCOMPARE(request.userAgent, agent);
        subdomains.insert(match.captured(1));
        layers.insert(match.captured(2));
        levels.insert(match.captured(5));
    }
    QCOMPARE(subdomains.size(), 8);
    QCOMPARE(layers, (QSet<QString>{"vec_w", "cva_w"}));
    QCOMPARE(levels, QSet<QString>{"11"});

    // The emulator saw them all, and answered as its key demands.
    const QJsonObject stats = m_emulator.tileStats();
    QCOMPARE(stats.value("total").toInt(), requests.size());
    const QJsonObject byStatus = stats.value("byStatus").toObject();
    QCOMPARE(byStatus.keys(), QStringList{QString::number(status)});
}

void TestMapContent::satelliteSwitchKeepsThePosition()
{
    QVERIFY(makeContent({800, 600}));
    QVERIFY(settle());
    const auto codes = [this] {
        QSet<QString> set;
        for (const SentRequest &request : sentTiles())
            set.insert(QUrlQuery(request.url).queryItemValue("T"));
        return set;
    };
    QCOMPARE(codes(), (QSet<QString>{"vec_w", "cva_w"}));
    const double latitude = map()->latitude();
    const double longitude = map()->longitude();

    m_content->setProperty("satellite", true);
    QVERIFY(settle());
    QCOMPARE(codes(), (QSet<QString>{"img_w", "cia_w"}));
    QCOMPARE(map()->latitude(), latitude);
    QCOMPARE(map()->longitude(), longitude);
    QCOMPARE(map()->zoom(), 11.0);
    QVERIFY(map()->layerList().at(0)->urlTemplate().contains("T=img_w&"));
    QVERIFY(map()->layerList().at(1)->urlTemplate().contains("T=cia_w&"));

    // Somewhere new, so that the way back cannot be served from tiles already held.
    map()->moveTo(31.2, 121.4, 12);
    QVERIFY(settle());
    QCOMPARE(codes(), (QSet<QString>{"img_w", "cia_w"}));
    m_content->setProperty("satellite", false);
    QVERIFY(settle());
    QCOMPARE(codes(), (QSet<QString>{"vec_w", "cva_w"}));
    QVERIFY(std::abs(map()->latitude() - 31.2) < 1e-9);
    QCOMPARE(map()->zoom(), 12.0);
    const QJsonObject byStatus = m_emulator.tileStats().value("byStatus").toObject();
    QCOMPARE(byStatus.keys(), QStringList{"200"});
}

void TestMapContent::screenshots()
{
    // The demo account's cameras, straight from the emulator.
    QVERIFY(makeContent({1100, 760}));
    m_emulator.clearFaults();
    QVERIFY(await(provider()->fetchCameras()));
    QVERIFY(provider()->cameras().size() > 3);
    CameraListModel *model = provider()->model();
    int first = -1;
    for (int row = 0; row < model->rowCount() && first < 0; ++row) {
        if (model->data(model->index(row), CameraListModel::HasPositionRole).toBool())
            first = row;
    }
    QVERIFY(first >= 0);
    const double latitude =
        model->data(model->index(first), CameraListModel::LatitudeRole).toDouble();
    const double longitude =
        model->data(model->index(first), CameraListModel::LongitudeRole).toDouble();

    struct Shot {
        double zoom;
        bool satellite;
        QString file;
    };
    const QList<Shot> shots{{11, false, "/tmp/mapcontent-z11.png"},
                            {16, false, "/tmp/mapcontent-z16.png"},
                            {16, true, "/tmp/mapcontent-z16-satellite.png"}};
    for (const Shot &shot : shots) {
        m_content->setProperty("satellite", shot.satellite);
        map()->moveTo(latitude, longitude, shot.zoom);
        QVERIFY(settle());
        const QImage image = m_view->grabWindow();
        QVERIFY(image.save(shot.file));
        qInfo().noquote() << "saved" << shot.file;
        // Every pin on screen is drawn where its marker is: red just under its round head.
        int seen = 0;
        for (MapMarker *marker : shownMarkers()) {
            auto *pin = qobject_cast<PinPainter *>(childNamed(marker, "markerPin"));
            const QPoint at = pin->mapToScene({pin->margin() + 11, pin->margin() + 24}).toPoint() *
                              image.devicePixelRatio();
            if (!image.rect().adjusted(2, 2, -2, -2).contains(at))
                continue;
            // A later marker's label may lie over it.
            const QPointF inMap = pin->mapToItem(map(), {pin->margin() + 11, pin->margin() + 24});
            if (map()->childAt(inMap.x(), inMap.y()) != marker)
                continue;
            ++seen;
            QVERIFY2(isPinRed(image.pixelColor(at)),
                     qPrintable(QStringLiteral("%1: pin at %2,%3 shows %4")
                                    .arg(shot.file)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(image.pixelColor(at).name())));
        }
        QVERIFY(seen >= 1);
    }
}

QTEST_MAIN(TestMapContent)
#include "tst_mapcontent.moc"
