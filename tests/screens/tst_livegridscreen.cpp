// The live grid in the real window, against the emulator's RTSP streams: four demo cameras
// playing side by side with the live view's player configuration, a view whose stream the
// emulator cuts off reconnecting on its own (a new liveCamera) while the others play on, a
// camera that never comes back (the view keeps trying at the longest delay, its schedule
// bounded), a view shown large and back, a view's snapshot, leaving (every player released,
// one stop per camera), and the chooser that opens the grid from the camera list page. The
// back-off is the controller's reported schedule and the emulator's counts, never a clock.
//
// With ZZ_SCREENSHOT_DIR set, the grid, a large view and a view reconnecting are written
// there, in both themes and languages, at 1280×800 and 420×800.
#include "MediaFixture.h"
#include "ScreenTestCase.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "live/LiveGridController.h"
#include "live/LiveGridView.h"
#include "live/LiveStream.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"
#include "video/MpvCore.h"

#include <QAccessible>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
// Four demo cameras that are online and stream.
const QStringList Imeis = {QStringLiteral("861234056000101"), QStringLiteral("861234056000102"),
                           QStringLiteral("861234056000109"), QStringLiteral("861234056000111")};
const QStringList Names = {QStringLiteral("Ridge Trail North"), QStringLiteral("Bamboo Grove"),
                           QStringLiteral("Lake Shore East"), QStringLiteral("Boar Wallow")};

QVariantList demoCameras()
{
    QVariantList cameras;
    for (qsizetype i = 0; i < Imeis.size(); ++i) {
        cameras.append(QVariantMap{{"bindImei", Imeis.at(i)},
                                   {"cameraName", Names.at(i)},
                                   {"isOnline", true},
                                   {"modelName", "ZC-4G Pro"}});
    }
    return cameras;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestLiveGridScreen : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void fourCamerasPlayAndOneRecovers();
    void aCameraThatNeverComesBack();
    void largeViewAndSnapshot();
    void chooserOpensTheGrid();
    void looks_data();
    void looks();

private:
    QQuickItem *openGrid(QSize size = QSize(1280, 800), int backoffBaseMs = 200,
                         int backoffMaxMs = 800);
    LiveGridController *controller() const
    {
        QQuickItem *page = m_driver.find(QStringLiteral("liveGridScreen"));
        return page ? page->property("controller").value<LiveGridController *>() : nullptr;
    }
    LiveGridView *view(int index) const
    {
        LiveGridController *grid = controller();
        return grid ? grid->view(index) : nullptr;
    }
    bool allPlaying() const;
    QJsonObject live(const QString &imei)
    {
        return m_driver.emulator().liveState()["cameras"][imei].toObject();
    }
    bool leave();
    // An item of the chooser, which sits over the window rather than on the page.
    QQuickItem *popupItem(const char *name) const
    {
        QQuickItem *found = findItem(m_driver.window(), QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    }

    std::unique_ptr<QTemporaryDir> m_folders;
};

QQuickItem *TestLiveGridScreen::openGrid(QSize size, int backoffBaseMs, int backoffMaxMs)
{
    m_folders = std::make_unique<QTemporaryDir>();
    if (!MediaFixture::useFolders(m_folders->path(), qEnvironmentVariable("XDG_CONFIG_HOME")))
        return nullptr;
    if (!TestSession::storeToken(m_driver.emulator().signIn(Demo, QStringLiteral("Demo1234"))))
        return nullptr;
    QString error;
    if (!m_driver.open(&error)) {
        qWarning() << error;
        return nullptr;
    }
    m_driver.window()->resize(size);
    if (!QTest::qWaitFor([this] { return m_driver.signedIn(); }, 15000))
        return nullptr;
    return m_driver.openPage(QStringLiteral("LiveGridScreen"),
                             {{"cameras", demoCameras()},
                              {"gridSize", 4},
                              {"backoffBaseMs", backoffBaseMs},
                              {"backoffMaxMs", backoffMaxMs}});
}

bool TestLiveGridScreen::allPlaying() const
{
    LiveGridController *grid = controller();
    if (!grid || grid->viewCount() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!grid->view(i)->isPlaying())
            return false;
    }
    return true;
}

bool TestLiveGridScreen::leave()
{
    QQuickItem *back = item("backButton");
    return back && m_driver.click(back) &&
           QTest::qWaitFor(
               [this] { return !m_driver.find("liveGridScreen") && !m_driver.stackBusy(); }, 10000);
}

