#include "LiveStreamOptions.h"
#include "RtspStandInProcess.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "video/MpvCore.h"
#include "video/VideoPlayer.h"
#include "video/VideoRuntime.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>
#include <mutex>

Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)

namespace {

// The longest a player may take to get somewhere (open, show a picture, play, let go of its
// core): the first player of a process loads and probes the decoders, which on a machine busy
// with other tests takes seconds. A bound, not an expected time.
constexpr int PlayerWaitMs = 30000;

// The debug log of the player, kept for the checks on left-out options.
std::mutex g_logMutex;
QStringList g_videoLog;
QtMessageHandler g_previousHandler = nullptr;

void keepVideoLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "zeroziz.video") == 0) {
        const std::lock_guard lock(g_logMutex);
        g_videoLog.append(message);
    }
    if (type != QtDebugMsg && g_previousHandler)
        g_previousHandler(type, context, message);
}

bool logHas(const QString &part)
{
    const std::lock_guard lock(g_logMutex);
    for (const QString &line : std::as_const(g_videoLog)) {
        if (line.contains(part))
            return true;
    }
    return false;
}

// The player's text `key` in the current language; a key with no fixed text stops
// the test, so that two missing texts never compare equal.
QString text(const char *key)
{
    const QString found = StringCatalogue::fixedText(
        AppLocalizations::instance()->currentLanguage(), QString::fromLatin1(key));
    if (found.isEmpty())
        qFatal("No fixed text %s", key);
    return found;
}

// Colours of the test pattern (SMPTE bars): the top row starts white and
// ends blue; the bottom rows start dark blue.
bool isWhite(QColor colour)
{
    return colour.red() > 210 && colour.green() > 210 && colour.blue() > 210;
}

bool isBlue(QColor colour)
{
    return colour.blue() > 200 && colour.red() < 100 && colour.green() < 100;
}

bool isYellow(QColor colour)
{
    return colour.red() > 200 && colour.green() > 200 && colour.blue() < 100;
}

// The test pattern fills `image` (640×480 for a 4:3 picture), upright: white,
// yellow ... blue along the top, darker rows at the bottom.
bool showsBars(const QImage &image)
{
    return isWhite(image.pixelColor(40, 40)) && isYellow(image.pixelColor(130, 40)) &&
           isBlue(image.pixelColor(600, 40)) && !isWhite(image.pixelColor(40, 380));
}

} // namespace

class TestVideoPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void playsToTheEndWithPictureAndSnapshot();
    void controlsDriveThePlayer();
    void failures_data();
    void failures();
    void refusedOptionsDoNotStopPlayback();
    void liveStreamPlaysAndItsDropIsReported();
    void requestedSnapshotOfALiveStream();
    void loadsOnlyOnceTheRendererIsReady();
    void keepsPlayingInAnotherWindow();
    void releasedPlayerIgnoresALateOpen();
    void destroyedWhileLoading_data();
    void destroyedWhileLoading();
    void windowClosedWhilePlaying();

private:
    // Makes a page with a player (given `configuration` as QML property
    // lines) and its controls in the window.
    VideoPlayer *makePlayer(const QString &configuration = {});
    QQuickItem *findControl(const char *name) const;
    QString makeVideo(const QString &name, int seconds);
    QImage grab() { return m_window->grabWindow(); }

    QTemporaryDir m_dir;
    QString m_video;
    QString m_sound;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_page;
    RtspStandInProcess m_standIn;
};

void TestVideoPlayer::initTestCase()
{
    VideoRuntime::initialise();
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en"));
    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.video.debug=true"));
    g_previousHandler = qInstallMessageHandler(keepVideoLog);

    QVERIFY(m_dir.isValid());
    m_video = makeVideo(QStringLiteral("bars.mp4"), 2);
    QVERIFY(!m_video.isEmpty());
    m_sound = m_dir.filePath(QStringLiteral("sound.wav"));
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {"-q", "audiotestsrc", "num-buffers=20", "!", "audioconvert", "!", "wavenc", "!",
               "filesink", "location=" + m_sound});
    QVERIFY(gst.waitForFinished(30000));
    QCOMPARE(gst.exitCode(), 0);
}

