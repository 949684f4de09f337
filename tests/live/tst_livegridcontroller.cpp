// The live grid's work without a window, against the emulator: which cameras get a view, one
// stream asked per view, each view's own back-off (1, 2, 4 ... up to the longest, a new
// `liveCamera` each time, from the shortest again once a picture was shown) while the others
// stay as they are, the picture deadline, the stale badge, one stop per camera on leaving
// (after a start still on its way), and a view's snapshot.
#include "EmulatorProcess.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "live/LiveGridController.h"
#include "live/LiveStream.h"
#include "services/ApiService.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString LivePath = QStringLiteral("/apiAppCamera/liveCamera");
// Four cameras that are online.
const QStringList Imeis = {QStringLiteral("861234056000101"), QStringLiteral("861234056000102"),
                           QStringLiteral("861234056000109"), QStringLiteral("861234056000111")};

QVariantMap camera(const QString &imei, const QString &name = QString())
{
    QVariantMap record{{QStringLiteral("bindImei"), imei}, {QStringLiteral("isOnline"), true}};
    if (!name.isEmpty())
        record.insert(QStringLiteral("cameraName"), name);
    return record;
}

QVariantList fourCameras()
{
    QVariantList list;
    for (const QString &imei : Imeis)
        list.append(camera(imei, QStringLiteral("Cam ") + imei.right(3)));
    return list;
}

QList<int> scheduleOf(const LiveGridView *view)
{
    return view->delays();
}

} // namespace

class TestLiveGridController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void viewsOfTheChosenCameras_data();
    void viewsOfTheChosenCameras();
    void eachViewAsksForItsStream();
    void aFailingViewBacksOffAlone();
    void aPictureStartsTheBackOffAgain();
    void aPlayerFailureOrEndReconnects();
    void noPictureInTime();
    void stalePictures();
    void leavingStopsEachCameraOnce();
    void leavingWhileAStartIsOnItsWay();
    void snapshotOfAView();
    void largeView();

private:
    int count(const QString &imei, const char *what)
    {
        return m_emulator.liveState()["cameras"][imei][what].toInt(-1);
    }
    std::unique_ptr<LiveGridController> make(const QVariantList &cameras);

    QTemporaryDir m_root;
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestLiveGridController::initTestCase()
{
    QVERIFY(m_root.isValid());
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("livegrid-test"), &error), qPrintable(error));
    QVERIFY(MediaFixture::useFolders(m_root.path(), qEnvironmentVariable("XDG_CONFIG_HOME")));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestLiveGridController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(m_emulator.signIn(Demo, QStringLiteral("Demo1234"))));
}

void TestLiveGridController::cleanup()
{
    // Every stop of the case has ended before the next case starts.
    QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<ApiService *>().isEmpty(),
                             15000);
}

std::unique_ptr<LiveGridController> TestLiveGridController::make(const QVariantList &cameras)
{
    auto grid = std::make_unique<LiveGridController>();
    grid->setBackoffBaseMs(40);
    grid->setBackoffMaxMs(320);
    grid->setCameras(cameras);
    return grid;
}

void TestLiveGridController::viewsOfTheChosenCameras_data()
{
    QTest::addColumn<QVariantList>("cameras");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("names");

    QVariantList five = fourCameras();
    five.append(camera(QStringLiteral("861234056000105"), QStringLiteral("Fire Tower")));
    QTest::newRow("four of four") << fourCameras() << 4
                                  << QStringList{"Cam 101", "Cam 102", "Cam 109", "Cam 111"};
    QTest::newRow("the grid's size bounds them") << five << 2
                                                 << QStringList{"Cam 101", "Cam 102"};
    QTest::newRow("nine take five") << five << 9
                                    << QStringList{"Cam 101", "Cam 102", "Cam 109", "Cam 111",
                                                   "Fire Tower"};
    QVariantList odd{camera(Imeis.at(0)),
                     QVariantMap{{"bindImei", Imeis.at(1)},
                                 {"cameraName", "No live view"},
                                 {"modelName", "Q530"}},
                     QVariantMap{{"cameraName", "No IMEI"}, {"isOnline", true}},
                     camera(Imeis.at(0), QStringLiteral("Twice")), camera(Imeis.at(2), "Third")};
    // No name: the IMEI; a Q530 has no live view.
    QTest::newRow("the odd ones") << odd << 4 << QStringList{Imeis.at(0), "Third"};
}