void TestLiveGridScreen::fourCamerasPlayAndOneRecovers()
{
    QVERIFY(openGrid());
    LiveGridController *grid = controller();
    QVERIFY(grid);
    QCOMPARE(grid->viewCount(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(allPlaying(), 30000);
    QCOMPARE(MpvCore::liveCount(), 4);

    // Each view: its camera's stream, with the live view's configuration and options, its
    // name shown; two by two.
    QList<QRectF> cells;
    for (int i = 0; i < 4; ++i) {
        QQuickItem *player = item(qPrintable(QStringLiteral("gridPlayer%1").arg(i)));
        QVERIFY(player);
        const QString source = player->property("source").toUrl().toString();
        QVERIFY2(source.startsWith(QStringLiteral("rtsp://127.0.0.1:%1/live/%2?t=")
                                       .arg(m_driver.emulator().rtspPort())
                                       .arg(Imeis.at(i))),
                 qPrintable(source));
        QCOMPARE(player->property("bufferSize").toInt(), LiveStream::PlayerBufferBytes);
        QCOMPARE(player->property("allowedProtocols").toStringList(),
                 LiveStream::allowedProtocols());
        QCOMPARE(player->property("fileOptions").toMap(), LiveStream::streamOptions());
        QCOMPARE(player->property("videoWidth").toInt(), 1280);
        QQuickItem *tile = item(qPrintable(QStringLiteral("liveTile%1").arg(i)));
        QCOMPARE(textOf(m_driver.find("tileName", tile)), Names.at(i));
        cells.append(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height())));
        QCOMPARE(live(Imeis.at(i))["starts"].toInt(), 1);
        QCOMPARE(live(Imeis.at(i))["viewers"].toInt(), 1);
    }
    QCOMPARE(cells.at(0).top(), cells.at(1).top());
    QVERIFY(cells.at(2).top() >= cells.at(0).bottom() - 1);
    QCOMPARE(cells.at(0).left(), cells.at(2).left());

    // The emulator cuts the second camera's stream: that view alone waits the shortest
    // delay, asks the cloud again, and plays again.
    QCOMPARE(m_driver.emulator().cutLive(Imeis.at(1)), 1);
    LiveGridView *cut = view(1);
    QTRY_VERIFY_WITH_TIMEOUT(!cut->delays().isEmpty(), 20000);
    QCOMPARE(cut->delays(), QList<int>{200});
    QVERIFY(!cut->errorText().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(live(Imeis.at(1))["starts"].toInt(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(cut->isPlaying(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(live(Imeis.at(1))["viewers"].toInt(), 1, 10000);
    QCOMPARE(cut->delays(), QList<int>{200});
    // The others played on, on their first stream.
    for (int i : {0, 2, 3}) {
        QVERIFY(view(i)->isPlaying());
        QVERIFY(view(i)->delays().isEmpty());
        QCOMPARE(live(Imeis.at(i))["starts"].toInt(), 1);
    }
    QCOMPARE(MpvCore::liveCount(), 4);

    // Leaving: the players go, one stop per camera.
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, 10000);
    for (const QString &imei : Imeis) {
        QTRY_COMPARE_WITH_TIMEOUT(live(imei)["stops"].toInt(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(live(imei)["viewers"].toInt(), 0, 10000);
    }
    QCOMPARE(m_driver.emulator().requestsTo(QStringLiteral("/apiAppCamera/stopLiveCamera")).size(),
             4);
}

void TestLiveGridScreen::aCameraThatNeverComesBack()
{
    QVERIFY(openGrid(QSize(1280, 800), 100, 400));
    QTRY_VERIFY_WITH_TIMEOUT(allPlaying(), 30000);
    // Its stream is cut, and every new address leads nowhere.
    QVERIFY(m_driver.emulator().setLiveMode(Imeis.at(2), QStringLiteral("closed")));
    QCOMPARE(m_driver.emulator().cutLive(Imeis.at(2)), 1);
    LiveGridView *gone = view(2);
    QTRY_VERIFY_WITH_TIMEOUT(gone->delays().size() >= 5, 60000);
    QCOMPARE(gone->delays().mid(0, 5), (QList<int>{100, 200, 400, 400, 400}));
    QCOMPARE(live(Imeis.at(2))["starts"].toInt(), gone->starts());
    // It says so, with the wait before the next try.
    QTRY_VERIFY_WITH_TIMEOUT(item("tileError") != nullptr, 10000);
    QVERIFY(!textOf(m_driver.find("tileError", item("liveTile2"))).isEmpty());
    // One player per view all along, and the others play on.
    QCOMPARE(MpvCore::liveCount(), 4);
    for (int i : {0, 1, 3}) {
        QVERIFY(view(i)->isPlaying());
        QCOMPARE(live(Imeis.at(i))["starts"].toInt(), 1);
    }
    // Past many tries its schedule stays bounded.
    QTRY_VERIFY_WITH_TIMEOUT(gone->starts() > LiveGridView::MaxSchedule + 2, 60000);
    QCOMPARE(gone->delays().size(), LiveGridView::MaxSchedule);
    QCOMPARE(MpvCore::liveCount(), 4);

    // The camera comes back: so does its view.
    QVERIFY(m_driver.emulator().setLiveMode(Imeis.at(2), QStringLiteral("stream")));
    QTRY_VERIFY_WITH_TIMEOUT(gone->isPlaying(), 30000);
    QVERIFY(leave());
    for (const QString &imei : Imeis)
        QTRY_COMPARE_WITH_TIMEOUT(live(imei)["stops"].toInt(), 1, 10000);
}

void TestLiveGridScreen::largeViewAndSnapshot()
{
    QVERIFY(openGrid());
    QTRY_VERIFY_WITH_TIMEOUT(allPlaying(), 30000);
    QQuickItem *third = item("liveTile2");
    QVERIFY(third);
    QQuickItem *area = item("tileArea2");
    QCOMPARE(accessibleName(area), Names.at(2) + ", Show large");
    const qreal gridWidth = third->width();
    QVERIFY(m_driver.click(area));
    QCOMPARE(controller()->largeIndex(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(third->width() > gridWidth * 1.5, 5000);
    QCOMPARE(accessibleName(area), Names.at(2) + ", Back to the grid");
    // The others stay in the strip, and play on.
    QQuickItem *first = item("liveTile0");
    QTRY_VERIFY_WITH_TIMEOUT(first->y() > third->y() + third->height() - 2, 5000);
    QVERIFY(view(0)->isPlaying());
    QVERIFY(m_driver.click(area));
    QCOMPARE(controller()->largeIndex(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(third->width(), gridWidth, 5000);

    // A snapshot of one view: a JPEG of the stream's size in the Pictures folder.
    QQuickItem *snapshot = m_driver.find("tileSnapshot", item("liveTile1"));
    QVERIFY(snapshot);
    QCOMPARE(accessibleName(snapshot), QStringLiteral("截图"));
    QVERIFY(m_driver.click(snapshot));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.snackText(), QStringLiteral("截图已保存到相册"), 10000);
    const QDir gallery(PhotoGallery::folder(PhotoGallery::Kind::Image));
    const QStringList saved = gallery.entryList({QStringLiteral("snapshot_*.jpg")}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(QImageReader(gallery.filePath(saved.first())).size(), QSize(1280, 720));
    QVERIFY(leave());
}

void TestLiveGridScreen::chooserOpensTheGrid()
{
    QVERIFY(TestSession::storeToken(m_driver.emulator().signIn(Demo, QStringLiteral("Demo1234"))));
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    m_driver.window()->resize(420, 800);
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.signedIn(), 15000);
    QVERIFY(m_driver.openPage(QStringLiteral("CameraListScreen"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(item("liveGridButton"), 10000);
    QCOMPARE(accessibleName(item("liveGridButton")), QStringLiteral("Watch Several Live"));
    QVERIFY(m_driver.click(item("liveGridButton")));
    QTRY_VERIFY_WITH_TIMEOUT(popupItem("liveGridWatch"), 10000);
    // Two views, the first two online cameras chosen; one more cannot be.
    QVERIFY(m_driver.click(popupItem("gridSize2")));
    QQuickItem *third = popupItem("liveGridCamera_861234056000105");
    QVERIFY(third);
    QVERIFY(!third->isEnabled());
    QVERIFY(m_driver.click(popupItem("liveGridCamera_861234056000102")));
    QTRY_VERIFY(third->isEnabled());
    QVERIFY(m_driver.click(third));
    QVERIFY(m_driver.click(popupItem("liveGridWatch")));
    QTRY_VERIFY_WITH_TIMEOUT(controller() && controller()->viewCount() == 2, 10000);
    QCOMPARE(view(0)->imei(), QStringLiteral("861234056000101"));
    QCOMPARE(view(1)->imei(), QStringLiteral("861234056000105"));
    // Narrow: one above the other.
    QQuickItem *top = item("liveTile0");
    QQuickItem *bottom = item("liveTile1");
    QVERIFY(bottom->y() >= top->y() + top->height() - 1);
    QTRY_VERIFY_WITH_TIMEOUT(view(0)->isPlaying() && view(1)->isPlaying(), 30000);
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, 10000);
}

void TestLiveGridScreen::looks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("locale");
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        for (const bool dark : {false, true}) {
            for (const char *locale : {"en_US", "zh_CN"}) {
                QTest::addRow("%dx%d %s %s", size.width(), size.height(),
                              dark ? "dark" : "light", locale)
                    << size << dark << QString::fromLatin1(locale);
            }
        }
    }
}

void TestLiveGridScreen::looks()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    AppLocalizations::instance()->setLocaleName(locale);
    // One camera that cannot be reached, so that its view shows it.
    QVERIFY(m_driver.emulator().setLiveMode(Imeis.at(3), QStringLiteral("closed")));
    QVERIFY(openGrid(size, 4000, 30000));
    ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
    QTRY_VERIFY_WITH_TIMEOUT(view(0)->isPlaying() && view(1)->isPlaying() &&
                                 view(2)->isPlaying() && view(3)->isWaiting(),
                             30000);
    const QString suffix = QStringLiteral("-%1x%2-%3-%4")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(dark ? "dark" : "light", locale.left(2));
    QVERIFY(m_driver.screenshot(QStringLiteral("live-grid") + suffix));
    QVERIFY(m_driver.click(item("tileArea0")));
    QVERIFY(m_driver.screenshot(QStringLiteral("live-grid-large") + suffix));
    ThemeProvider::create(nullptr, nullptr)->toggleTheme(false);
    QVERIFY(leave());
}

QTEST_MAIN(TestLiveGridScreen)
#include "tst_livegridscreen.moc"