QString TestVideoPlayer::makeVideo(const QString &name, int seconds)
{
    // H.264 in MP4 with its index first, as a web server would hand it out.
    const QString path = m_dir.filePath(name);
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {"-q", "videotestsrc", QStringLiteral("num-buffers=%1").arg(seconds * 25),
               "pattern=smpte", "!", "video/x-raw,width=320,height=240,framerate=25/1", "!",
               "x264enc", "!", "video/x-h264,profile=baseline", "!", "mp4mux", "faststart=true",
               "!", "filesink", "location=" + path});
    if (!gst.waitForFinished(60000) || gst.exitCode() != 0) {
        qWarning() << "gst-launch-1.0 failed:" << gst.readAllStandardError();
        return {};
    }
    return path;
}

void TestVideoPlayer::init()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(640, 480);
    m_window->setColor(Qt::black);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestVideoPlayer::cleanup()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en"));
    delete m_page;
    m_window.reset();
    m_engine.reset();
    m_standIn.stop();
    // Every player let go of its mpv core.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, PlayerWaitMs);
}

VideoPlayer *TestVideoPlayer::makePlayer(const QString &configuration)
{
    QQmlComponent component(m_engine.get());
    component.setData(QStringLiteral(R"(
        import QtQuick
        import Zeroziz.Video
        Item {
            anchors.fill: parent
            VideoPlayer {
                objectName: "player"
                anchors.fill: parent
                %1
            }
        }
    )")
                          .arg(configuration)
                          .toUtf8(),
                      QUrl(QStringLiteral("file:///player-page.qml")));
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page) {
        qWarning() << component.errors();
        return nullptr;
    }
    auto *player = page->findChild<VideoPlayer *>(QStringLiteral("player"));
    // The controls over it, made the way a page makes them.
    QQmlComponent controls(m_engine.get());
    controls.setData(QByteArrayLiteral(R"(
        import QtQuick
        import Zeroziz.Video
        VideoControls { anchors.fill: parent }
    )"),
                     QUrl(QStringLiteral("file:///controls.qml")));
    QObject *made = controls.create();
    if (!made) {
        qWarning() << controls.errors();
        delete page;
        return nullptr;
    }
    auto *controlsItem = qobject_cast<QQuickItem *>(made);
    controlsItem->setParent(page);
    controlsItem->setParentItem(page);
    controlsItem->setObjectName(QStringLiteral("controls"));
    controlsItem->setProperty("player", QVariant::fromValue(player));
    page->setParentItem(m_window->contentItem());
    m_page = page;
    return player;
}

QQuickItem *TestVideoPlayer::findControl(const char *name) const
{
    return m_page ? m_page->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}