void TestLiveGridController::viewsOfTheChosenCameras()
{
    QFETCH(QVariantList, cameras);
    QFETCH(int, size);
    QFETCH(QStringList, names);
    LiveGridController grid;
    grid.setGridSize(size);
    QCOMPARE(grid.gridSize(), size);
    grid.setCameras(cameras);
    QStringList got;
    for (int i = 0; i < grid.viewCount(); ++i)
        got.append(grid.view(i)->name());
    QCOMPARE(got, names);
    QCOMPARE(LiveGridController::sizeFor(1), 2);
    QCOMPARE(LiveGridController::sizeFor(3), 4);
    QCOMPARE(LiveGridController::sizeFor(5), 9);
    grid.setGridSize(6);
    QCOMPARE(grid.gridSize(), 9);
}

void TestLiveGridController::eachViewAsksForItsStream()
{
    auto grid = make(fourCameras());
    QList<std::shared_ptr<QSignalSpy>> opens;
    for (int i = 0; i < grid->viewCount(); ++i) {
        opens.append(std::make_shared<QSignalSpy>(grid->view(i), &LiveGridView::openRequested));
        QVERIFY(grid->view(i)->isConnecting());
    }
    grid->start();
    grid->start();
    for (int i = 0; i < grid->viewCount(); ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(opens.at(i)->count(), 1, 15000);
        const QString url = opens.at(i)->first().at(0).toUrl().toString();
        QVERIFY2(url.startsWith(QStringLiteral("rtsp://127.0.0.1:%1/live/%2?t=")
                                    .arg(m_emulator.rtspPort())
                                    .arg(Imeis.at(i))),
                 qPrintable(url));
        QCOMPARE(opens.at(i)->first().at(1).toMap(), LiveStream::streamOptions());
        QCOMPARE(count(Imeis.at(i), "starts"), 1);
        QCOMPARE(grid->view(i)->starts(), 1);
    }
    // The single live view's player configuration.
    QCOMPARE(grid->playerBufferSize(), LiveStream::PlayerBufferBytes);
    QCOMPARE(grid->allowedProtocols(), LiveStream::allowedProtocols());
    QCOMPARE(grid->playerTitle(), LiveStream::playerTitle());
}

void TestLiveGridController::aFailingViewBacksOffAlone()
{
    // One camera gives no address: each try fails, and the next waits twice as long, up to
    // the longest; the others asked once and wait for their pictures.
    QVERIFY(m_emulator.setLiveMode(Imeis.at(1), QStringLiteral("none")));
    auto grid = make(fourCameras());
    LiveGridView *failing = grid->view(1);
    grid->start();
    QTRY_VERIFY_WITH_TIMEOUT(failing->delays().size() >= 6, 20000);
    QCOMPARE(scheduleOf(failing).mid(0, 6), (QList<int>{40, 80, 160, 320, 320, 320}));
    QCOMPARE(failing->errorText(),
             StringCatalogue::fixedText(StringCatalogue::Language::English, u"liveNoStreamUrl"));
    // A new liveCamera for each try.
    QTRY_VERIFY_WITH_TIMEOUT(count(Imeis.at(1), "starts") >= failing->delays().size(), 5000);
    QCOMPARE(count(Imeis.at(1), "starts"), failing->starts());
    for (int i : {0, 2, 3}) {
        QCOMPARE(count(Imeis.at(i), "starts"), 1);
        QVERIFY(grid->view(i)->isConnecting());
        QVERIFY(grid->view(i)->delays().isEmpty());
    }
    // It keeps trying without keeping more than its last delays.
    QTRY_VERIFY_WITH_TIMEOUT(failing->starts() > LiveGridView::MaxSchedule + 2, 30000);
    QCOMPARE(failing->delays().size(), LiveGridView::MaxSchedule);
    QCOMPARE(failing->delays().last(), 320);

    // The camera streams again: the next try plays.
    QVERIFY(m_emulator.setLiveMode(Imeis.at(1), QStringLiteral("stream")));
    QSignalSpy opened(failing, &LiveGridView::openRequested);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    QVERIFY(failing->isConnecting());
}

