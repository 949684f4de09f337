// The live view in the real window, against the cloud emulator and its real RTSP streams:
// the moving picture drawn in the window (its time code read back from the screen), the
// snapshot written as a JPEG of the stream's size into the Pictures folder, the player opened
// with the live configuration, the reply forms that play and those that end in the error
// state, a stream that drops, a stream that never shows a picture, the snapshot's failures,
// leaving at any moment (the player released, the stop sent, a late answer to the start
// reaching nothing), and the page's looks in both themes.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the three states are written there.
#include "MediaFixture.h"
#include "RtspStandInProcess.h"
#include "ScreenTestCase.h"
#include "TimeCode.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "live/LiveStream.h"
#include "live/LiveViewController.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"
#include "video/MpvCore.h"

#include <QAccessible>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Streaming = QStringLiteral("861234056000101");
const QString Silent = QStringLiteral("861234056000106");
const QString LivePath = QStringLiteral("/apiAppCamera/liveCamera");

// Opens the page the way a screen does: Navigator.open with the page's arguments.
const char *const Opener = R"(
import QtQuick
import Zeroziz

QtObject {
    function open(properties) { return Navigator.open("PlayerScreen", properties) }
}
)";

QString fixed(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}

bool near(QColor a, QColor b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestPlayerScreen : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void playsLiveAndSavesASnapshot();
    void replies_data();
    void replies();
    void leavingWhileConnecting_data();
    void leavingWhileConnecting();
    void leavingWhileTheStartIsAnsweredShowsNothing();
    void aStreamThatDrops();
    void aStreamWithoutPictureInTime();
    void snapshotFailures();
    void looks_data();
    void looks();

private:
    void prepare();
    // Signs in, opens the window and pushes the page with `properties`.
    QQuickItem *openPlayer(const QVariantMap &properties, QSize size = QSize(1280, 800));
    QQuickItem *player() const { return findItem(m_driver.window(), "livePlayer"); }
    QQuickItem *page() const { return findItem(m_driver.window(), "playerScreen"); }
    bool waitForPicture();
    // The theme `dark` shown, its fade from the old look over.
    bool showTheme(bool dark);
    // The picture as the window shows it: the player's area, less the bars mpv leaves.
    QImage shownPicture();
    bool leave();
    QJsonObject liveCamera(const QString &imei)
    {
        return m_driver.emulator().liveState()["cameras"][imei].toObject();
    }
    void saveScreenshot(const QString &name);
    ThemeProvider *themeProvider() const
    {
        return qmlEngine(m_driver.window())
            ->singletonInstance<ThemeProvider *>(qmlTypeId("Zeroziz", 1, 0, "ThemeProvider"));
    }

    std::unique_ptr<QTemporaryDir> m_folders;
    std::unique_ptr<QObject> m_opener;
    RtspStandInProcess m_standIn;
};

void TestPlayerScreen::prepare()
{
    // The temporary folder and the Pictures folder of this case only.
    m_folders = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folders->isValid());
    QVERIFY(MediaFixture::useFolders(m_folders->path(), qEnvironmentVariable("XDG_CONFIG_HOME")));
    QCOMPARE(PhotoGallery::folder(PhotoGallery::Kind::Image),
             m_folders->filePath(QStringLiteral("Pictures/Zeroziz")));
}

QQuickItem *TestPlayerScreen::openPlayer(const QVariantMap &properties, QSize size)
{
    prepare();
    EmulatorProcess &emulator = m_driver.emulator();
    if (!TestSession::storeToken(emulator.signIn(Demo, QStringLiteral("Demo1234"))))
        return nullptr;
    QString error;
    if (!m_driver.open(&error)) {
        qWarning() << error;
        return nullptr;
    }
    m_driver.window()->resize(size);
    if (!QTest::qWaitFor([this] { return m_driver.signedIn(); }, 15000))
        return nullptr;
    QQmlComponent component(qmlEngine(m_driver.window()));
    component.setData(Opener, QUrl(QStringLiteral("file:///player-opener.qml")));
    m_opener.reset(component.create());
    if (!m_opener) {
        qWarning() << component.errors();
        return nullptr;
    }
    QVariant opened;
    QMetaObject::invokeMethod(m_opener.get(), "open", Q_RETURN_ARG(QVariant, opened),
                              Q_ARG(QVariant, properties));
    if (!QTest::qWaitFor([this] { return page() && !m_driver.stackBusy(); }, 10000))
        return nullptr;
    return page();
}