void TestVideoPlayer::playsToTheEndWithPictureAndSnapshot()
{
    VideoPlayer *player = makePlayer();
    QVERIFY(player);
    QSignalSpy widths(player, &VideoPlayer::videoWidthChanged);
    QSignalSpy ends(player, &VideoPlayer::endReached);
    QSignalSpy failures(player, &VideoPlayer::failed);
    QList<int> seenWidths;
    connect(player, &VideoPlayer::videoWidthChanged, this,
            [&seenWidths, player] { seenWidths.append(player->videoWidth()); });

    player->open(QUrl::fromLocalFile(m_video));
    QCOMPARE(player->status(), VideoPlayer::Loading);
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, PlayerWaitMs);
    // The width arrives once, with the height already known.
    QCOMPARE(seenWidths, QList<int>{320});
    QCOMPARE(player->videoHeight(), 240);
    QVERIFY2(player->status() == VideoPlayer::Ready, qPrintable(player->errorString()));
    QVERIFY(player->playing());
    QTRY_VERIFY(qAbs(player->duration() - 2.0) < 0.1);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.2, 5000);

    // A snapshot of the current frame at the video's size.
    const QString snapshot = m_dir.filePath(QStringLiteral("snapshot.jpg"));
    QVERIFY(player->snapshot(snapshot));
    QCOMPARE(player->snapshotError(), VideoPlayer::NoSnapshotError);
    QCOMPARE(QImageReader(snapshot).format(), QByteArray("jpeg"));
    const QImage taken(snapshot);
    QCOMPARE(taken.size(), QSize(320, 240));
    taken.save(QDir::current().filePath(QStringLiteral("videoplayer-snapshot.png")));
    QVERIFY2(isWhite(taken.pixelColor(20, 20)), qPrintable(taken.pixelColor(20, 20).name()));
    QVERIFY2(isBlue(taken.pixelColor(300, 20)), qPrintable(taken.pixelColor(300, 20).name()));

    // The picture is drawn in the window, upright, fitted inside it: 640×480
    // holds 320×240 scaled to fill it.
    // OpenGL, unless the environment asks for the software fallback.
    const auto api = m_window->rendererInterface()->graphicsApi();
    QCOMPARE(api, qgetenv("QT_QUICK_BACKEND") == "software" ? QSGRendererInterface::Software
                                                            : QSGRendererInterface::OpenGL);
    QTRY_VERIFY_WITH_TIMEOUT(showsBars(grab()), 5000);
    const QImage shown = grab();
    shown.save(QDir::current().filePath(api == QSGRendererInterface::Software
                                            ? QStringLiteral("videoplayer-playing-software.png")
                                            : QStringLiteral("videoplayer-playing.png")));

    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, PlayerWaitMs);
    QCOMPARE(player->status(), VideoPlayer::Ended);
    QVERIFY(!player->playing());
    QVERIFY(player->position() > player->duration() - 0.2);
    QCOMPARE(failures.count(), 0);

    // What the media preview does at the end: back to the start, paused.
    player->seek(0);
    player->pause();
    QTRY_VERIFY(player->position() < 0.05 && player->paused());
    QTRY_COMPARE(player->status(), VideoPlayer::Ready);
    QVERIFY(!player->playing());
    QTest::qWait(300);
    QVERIFY(player->position() < 0.05);
    QCOMPARE(ends.count(), 1);

    // Playing again from there reaches the end again.
    player->play();
    QTRY_VERIFY(player->playing());
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, PlayerWaitMs);
}

void TestVideoPlayer::controlsDriveThePlayer()
{
    VideoPlayer *player = makePlayer();
    QVERIFY(player);
    player->open(QUrl::fromLocalFile(m_video));
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), PlayerWaitMs);

    QQuickItem *play = findControl("playButton");
    QQuickItem *mute = findControl("muteButton");
    QQuickItem *fullScreen = findControl("fullScreenButton");
    QQuickItem *position = findControl("positionSlider");
    QQuickItem *volume = findControl("volumeSlider");
    QQuickItem *time = findControl("timeLabel");
    QVERIFY(play && mute && fullScreen && position && volume && time);

    // Names are the buttons' tool tips, from the string table.
    const auto nameOf = [](QQuickItem *item) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    QCOMPARE(nameOf(play), text("videoPause"));
    QCOMPARE(nameOf(mute), text("videoMute"));
    QCOMPARE(nameOf(fullScreen), text("videoFullScreen"));
    QCOMPARE(nameOf(position), text("videoPosition"));
    QCOMPARE(nameOf(volume), text("videoVolume"));
    QVERIFY(time->property("text").toString().endsWith(QStringLiteral(" / 0:02")));

    const auto click = [this](QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    };
    click(play);
    QTRY_VERIFY(player->paused());
    QTRY_COMPARE(nameOf(play), text("videoPlay"));
    const double pausedAt = player->position();
    QTest::qWait(300);
    QCOMPARE(player->position(), pausedAt);

    click(mute);
    QTRY_VERIFY(player->muted());
    QCOMPARE(nameOf(mute), text("videoUnmute"));
    click(mute);
    QTRY_VERIFY(!player->muted());

    QSignalSpy fullScreenRequests(m_page->findChild<QObject *>(QStringLiteral("controls")),
                                  SIGNAL(fullScreenRequested()));
    click(fullScreen);
    QCOMPARE(fullScreenRequests.count(), 1);
    m_page->findChild<QObject *>(QStringLiteral("controls"))->setProperty("fullScreen", true);
    QCOMPARE(nameOf(fullScreen), text("videoExitFullScreen"));

    // A click at three quarters of the position slider seeks there.
    const QPointF at =
        position->mapToScene(QPointF(position->width() * 0.75, position->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at.toPoint());
    QTRY_VERIFY(player->position() > 1.2 && player->position() < 1.8);

    // The volume slider's left end is silence.
    const QPointF left = volume->mapToScene(QPointF(2, volume->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, left.toPoint());
    QTRY_VERIFY(player->volume() < 10);

    click(play);
    QTRY_VERIFY(player->playing());

    // The names follow a change of language.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(nameOf(play), QStringLiteral("暂停"));
    QCOMPARE(nameOf(volume), QStringLiteral("音量"));
    QCOMPARE(nameOf(fullScreen), QStringLiteral("退出全屏"));
}

void TestVideoPlayer::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("message");

    // clang-format off
    QTest::newRow("connection refused") << "rtsp://127.0.0.1:%1/x" << "closed" << "videoOpenFailed";
    QTest::newRow("a server that never answers") << "rtsp://127.0.0.1:%1/x" << "silent" << "videoOpenFailed";
    QTest::newRow("a server that is not RTSP") << "rtsp://127.0.0.1:%1/x" << "garbage" << "videoOpenFailed";
    QTest::newRow("an http URL that never answers") << "http://127.0.0.1:%1/v.mp4" << "silent" << "videoOpenFailed";
    QTest::newRow("no such file") << "missing.mp4" << "file" << "videoOpenFailed";
    QTest::newRow("a file that is no video") << "junk.mp4" << "file" << "videoOpenFailed";
    QTest::newRow("sound without picture") << "sound.wav" << "file" << "videoNoPicture";
    QTest::newRow("an RTSP stream with sound only") << "rtsp://127.0.0.1:%1/sound" << "standin" << "videoNoPicture";
    QTest::newRow("an address mpv would build media from") << "edl://%1" << "none" << "videoOpenFailed";
    QTest::newRow("an unknown scheme") << "gopher://127.0.0.1/x" << "none" << "videoOpenFailed";
    // clang-format on
}