void TestLiveGridController::aPictureStartsTheBackOffAgain()
{
    QVERIFY(m_emulator.setFault({{"path", LivePath}, {"status", 503}, {"count", 3}}));
    auto grid = make({camera(Imeis.at(0), QStringLiteral("Ridge"))});
    LiveGridView *view = grid->view(0);
    QSignalSpy opened(view, &LiveGridView::openRequested);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 15000);
    QCOMPARE(scheduleOf(view), (QList<int>{40, 80, 160}));
    QCOMPARE(view->starts(), 4);
    view->videoWidthReported(1280);
    QVERIFY(view->isPlaying());
    QCOMPARE(view->errorText(), QString());

    QSignalSpy stops(view, &LiveGridView::stopRequested);
    view->playbackFailed(QStringLiteral("The stream was cut off"));
    QVERIFY(view->isWaiting());
    QCOMPARE(stops.count(), 1);
    QCOMPARE(view->errorText(), QStringLiteral("The stream was cut off"));
    QCOMPARE(view->retryDelayMs(), 40);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 15000);
    // The refused requests never reached the cloud's model; the log has every one.
    QCOMPARE(m_emulator.requestsTo(LivePath).size(), 5);
    QCOMPARE(count(Imeis.at(0), "starts"), 2);
}

void TestLiveGridController::aPlayerFailureOrEndReconnects()
{
    auto grid = make({camera(Imeis.at(0)), camera(Imeis.at(2))});
    LiveGridView *view = grid->view(0);
    QSignalSpy opened(view, &LiveGridView::openRequested);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 15000);
    view->videoWidthReported(1280);
    view->playbackEnded();
    QVERIFY(view->isWaiting());
    QCOMPARE(view->errorText(), QStringLiteral("The stream ended"));
    // What the player says after it was stopped for the failure changes nothing.
    view->playbackFailed(QStringLiteral("stopped"));
    QCOMPARE(view->delays(), QList<int>{40});
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 15000);
    QCOMPARE(count(Imeis.at(0), "starts"), 2);
    // Before the player opens anything, its reports are not the stream's.
    QCOMPARE(count(Imeis.at(2), "starts"), 1);
}

void TestLiveGridController::noPictureInTime()
{
    // The silent camera's stream opens and never shows a picture.
    auto grid = make({camera(QStringLiteral("861234056000106"), QStringLiteral("Workshop"))});
    grid->setPictureDeadlineMs(200);
    LiveGridView *view = grid->view(0);
    QSignalSpy opened(view, &LiveGridView::openRequested);
    QSignalSpy stops(view, &LiveGridView::stopRequested);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(stops.count(), 1, 15000);
    QCOMPARE(view->errorText(),
             StringCatalogue::fixedText(StringCatalogue::Language::English, u"liveNoPicture"));
    QCOMPARE(view->delays().value(0), 40);
    // And it tries again.
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 15000);
}

void TestLiveGridController::stalePictures()
{
    auto grid = make({camera(Imeis.at(0))});
    grid->setStaleAfterMs(150);
    LiveGridView *view = grid->view(0);
    QSignalSpy opened(view, &LiveGridView::openRequested);
    QSignalSpy stale(view, &LiveGridView::staleChanged);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 15000);
    view->videoWidthReported(1280);
    QVERIFY(!view->isStale());
    // No picture for a while: the badge, and the view still plays.
    QTRY_VERIFY_WITH_TIMEOUT(view->isStale(), 5000);
    QVERIFY(view->isPlaying());
    view->frameReported();
    QVERIFY(!view->isStale());
    QCOMPARE(stale.count(), 2);
    // A failure ends the badge with the picture.
    QTRY_VERIFY_WITH_TIMEOUT(view->isStale(), 5000);
    view->playbackFailed(QStringLiteral("gone"));
    QVERIFY(!view->isStale());
}