bool TestPlayerScreen::waitForPicture()
{
    return QTest::qWaitFor([this] { return page() && page()->property("started").toBool(); },
                           20000);
}

QImage TestPlayerScreen::shownPicture()
{
    QQuickItem *area = player();
    const QImage window = m_driver.window()->grabWindow();
    const QRectF box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    const double videoWidth = area->property("videoWidth").toDouble();
    const double videoHeight = area->property("videoHeight").toDouble();
    const double scale = qMin(box.width() / videoWidth, box.height() / videoHeight);
    const QSizeF shown(videoWidth * scale, videoHeight * scale);
    const QRectF picture(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    return window.copy(picture.toRect());
}

bool TestPlayerScreen::showTheme(bool dark)
{
    themeProvider()->toggleTheme(dark);
    QQuickWindow *window = m_driver.window();
    // The window lays a picture of the old look over the new one and fades it out; the
    // picture goes when the fade has ended.
    return QTest::qWaitFor([window, dark] {
        return window->property("appliedDark").toBool() == dark &&
               !window->property("fadeGrab").value<QObject *>();
    });
}

bool TestPlayerScreen::leave()
{
    QQuickItem *back = item("backButton");
    return back && m_driver.click(back) &&
           QTest::qWaitFor([this] { return !page() && !m_driver.stackBusy(); }, 10000);
}

void TestPlayerScreen::saveScreenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    m_driver.settle();
    m_driver.window()->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void TestPlayerScreen::playsLiveAndSavesASnapshot()
{
    QQuickItem *screen =
        openPlayer({{"imei", Streaming}, {"cameraName", QStringLiteral("North Ridge <b>1</b>")}});
    QVERIFY(screen);
    // The camera's name is the title, as plain text.
    QCOMPARE(textOf(item("titleLabel")), QStringLiteral("North Ridge <b>1</b>"));
    QCOMPARE(item("titleLabel")->property("textFormat").toInt(), int(Qt::PlainText));

    QVERIFY(waitForPicture());
    QVERIFY(!screen->property("connecting").toBool());
    QCOMPARE(screen->property("errorText").toString(), QString());
    QCOMPARE(player()->property("videoWidth").toInt(), 1280);
    QCOMPARE(player()->property("videoHeight").toInt(), 720);
    // Opened with the time appended to the cloud's address.
    const QString source = player()->property("source").toUrl().toString();
    const QString address = QStringLiteral("rtsp://127.0.0.1:%1/live/%2?t=")
                                .arg(m_driver.emulator().rtspPort())
                                .arg(Streaming);
    QVERIFY2(source.startsWith(address), qPrintable(source));
    // With the live configuration and the low-latency options.
    QQuickItem *opened = player();
    QCOMPARE(opened->property("title").toString(), LiveStream::playerTitle());
    QCOMPARE(opened->property("logLevel").toString(), LiveStream::playerLogLevel());
    QCOMPARE(opened->property("bufferSize").toInt(), LiveStream::PlayerBufferBytes);
    QCOMPARE(opened->property("allowedProtocols").toStringList(), LiveStream::allowedProtocols());
    QCOMPARE(opened->property("fileOptions").toMap(), LiveStream::streamOptions());
    QVERIFY(item("liveBottomBar"));
    QVERIFY(!item("connectingView"));
    QVERIFY(!item("liveError"));

    // The window shows the moving picture: its time code, read off the screen, is fresh and
    // moves on.
    std::optional<qint64> first;
    QTRY_VERIFY_WITH_TIMEOUT((first = TimeCode::decode(shownPicture())).has_value(), 10000);
    QVERIFY2(QDateTime::currentMSecsSinceEpoch() - *first < 5000,
             qPrintable(QString::number(*first)));
    QTRY_VERIFY_WITH_TIMEOUT(TimeCode::decode(shownPicture()).value_or(0) > *first + 200, 10000);
    const QJsonObject camera = liveCamera(Streaming);
    QCOMPARE(camera["starts"].toInt(), 1);
    QCOMPARE(camera["viewers"].toInt(), 1);
    QCOMPARE(camera["stops"].toInt(), 0);

    // The snapshot: a JPEG of the stream's size in the Pictures folder, the file kept in the
    // temporary folder, a green message.
    QQuickItem *snapshot = item("snapshotButton");
    QVERIFY(snapshot);
    QCOMPARE(accessibleName(snapshot), QStringLiteral("截图"));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(m_driver.click(snapshot));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.snackText(), QStringLiteral("截图已保存到相册"), 10000);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("success"));
    const QDir gallery(PhotoGallery::folder(PhotoGallery::Kind::Image));
    const QStringList saved = gallery.entryList({QStringLiteral("snapshot_*.jpg")}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    const QString savedPath = gallery.filePath(saved.first());
    QCOMPARE(QImageReader(savedPath).format(), QByteArray("jpeg"));
    const QImage picture(savedPath);
    QCOMPARE(picture.size(), QSize(1280, 720));
    // The frame of the moment of the click.
    const std::optional<qint64> taken = TimeCode::decode(picture);
    QVERIFY(taken.has_value());
    QVERIFY2(*taken > before - 3000 && *taken <= QDateTime::currentMSecsSinceEpoch(),
             qPrintable(QString::number(before - *taken)));
    QVERIFY(QFileInfo::exists(QDir(LocalMediaService::defaultFolder()).filePath(saved.first())));
    // The stream goes on.
    QVERIFY(player()->property("playing").toBool());

    // Leaving releases the player (the stream's connection closes) and stops the stream.
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Streaming)["stops"].toInt(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Streaming)["viewers"].toInt(), 0, 10000);
}