void TestVideoPlayer::failures()
{
    QFETCH(QString, url);
    QFETCH(QString, server);
    QFETCH(QString, message);

    QTcpServer tcp;
    QList<QTcpSocket *> held;
    QUrl target;
    if (server == QLatin1String("closed")) {
        QVERIFY(tcp.listen(QHostAddress::LocalHost));
        const quint16 port = tcp.serverPort();
        tcp.close();
        target = QUrl(url.arg(port));
    } else if (server == QLatin1String("silent") || server == QLatin1String("garbage")) {
        QVERIFY(tcp.listen(QHostAddress::LocalHost));
        const bool garbage = server == QLatin1String("garbage");
        connect(&tcp, &QTcpServer::newConnection, this, [&tcp, &held, garbage] {
            while (QTcpSocket *socket = tcp.nextPendingConnection()) {
                held.append(socket);
                if (garbage) {
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello");
                    socket->disconnectFromHost();
                }
            }
        });
        target = QUrl(url.arg(tcp.serverPort()));
    } else if (server == QLatin1String("standin")) {
        QVERIFY2(m_standIn.start(QStringLiteral(ZZ_RTSP_STANDIN_PATH)),
                 qPrintable(m_standIn.error()));
        target = QUrl(url.arg(m_standIn.port()));
    } else if (server == QLatin1String("file")) {
        const QString path = m_dir.filePath(url);
        if (url == QLatin1String("junk.mp4")) {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        }
        target = QUrl::fromLocalFile(path);
    } else {
        target = QUrl(url.arg(m_video));
    }

    VideoPlayer *player = makePlayer(QStringLiteral("networkTimeout: 2"));
    QVERIFY(player);
    QSignalSpy failures(player, &VideoPlayer::failed);
    QSignalSpy ends(player, &VideoPlayer::endReached);
    player->open(target);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 15000);
    QCOMPARE(failures.first().first().toString(), text(message.toLatin1().constData()));
    QCOMPARE(player->errorString(), text(message.toLatin1().constData()));
    QCOMPARE(player->status(), VideoPlayer::Failed);
    QCOMPARE(player->videoWidth(), 0);
    QVERIFY(!player->playing());
    // One failure, and no end of media after it.
    QTest::qWait(200);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(ends.count(), 0);

    // The same player plays a good video afterwards.
    player->open(QUrl::fromLocalFile(m_video));
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, PlayerWaitMs);
    QCOMPARE(player->errorString(), QString());
    QCOMPARE(player->status(), VideoPlayer::Ready);
    qDeleteAll(held);
}

