// Frame times of the home map while it is panned and zoomed, against a bare Qt Quick window of
// the same size animating one rectangle, both in this one process; and how many tile requests
// the map made for the tiles it showed.
//
// The map is MapContent over the cloud emulator's tiles (both layers) with the demo account's
// cameras. A scripted sequence of drags, flings and wheel zooms is sent to the window as
// ordinary input events. Every frame, the tiles the view shows are collected from its own tile
// math; the emulator counts the requests that arrive.
#include "BenchView.h"
#include "EmulatorProcess.h"
#include "EventLoopWait.h"
#include "FrameClock.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "cameras/CameraTask.h"
#include "map/MapView.h"
#include "map/TileLayer.h"
#include "map/TileMath.h"
#include "platform/CredentialStore.h"
#include "platform/NetworkCacheFactory.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

namespace {

// One synthetic input event at a moment of the sequence.
struct Step {
    qint64 atMs;
    QEvent::Type type;
    QPointF position;
    int wheelDelta = 0;
};

// Drags, flings and wheel zooms one after another, so the map is never still for long: a slow
// drag that stops before it lets go (no fling), quick flicks that fling, bursts of wheel steps in
// and out about a point off the centre.
std::vector<Step> scriptedSequence(QSizeF size, qint64 durationMs)
{
    std::vector<Step> steps;
    const QPointF centre(size.width() / 2, size.height() / 2);
    qint64 t = 0;
    const auto drag = [&](QPointF from, QPointF to, qint64 ms, bool stopFirst) {
        steps.push_back({t, QEvent::MouseButtonPress, from});
        const int moves = std::max<int>(2, int(ms / 16));
        for (int i = 1; i <= moves; ++i) {
            const double f = double(i) / moves;
            steps.push_back({t + ms * i / moves, QEvent::MouseMove, from + (to - from) * f});
        }
        t += ms;
        if (stopFirst) {
            // Holding still before letting go leaves no speed to fling with.
            t += 120;
            steps.push_back({t, QEvent::MouseMove, to});
        }
        steps.push_back({t, QEvent::MouseButtonRelease, to});
        t += 16;
    };
    const auto wheel = [&](QPointF at, int notches, qint64 every) {
        for (int i = 0; i < std::abs(notches); ++i) {
            steps.push_back({t, QEvent::Wheel, at, notches > 0 ? 120 : -120});
            t += every;
        }
    };
    while (t < durationMs) {
        drag(centre + QPointF(300, 200), centre - QPointF(300, 150), 1400, true);
        drag(centre - QPointF(200, 0), centre + QPointF(150, 40), 140, false);
        t += 700; // the fling runs
        wheel(centre + QPointF(180, -120), 5, 110);
        drag(centre, centre + QPointF(-250, -250), 900, false);
        t += 500;
        wheel(centre - QPointF(220, 90), -4, 110);
        drag(centre + QPointF(0, 250), centre - QPointF(0, 100), 120, false);
        t += 600;
        wheel(centre, 2, 140);
        drag(centre - QPointF(300, 100), centre + QPointF(350, 150), 1000, true);
        wheel(centre + QPointF(60, 60), -3, 110);
    }
    std::vector<Step> inTime;
    for (const Step &step : steps) {
        if (step.atMs <= durationMs)
            inTime.push_back(step);
    }
    // Never leave the button down at the end.
    bool down = false;
    for (const Step &step : inTime) {
        if (step.type == QEvent::MouseButtonPress)
            down = true;
        else if (step.type == QEvent::MouseButtonRelease)
            down = false;
    }
    if (down) {
        Step last = inTime.back();
        last.type = QEvent::MouseButtonRelease;
        inTime.push_back(last);
    }
    return inTime;
}

void send(QWindow *window, const Step &step, qint64 timestamp)
{
    const QPointF global = window->mapToGlobal(step.position.toPoint());
    if (step.type == QEvent::Wheel) {
        QWheelEvent event(step.position, global, QPoint(), QPoint(0, step.wheelDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(quint64(timestamp));
        QGuiApplication::sendEvent(window, &event);
        return;
    }
    const bool press = step.type == QEvent::MouseButtonPress;
    const bool release = step.type == QEvent::MouseButtonRelease;
    const Qt::MouseButton button = (press || release) ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButtons buttons = release ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(step.type, step.position, step.position, global, button, buttons,
                      Qt::NoModifier);
    event.setTimestamp(quint64(timestamp));
    QGuiApplication::sendEvent(window, &event);
}

// Sends the steps to the window at their moments, the event loop running (and sleeping) in
// between.
void play(QWindow *window, const std::vector<Step> &steps, qint64 durationMs)
{
    QElapsedTimer clock;
    clock.start();
    size_t next = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    const auto arm = [&] {
        const qint64 at = next < steps.size() ? steps[next].atMs : durationMs;
        timer.start(int(std::max<qint64>(0, at - clock.elapsed())));
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.elapsed();
        while (next < steps.size() && steps[next].atMs <= now) {
            send(window, steps[next], steps[next].atMs);
            ++next;
        }
        if (next >= steps.size() && now >= durationMs)
            loop.quit();
        else
            arm();
    });
    arm();
    loop.exec();
}

// CPU seconds (user and system, all threads) of this process so far, from /proc.
double cpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

int fail(const QString &why)
{
    std::fprintf(stderr, "map-pan: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption durationOption("duration-ms", "Length of each run.", "ms", "10000");
    QCommandLineOption sizeOption("size", "Window size.", "WxH", "1280x800");
    parser.addOptions({durationOption, sizeOption});
    parser.process(app);
    const qint64 durationMs = parser.value(durationOption).toLongLong();
    const QStringList sizeParts = parser.value(sizeOption).split('x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    if (durationMs <= 0 || size.isEmpty())
        return fail("bad --duration-ms or --size");

    // A private settings folder and keyring entry, so a run leaves nothing behind.
    ServiceTestSetup setup;
    EmulatorProcess emulator;
    QString error;
    if (!setup.start(emulator, QStringLiteral("bench"), &error))
        return fail(error);
    if (!TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")))
        return fail("sign-in to the emulator failed");
    CameraProvider sharedCameras(nullptr);
    CameraProvider::setInstance(&sharedCameras);

    // The map ------------------------------------------------------------------------------
    FrameClock::Figures mapFrames;
    double mapCpu = 0, bareCpu = 0; // CPU seconds of the whole process during each run
    qint64 tileRequests = 0;
    qsizetype visibleTiles = 0;
    qint64 repeated = 0;   // requests for a tile asked for before
    qint64 neverShown = 0; // distinct tiles asked for that never came into view
    QString byStatus;
    int markers = 0;
    // The program's network cache on disk (in the run's own cache folder), as the home map has
    // it: a tile the memory cache let go comes back from disk, not from the tile server.
    NetworkCacheFactory networkCache;
    {
        QQuickView view;
        view.setColor(Qt::white);
        view.engine()->setNetworkAccessManagerFactory(&networkCache);
        QQuickItem *content =
            BenchView::load(view,
                            QStringLiteral("import QtQuick\nimport Zeroziz\n"
                                           "MapContent { width: %1; height: %2 }\n")
                                .arg(size.width())
                                .arg(size.height()),
                            QStringLiteral("MapPan"), &error);
        if (!content)
            return fail(error);
        auto *map = content->property("view").value<MapView *>();

        auto *cameras = view.engine()->singletonInstance<CameraProvider *>(
            qmlTypeId("Zeroziz.Core", 1, 0, "CameraProvider"));
        CameraTask *load = cameras ? cameras->fetchCameras() : nullptr;
        if (!load || !EventLoopWait::until([load] { return load->isDone(); }, 20000))
            return fail("the camera list did not load");
        markers = int(cameras->cameras().size());
        // Start over the cameras, before the window shows, so the first tiles asked for are
        // already the run's.
        map->moveTo(30.52, 119.65, 12);

        QSet<QString> visible;
        bool collecting = false;
        const QStringList codes = content->property("layerCodes").toStringList();
        QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] {
            if (!collecting)
                return;
            const int level = TileMath::levelForZoom(map->zoom(), map->maximumTileLevel());
            for (const MapViewport::Tile &tile : map->viewport().tiles(level, 0)) {
                if (!tile.inView)
                    continue;
                for (const QString &code : codes)
                    visible.insert(QStringLiteral("%1/%2/%3/%4")
                                       .arg(code)
                                       .arg(tile.id.z)
                                       .arg(tile.id.x)
                                       .arg(tile.id.y));
            }
        });

        FrameClock clock(&view);
        emulator.clearTileStats();
        collecting = true;
        if (!BenchView::show(view, size))
            return fail("the map window was never shown");
        clock.setRecording(true);
        const double cpuBefore = cpuSeconds();
        play(&view, scriptedSequence(size, durationMs), durationMs);
        mapCpu = cpuSeconds() - cpuBefore;
        clock.setRecording(false);
        collecting = false;
        // Requests count when they arrive; give those on the way a moment.
        EventLoopWait::until([map] { return map->pendingRequestCount() == 0; }, 5000);

        mapFrames = clock.figures();
        const QJsonObject stats = emulator.tileStats();
        tileRequests = stats.value("total").toInteger();
        visibleTiles = visible.size();
        const QJsonObject perTile = stats.value("tiles").toObject();
        for (auto it = perTile.begin(); it != perTile.end(); ++it) {
            repeated += it.value().toInteger() - 1;
            neverShown += visible.contains(it.key()) ? 0 : 1;
        }
        const QJsonObject statuses = stats.value("byStatus").toObject();
        for (auto it = statuses.begin(); it != statuses.end(); ++it)
            byStatus += QStringLiteral("%1%2×%3")
                            .arg(byStatus.isEmpty() ? "" : " ", it.key())
                            .arg(it.value().toInteger());
        delete content;
    }

    // The reference: one rectangle moving across a bare window ------------------------------
    FrameClock::Figures bareFrames;
    {
        QQuickView view;
        view.setColor(Qt::white);
        QQuickItem *root = BenchView::load(
            view,
            QStringLiteral("import QtQuick\n"
                           "Rectangle {\n"
                           "    width: %1; height: %2; color: \"white\"\n"
                           "    Rectangle {\n"
                           "        width: 100; height: 100; y: 350; color: \"red\"\n"
                           "        NumberAnimation on x {\n"
                           "            from: 0; to: %1 - 100; duration: 2000\n"
                           "            loops: Animation.Infinite\n"
                           "        }\n"
                           "    }\n"
                           "}\n")
                .arg(size.width())
                .arg(size.height()),
            QStringLiteral("Bare"), &error);
        if (!root)
            return fail(error);
        FrameClock clock(&view);
        if (!BenchView::show(view, size))
            return fail("the reference window was never shown");
        clock.setRecording(true);
        const double cpuBefore = cpuSeconds();
        EventLoopWait::pause(int(durationMs));
        bareCpu = cpuSeconds() - cpuBefore;
        clock.setRecording(false);
        bareFrames = clock.figures();
    }

    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("window %dx%d, %lld ms each, %d cameras, platform %s\n", size.width(),
                size.height(), static_cast<long long>(durationMs), markers,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-6s %7s %10s %10s %10s %12s\n", "", "frames", "median ms", "p95 ms", "worst ms",
                "over 50 ms");
    for (const auto &[name, f] :
         {std::pair<const char *, FrameClock::Figures>{"map", mapFrames}, {"bare", bareFrames}}) {
        std::printf("%-6s %7zu %10.2f %10.2f %10.2f %12zu\n", name, f.frames, f.median, f.p95,
                    f.worst, f.over50);
    }
    // On a loaded machine the intervals wait for CPU time as well; the CPU each frame took is
    // the steadier figure to compare changes by.
    std::printf("CPU per frame (all threads) map %.2f ms, bare %.2f ms (ratio %.2f)\n",
                mapFrames.frames ? mapCpu * 1000 / double(mapFrames.frames) : 0.0,
                bareFrames.frames ? bareCpu * 1000 / double(bareFrames.frames) : 0.0,
                ratio(mapFrames.frames ? mapCpu / double(mapFrames.frames) : 0.0,
                      bareFrames.frames ? bareCpu / double(bareFrames.frames) : 0.0));
    std::printf("tile requests %lld (%s), distinct tiles visible %lld\n",
                static_cast<long long>(tileRequests), qPrintable(byStatus),
                static_cast<long long>(visibleTiles));
    std::printf("of the requests: %lld repeated a tile already asked for, %lld distinct tiles "
                "never came into view (the ring fetched around it)\n",
                static_cast<long long>(repeated), static_cast<long long>(neverShown));
    std::printf("map-pan: frame median %.2f ms vs %.2f ms (ratio %.2f), p95 %.2f ms vs %.2f ms "
                "(ratio %.2f), tile requests per visible tile %.2f (%lld / %lld)\n",
                mapFrames.median, bareFrames.median, ratio(mapFrames.median, bareFrames.median),
                mapFrames.p95, bareFrames.p95, ratio(mapFrames.p95, bareFrames.p95),
                ratio(double(tileRequests), double(visibleTiles)),
                static_cast<long long>(tileRequests), static_cast<long long>(visibleTiles));
    std::fflush(stdout);
    CameraProvider::setInstance(nullptr);
    return 0;
}