void TestPlayerScreen::replies_data()
{
    QTest::addColumn<QString>("fault");
    // Where the emulator's address points instead of the camera's stream: "" (the stream),
    // "closed" (nothing listens), "sound" (a stream with sound only), or an address.
    QTest::addColumn<QString>("answered");
    // The error's fixed text, "request" for the request's own error, "" when it plays.
    QTest::addColumn<QString>("error");

    // clang-format off
    QTest::newRow("top level wins over data")
        << R"({"body":"{\"code\":200,\"playUrl\":\"%STREAM%\",\"data\":{\"playUrl\":\"%CLOSED%\"}}"})" << "" << "";
    QTest::newRow("a code other than 200 with an address still plays")
        << R"({"refusal":{"code":500,"msg":"Camera busy","playUrl":"%STREAM%"}})" << "" << "";
    QTest::newRow("a reply without an address")
        << R"({"body":"{\"code\":200,\"msg\":\"ok\",\"data\":{}}"})" << "" << "liveNoStreamUrl";
    QTest::newRow("a refusal without an address")
        << R"({"refusal":{"code":500,"msg":"Camera offline"}})" << "" << "liveNoStreamUrl";
    QTest::newRow("an address that is not RTSP") << "" << "https://127.0.0.1/live.m3u8" << "liveNotStreamAddress";
    QTest::newRow("a server that refuses") << "" << "closed" << "videoOpenFailed";
    QTest::newRow("a stream without video") << "" << "sound" << "videoNoPicture";
    QTest::newRow("the request fails") << R"({"status":502})" << "" << "request";
    // clang-format on
}