void TestVideoPlayer::refusedOptionsDoNotStopPlayback()
{
    {
        const std::lock_guard lock(g_logMutex);
        g_videoLog.clear();
    }
    VideoPlayer *player = makePlayer(QStringLiteral(R"(
        title: "Options test"
        logLevel: "warn"
        options: ({ "no-such-option": "1", "framedrop": "yes", "hwdec": "auto",
                    "volume": "not a number" })
    )"));
    QVERIFY(player);
    QVariantMap fileOptions = liveStreamOptions();
    fileOptions.insert(QStringLiteral("another-unknown"), QStringLiteral("x"));
    fileOptions.insert(QStringLiteral("untimed"), QStringLiteral("perhaps"));
    player->open(QUrl::fromLocalFile(m_video), fileOptions);
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, PlayerWaitMs);
    QCOMPARE(player->status(), VideoPlayer::Ready);
    QVERIFY(logHas(QStringLiteral("option left out: no-such-option")));
    QVERIFY(logHas(QStringLiteral("option left out: volume")));
    QVERIFY(logHas(QStringLiteral("option left out: another-unknown")));
    QVERIFY(logHas(QStringLiteral("option left out: untimed")));
    // The mapped ones were taken.
    QVERIFY(!logHas(QStringLiteral("option left out: framedrop")));
    QVERIFY(!logHas(QStringLiteral("option left out: fflags")));
    QVERIFY(!logHas(QStringLiteral("option left out: demuxer-lavf-o")));
    QVERIFY(!logHas(QStringLiteral("profile left out")));

    // The next file starts without the previous file's options.
    player->open(QUrl::fromLocalFile(m_video));
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, PlayerWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.3, 5000);
}

void TestVideoPlayer::liveStreamPlaysAndItsDropIsReported()
{
    QVERIFY2(m_standIn.start(QStringLiteral(ZZ_RTSP_STANDIN_PATH)), qPrintable(m_standIn.error()));
    // The live view's configuration.
    VideoPlayer *player = makePlayer(QStringLiteral(R"(
        title: "RTSP Live Stream"
        logLevel: "warn"
        bufferSize: 32768
        networkTimeout: 3
    )"));
    QVERIFY(player);
    QCOMPARE(player->allowedProtocols(), VideoPlayer::DefaultAllowedProtocols);
    QSignalSpy failures(player, &VideoPlayer::failed);
    QSignalSpy ends(player, &VideoPlayer::endReached);
    QList<int> seenWidths;
    connect(player, &VideoPlayer::videoWidthChanged, this,
            [&seenWidths, player] { seenWidths.append(player->videoWidth()); });

    // With a query string of its own, as the live view makes it.
    player->open(QUrl(m_standIn.url(QStringLiteral("live?t=1700000000000"))), liveStreamOptions());
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, 20000);
    QCOMPARE(seenWidths, QList<int>{320});
    QCOMPARE(player->videoHeight(), 240);
    QVERIFY(player->isLive());
    QCOMPARE(player->duration(), 0.0);
    QVERIFY(!findControl("positionSlider")->isVisible());
    QVERIFY(!findControl("timeLabel")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(showsBars(grab()), 5000);
    grab().save(QDir::current().filePath(QStringLiteral("videoplayer-live.png")));

    const QString snapshot = m_dir.filePath(QStringLiteral("live.jpg"));
    QVERIFY(player->snapshot(snapshot));
    QCOMPARE(QImage(snapshot).size(), QSize(320, 240));

    // The server goes away: a failure, not an end of media.
    m_standIn.stop();
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 15000);
    QCOMPARE(ends.count(), 0);
    QCOMPARE(player->status(), VideoPlayer::Failed);
    QVERIFY(failures.first().first().toString() == text("videoStreamEnded") ||
            failures.first().first().toString() == text("videoOpenFailed"));
    QVERIFY(!player->snapshot(m_dir.filePath(QStringLiteral("none.jpg"))));
    QCOMPARE(player->snapshotError(), VideoPlayer::NoFrame);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.jpg"))));
}