void TestLiveGridController::leavingStopsEachCameraOnce()
{
    QVERIFY(m_emulator.setLiveMode(Imeis.at(3), QStringLiteral("none")));
    auto grid = make(fourCameras());
    QSignalSpy opened(grid->view(0), &LiveGridView::openRequested);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 15000);
    // The fourth is waiting to try again.
    QTRY_VERIFY_WITH_TIMEOUT(grid->view(3)->starts() >= 2, 15000);
    grid->leave();
    grid->leave();
    for (const QString &imei : Imeis)
        QTRY_COMPARE_WITH_TIMEOUT(count(imei, "stops"), 1, 10000);
    const int starts = count(Imeis.at(3), "starts");
    grid.reset();
    QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<ApiService *>().isEmpty(),
                             15000);
    QCOMPARE(m_emulator.requestsTo(QStringLiteral("/apiAppCamera/stopLiveCamera")).size(), 4);
    // The back-off ended with the page.
    QCOMPARE(count(Imeis.at(3), "starts"), starts);
}

void TestLiveGridController::leavingWhileAStartIsOnItsWay()
{
    QVERIFY(m_emulator.hold(LivePath, 2));
    auto grid = make({camera(Imeis.at(0)), camera(Imeis.at(1))});
    QSignalSpy opened(grid->view(0), &LiveGridView::openRequested);
    grid->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(LivePath), 2, 10000);
    grid.reset();
    // No stop goes before its start has been answered.
    QCOMPARE(m_emulator.requestsTo(QStringLiteral("/apiAppCamera/stopLiveCamera")).size(), 0);
    QCOMPARE(m_emulator.release(LivePath), 2);
    for (const QString &imei : {Imeis.at(0), Imeis.at(1)}) {
        QTRY_COMPARE_WITH_TIMEOUT(count(imei, "stops"), 1, 10000);
        QCOMPARE(count(imei, "starts"), 1);
    }
    QCOMPARE(opened.count(), 0);
}

void TestLiveGridController::snapshotOfAView()
{
    auto grid = make({camera(Imeis.at(0), QStringLiteral("Ridge"))});
    QSignalSpy messages(grid.get(), &PageController::message);
    const QString path = grid->beginSnapshot(0);
    QVERIFY(grid->view(0)->isSnapshotting());
    // One at a time per view.
    QCOMPARE(grid->beginSnapshot(0), QString());
    QCOMPARE(QFileInfo(path).absolutePath(),
             QFileInfo(LocalMediaService::defaultFolder()).absoluteFilePath());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("snapshot_")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8\xff\xe0 a picture \xff\xd9");
    file.close();
    grid->finishSnapshot(0, path);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
    QCOMPARE(messages.first().at(0).toString(), QStringLiteral("截图已保存到相册"));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("success"));
    QVERIFY(!grid->view(0)->isSnapshotting());
    QVERIFY(QFileInfo::exists(PhotoGallery::folder(PhotoGallery::Kind::Image) + '/' +
                              QFileInfo(path).fileName()));

    // No frame: the single view's words, with the camera's name.
    QVERIFY(!grid->beginSnapshot(0).isEmpty());
    grid->snapshotNotTaken(0, true, QString());
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().at(0).toString(),
             QStringLiteral("Ridge: 截图失败: Exception: 截图失败: 无法获取图像数据"));
    QCOMPARE(messages.last().at(1).toString(), QStringLiteral("error"));
    QCOMPARE(grid->beginSnapshot(7), QString());
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
}

void TestLiveGridController::largeView()
{
    auto grid = make(fourCameras());
    QSignalSpy changed(grid.get(), &LiveGridController::largeIndexChanged);
    QCOMPARE(grid->largeIndex(), -1);
    grid->toggleLarge(2);
    QCOMPARE(grid->largeIndex(), 2);
    grid->toggleLarge(1);
    QCOMPARE(grid->largeIndex(), 1);
    grid->toggleLarge(1);
    QCOMPARE(grid->largeIndex(), -1);
    grid->toggleLarge(9);
    QCOMPARE(grid->largeIndex(), -1);
    QCOMPARE(changed.count(), 3);
}

QTEST_GUILESS_MAIN(TestLiveGridController)
#include "tst_livegridcontroller.moc"