void TestPlayerScreen::replies()
{
    QFETCH(QString, fault);
    QFETCH(QString, answered);
    QFETCH(QString, error);

    EmulatorProcess &emulator = m_driver.emulator();
    const QJsonObject live = emulator.liveState();
    const QString stream =
        QStringLiteral("rtsp://127.0.0.1:%1/live/%2").arg(emulator.rtspPort()).arg(Streaming);
    const QString closed = QStringLiteral("rtsp://127.0.0.1:%1/live/%2")
                               .arg(live["closedPort"].toInt())
                               .arg(Streaming);
    if (!fault.isEmpty()) {
        fault.replace(QStringLiteral("%STREAM%"), stream)
            .replace(QStringLiteral("%CLOSED%"), closed);
        QJsonObject object = QJsonDocument::fromJson(fault.toUtf8()).object();
        object.insert(QStringLiteral("path"), LivePath);
        QVERIFY(emulator.setFault(object));
    }
    if (answered == QLatin1String("closed")) {
        QVERIFY(emulator.setLiveMode(Streaming, answered));
    } else if (answered == QLatin1String("sound")) {
        QVERIFY2(m_standIn.start(QStringLiteral(ZZ_RTSP_STANDIN_PATH)),
                 qPrintable(m_standIn.error()));
        QVERIFY(emulator.setLivePlayUrl(Streaming, m_standIn.url(QStringLiteral("sound"))));
    } else if (!answered.isEmpty()) {
        QVERIFY(emulator.setLivePlayUrl(Streaming, answered));
    }

    QQuickItem *screen = openPlayer({{"imei", Streaming}});
    QVERIFY(screen);
    // Without a camera name the title is the page's own.
    QCOMPARE(textOf(item("titleLabel")), QStringLiteral("Live Video"));

    if (error.isEmpty()) {
        QVERIFY(waitForPicture());
        QCOMPARE(player()->property("source").toUrl().toString().section('?', 0, 0), stream);
        QVERIFY(item("snapshotButton"));
        QTRY_VERIFY_WITH_TIMEOUT(TimeCode::decode(shownPicture()).has_value(), 10000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(item("liveError"), 20000);
        const QString shown = textOf(item("liveError"));
        if (error == QLatin1String("request"))
            QVERIFY2(!shown.isEmpty() && shown != fixed("liveNoStreamUrl"), qPrintable(shown));
        else
            QCOMPARE(shown, fixed(error.toLatin1().constData()));
        QCOMPARE(item("liveError")->property("color").value<QColor>(),
                 AppColorScheme::light().role(QStringLiteral("danger")));
        QVERIFY(!item("connectingView"));
        QVERIFY(!item("snapshotButton"));
        QVERIFY(!item("liveBottomBar"));
        QVERIFY(!screen->property("started").toBool());
    }

    // Whatever happened, leaving sends the stop and lets go of the player.
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Streaming)["stops"].toInt(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, 10000);
}

void TestPlayerScreen::leavingWhileConnecting_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("the back button, the stream opening") << false;
    QTest::newRow("the Escape key, the stream opening") << true;
}

void TestPlayerScreen::leavingWhileConnecting()
{
    QFETCH(bool, byKey);

    // The silent camera's server takes the connection and never says a word.
    QQuickItem *screen = openPlayer({{"imei", Silent}, {"cameraName", "Workshop Test Unit"}});
    QVERIFY(screen);
    QVERIFY(screen->property("connecting").toBool());
    QVERIFY(item("connectingView"));
    QCOMPARE(textOf(item("connectingView")->childItems().at(1)),
             AppLocalizations::instance()->text(QStringLiteral("establishingEncryptedConnection")));
    QTRY_COMPARE_WITH_TIMEOUT(player()->property("status").toInt(), 1 /* Loading */, 10000);
    QVERIFY(screen->property("connecting").toBool());
    QCOMPARE(MpvCore::liveCount(), 1);

    if (byKey) {
        m_driver.key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page() && !m_driver.stackBusy(), 10000);
    } else {
        QVERIFY(leave());
    }
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Silent)["stops"].toInt(), 1, 10000);
    QCOMPARE(liveCamera(Silent)["starts"].toInt(), 1);
}