void TestVideoPlayer::requestedSnapshotOfALiveStream()
{
    QVERIFY2(m_standIn.start(QStringLiteral(ZZ_RTSP_STANDIN_PATH)), qPrintable(m_standIn.error()));
    VideoPlayer *player = makePlayer(QStringLiteral("bufferSize: 32768"));
    QVERIFY(player);
    QSignalSpy done(player, &VideoPlayer::snapshotDone);
    const QString path = m_dir.filePath(QStringLiteral("requested.jpg"));

    // Nothing plays yet: no frame, said at once.
    QVERIFY(!player->requestSnapshot(path));
    QCOMPARE(player->snapshotError(), VideoPlayer::NoFrame);
    QCOMPARE(done.count(), 0);

    player->open(QUrl(m_standIn.url(QStringLiteral("live"))), liveStreamOptions());
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, 20000);

    // A frame of the stream's size, written whole, while the stream plays on.
    QVERIFY(player->requestSnapshot(path));
    // One at a time.
    QVERIFY(!player->requestSnapshot(m_dir.filePath(QStringLiteral("second.jpg"))));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, PlayerWaitMs);
    QCOMPARE(done.first().at(0).toString(), path);
    QVERIFY(done.first().at(1).toBool());
    QCOMPARE(player->snapshotError(), VideoPlayer::NoSnapshotError);
    QCOMPARE(QImageReader(path).format(), QByteArray("jpeg"));
    QCOMPARE(QImage(path).size(), QSize(320, 240));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("second.jpg"))));
    QVERIFY(player->playing());

    // A file that cannot be written: the reason, and no half file.
    const QString unwritable = m_dir.filePath(QStringLiteral("no-such-folder/shot.jpg"));
    QVERIFY(player->requestSnapshot(unwritable));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, PlayerWaitMs);
    QVERIFY(!done.at(1).at(1).toBool());
    QCOMPARE(player->snapshotError(), VideoPlayer::WriteFailed);
    QVERIFY(!player->snapshotErrorString().isEmpty());
    QVERIFY(!QFile::exists(unwritable));

    // The next one works again; and a player that goes while one is on its way is no trouble.
    QVERIFY(player->requestSnapshot(path));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, PlayerWaitMs);
    QVERIFY(done.at(2).at(1).toBool());
    QVERIFY(player->requestSnapshot(m_dir.filePath(QStringLiteral("late.jpg"))));
    delete m_page;
    QTest::qWait(500);
}

void TestVideoPlayer::loadsOnlyOnceTheRendererIsReady()
{
    // A player outside any window opens nothing yet: mpv would play the file
    // without a picture.
    auto player = std::make_unique<VideoPlayer>();
    player->setSize(QSizeF(320, 240));
    player->open(QUrl::fromLocalFile(m_video));
    QCOMPARE(player->status(), VideoPlayer::Loading);
    QTest::qWait(500);
    QCOMPARE(player->videoWidth(), 0);
    QCOMPARE(player->position(), 0.0);

    player->setParentItem(m_window->contentItem());
    QTRY_COMPARE_WITH_TIMEOUT(player->videoWidth(), 320, PlayerWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        isWhite(grab().pixelColor(20, 20)) && isBlue(grab().pixelColor(300, 20)), 5000);
    player.reset();
}