// Back while the cloud has not answered the start: the answer, when it comes, opens nothing
// (also while the page slides away) and shows nothing; the stop follows it.
void TestPlayerScreen::leavingWhileTheStartIsAnsweredShowsNothing()
{
    QPointer<LiveViewController> controller;
    std::unique_ptr<QSignalSpy> opens;
    std::unique_ptr<QSignalSpy> errors;
    QVERIFY(leaveDuringRequest(
        LivePath,
        [&] {
            if (!openPlayer({{"imei", Streaming}}))
                return false;
            controller = page()->findChild<LiveViewController *>();
            if (!controller)
                return false;
            opens =
                std::make_unique<QSignalSpy>(controller.data(), &LiveViewController::openRequested);
            errors = std::make_unique<QSignalSpy>(controller.data(),
                                                  &LiveViewController::errorTextChanged);
            return item("connectingView") != nullptr;
        },
        [&] {
            // The answer goes out as soon as the page has started to go.
            QQuickItem *shown = page();
            return m_driver.click(item("backButton")) &&
                   QTest::qWaitFor([&] { return m_driver.currentPage() != shown; });
        }));
    QCOMPARE(opens->count(), 0);
    QCOMPARE(errors->count(), 0);
    if (controller)
        QVERIFY(controller->isConnecting());
    QTRY_VERIFY_WITH_TIMEOUT(!page() && !m_driver.stackBusy(), 10000);
    QCOMPARE(MpvCore::liveCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Streaming)["stops"].toInt(), 1, 10000);
    QCOMPARE(liveCamera(Streaming)["starts"].toInt(), 1);
    QVERIFY(!m_driver.snackVisible());
}

void TestPlayerScreen::aStreamThatDrops()
{
    QVERIFY2(m_standIn.start(QStringLiteral(ZZ_RTSP_STANDIN_PATH)), qPrintable(m_standIn.error()));
    QVERIFY(m_driver.emulator().setLivePlayUrl(Streaming, m_standIn.url(QStringLiteral("live"))));
    QQuickItem *screen = openPlayer({{"imei", Streaming}});
    QVERIFY(screen);
    QVERIFY(waitForPicture());
    QCOMPARE(player()->property("videoWidth").toInt(), 320);
    QVERIFY(item("snapshotButton"));

    // The server goes away mid-stream.
    m_standIn.stop();
    QTRY_VERIFY_WITH_TIMEOUT(item("liveError"), 20000);
    QCOMPARE(textOf(item("liveError")), fixed("videoStreamEnded"));
    QVERIFY(!item("snapshotButton"));
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Streaming)["stops"].toInt(), 1, 10000);
}

void TestPlayerScreen::aStreamWithoutPictureInTime()
{
    QQuickItem *screen = openPlayer({{"imei", Silent}, {"pictureDeadlineMs", 1500}});
    QVERIFY(screen);
    QCOMPARE(screen->property("pictureDeadlineMs").toInt(), 1500);
    QTRY_VERIFY_WITH_TIMEOUT(item("liveError"), 10000);
    QCOMPARE(textOf(item("liveError")), fixed("liveNoPicture"));
    // The player stopped waiting for the stream.
    QTRY_COMPARE_WITH_TIMEOUT(player()->property("status").toInt(), 0 /* Idle */, 5000);
    QVERIFY(leave());
    QTRY_COMPARE_WITH_TIMEOUT(liveCamera(Silent)["stops"].toInt(), 1, 10000);
}

void TestPlayerScreen::snapshotFailures()
{
    // The temporary folder cannot be made: a file is in its place.
    QQuickItem *screen = openPlayer({{"imei", Streaming}});
    QVERIFY(screen);
    const QString blocked = m_folders->filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    screen->setProperty("snapshotFolder", blocked);
    QVERIFY(waitForPicture());
    QVERIFY(m_driver.click(item("snapshotButton")));
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackVisible(), 5000);
    QVERIFY2(m_driver.snackText().startsWith(QStringLiteral("截图失败: ")) &&
                 m_driver.snackText().contains(blocked),
             qPrintable(m_driver.snackText()));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QCOMPARE(QDir(PhotoGallery::folder(PhotoGallery::Kind::Image)).entryList(QDir::Files),
             QStringList());
    // The stream goes on.
    QVERIFY(player()->property("playing").toBool());
    QVERIFY(item("snapshotButton"));
    QVERIFY(leave());

    // No picture to take (the stream has not shown one).
    m_driver.clearSnacks();
    screen = openPlayer({{"imei", Silent}});
    QVERIFY(screen);
    QVERIFY(QMetaObject::invokeMethod(screen, "_takeSnapshot"));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.snackText(),
                              QStringLiteral("截图失败: Exception: 截图失败: 无法获取图像数据"),
                              5000);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QVERIFY(screen->property("connecting").toBool());
    QCOMPARE(QDir(PhotoGallery::folder(PhotoGallery::Kind::Image)).entryList(QDir::Files),
             QStringList());
}