void TestVideoPlayer::keepsPlayingInAnotherWindow()
{
    VideoPlayer *player = makePlayer();
    QVERIFY(player);
    player->open(QUrl::fromLocalFile(makeVideo(QStringLiteral("long.mp4"), 8)));
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), PlayerWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(showsBars(grab()), 5000);

    // The picture follows the item into a window of its own (a new render
    // context, which mpv meets with the picture turned off) and back.
    QQuickWindow other;
    other.resize(640, 480);
    other.setColor(Qt::black);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 1, 5000);
    const double before = player->position();
    m_page->setParentItem(other.contentItem());
    QTRY_VERIFY_WITH_TIMEOUT(showsBars(other.grabWindow()), 5000);
    const double there = player->position();
    // Taken up where it was, not from the start.
    QVERIFY2(there > before - 0.5, qPrintable(QStringLiteral("%1 %2").arg(before).arg(there)));
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > there + 0.3, 5000);
    QCOMPARE(player->status(), VideoPlayer::Ready);

    m_page->setParentItem(m_window->contentItem());
    QTRY_VERIFY_WITH_TIMEOUT(showsBars(grab()), 5000);
    QVERIFY(player->playing());
    QCOMPARE(player->videoWidth(), 320);
}

void TestVideoPlayer::releasedPlayerIgnoresALateOpen()
{
    VideoPlayer *player = makePlayer();
    QVERIFY(player);
    player->open(QUrl::fromLocalFile(m_video));
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), PlayerWaitMs);

    player->release();
    QCOMPARE(player->status(), VideoPlayer::Released);
    QVERIFY(player->isReleased());
    QVERIFY(!player->playing());
    QCOMPARE(player->videoWidth(), 0);
    // The renderer gives up its render context and the core at the next frame.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, PlayerWaitMs);

    // A preparation that finishes after the page moved on.
    QSignalSpy widths(player, &VideoPlayer::videoWidthChanged);
    player->open(QUrl::fromLocalFile(m_video));
    player->play();
    player->seek(1);
    QCOMPARE(player->status(), VideoPlayer::Released);
    QTest::qWait(500);
    QCOMPARE(widths.count(), 0);
    QCOMPARE(MpvCore::liveCount(), 0);
    QVERIFY(!player->snapshot(m_dir.filePath(QStringLiteral("released.jpg"))));

    // The next item's player is a new one and plays.
    delete m_page;
    VideoPlayer *next = makePlayer();
    QVERIFY(next);
    next->open(QUrl::fromLocalFile(m_video));
    QTRY_COMPARE_WITH_TIMEOUT(next->videoWidth(), 320, PlayerWaitMs);
    QCOMPARE(MpvCore::liveCount(), 1);
}

void TestVideoPlayer::destroyedWhileLoading_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a URL that never answers") << "silent";
    QTest::newRow("a file just opened") << "file";
    QTest::newRow("a file, with its window") << "window";
}

void TestVideoPlayer::destroyedWhileLoading()
{
    QFETCH(QString, what);
    QTcpServer tcp;
    QList<QTcpSocket *> held;
    QVERIFY(tcp.listen(QHostAddress::LocalHost));
    connect(&tcp, &QTcpServer::newConnection, this, [&tcp, &held] {
        while (QTcpSocket *socket = tcp.nextPendingConnection())
            held.append(socket);
    });

    // Waits for ever, so only the destruction can end it.
    VideoPlayer *player = makePlayer(QStringLiteral("networkTimeout: 0"));
    QVERIFY(player);
    QPointer<VideoPlayer> watched = player;
    if (what == QLatin1String("silent")) {
        player->open(QUrl(QStringLiteral("rtsp://127.0.0.1:%1/x").arg(tcp.serverPort())));
        QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), PlayerWaitMs);
        QCOMPARE(player->status(), VideoPlayer::Loading);
    } else {
        player->open(QUrl::fromLocalFile(m_video));
        QTest::qWait(30);
    }

    QElapsedTimer timer;
    timer.start();
    if (what == QLatin1String("window")) {
        m_window.reset();
        delete m_page;
    } else {
        delete m_page;
    }
    QVERIFY(!watched);
    // The window stays responsive: nothing waited for mpv.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, PlayerWaitMs);
    qDeleteAll(held);
}

void TestVideoPlayer::windowClosedWhilePlaying()
{
    VideoPlayer *player = makePlayer();
    QVERIFY(player);
    player->open(QUrl::fromLocalFile(m_video));
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), PlayerWaitMs);
    // The scene graph goes first, the item after it.
    m_window->close();
    m_window.reset();
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 1, 5000);
    delete m_page;
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::liveCount(), 0, PlayerWaitMs);
}

QTEST_MAIN(TestVideoPlayer)
#include "tst_videoplayer.moc"