void TestPlayerScreen::looks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    QTest::newRow("light desktop") << false << QSize(1280, 800) << "en_US";
    QTest::newRow("dark desktop") << true << QSize(1280, 800) << "en_US";
    QTest::newRow("light narrow, Chinese") << false << QSize(420, 800) << "zh_CN";
    QTest::newRow("dark narrow") << true << QSize(420, 800) << "en_US";
}

void TestPlayerScreen::looks()
{
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, language);
    const QString name = QStringLiteral("%1-%2x%3-%4")
                             .arg(dark ? "dark" : "light")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(language.left(2));
    AppLocalizations::instance()->setLocaleName(language);
    const bool chinese = language.startsWith(QLatin1String("zh"));

    const AppColorScheme colors = dark ? AppColorScheme::dark() : AppColorScheme::light();
    const auto pixel = [this](QQuickItem *at, QPointF point) {
        const QPointF scene = at->mapToScene(point);
        return m_driver.window()->grabWindow().pixelColor(scene.toPoint());
    };

    // Connecting: white indicator and dimmed text on black, under a white title.
    // A record without a name gives undefined.
    QQuickItem *screen = openPlayer({{"imei", Silent}, {"cameraName", QVariant()}}, size);
    QVERIFY(screen);
    QVERIFY(showTheme(dark));
    QCOMPARE(textOf(item("titleLabel")),
             chinese ? QStringLiteral("实时视频") : QStringLiteral("Live Video"));
    QCOMPARE(item("titleLabel")->property("color").value<QColor>(), colors.role("onFill"));
    QVERIFY(item("connectingView"));
    QVERIFY(near(pixel(screen, QPointF(8, screen->height() - 8)), Qt::black, 4));
    saveScreenshot(QStringLiteral("player-connecting-") + name);
    QVERIFY(leave());

    // Playing: the picture, and the bar below it in the theme's colour.
    screen = openPlayer({{"imei", Streaming}, {"cameraName", "North Ridge"}}, size);
    QVERIFY(screen);
    QVERIFY(showTheme(dark));
    QVERIFY(waitForPicture());
    QTRY_VERIFY_WITH_TIMEOUT(TimeCode::decode(shownPicture()).has_value(), 10000);
    QQuickItem *bar = item("liveBottomBar");
    QVERIFY(bar);
    QVERIFY(bar->height() >= item("snapshotButton")->height());
    // The picture fits the window with the bar below it.
    const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QVERIFY(barRect.bottom() <= size.height() + 0.5);
    QVERIFY(near(pixel(bar, QPointF(4, bar->height() - 4)), colors.role("card")));
    const QQuickItem *snapshot = item("snapshotButton");
    QCOMPARE(snapshot->property("text").toString(), QStringLiteral("截图"));
    saveScreenshot(QStringLiteral("player-playing-") + name);
    QVERIFY(leave());

    // Error: the text in red on black.
    screen = openPlayer(
        {{"imei", QStringLiteral("861234056000112")}, {"cameraName", "Pine Saddle"}}, size);
    QVERIFY(screen);
    QVERIFY(showTheme(dark));
    QTRY_VERIFY_WITH_TIMEOUT(item("liveError"), 10000);
    QCOMPARE(textOf(item("liveError")), QStringLiteral("Could not get stream URL"));
    saveScreenshot(QStringLiteral("player-error-") + name);
    QVERIFY(leave());
}

QTEST_MAIN(TestPlayerScreen)
#include "tst_playerscreen.moc"
