// The gallery of a camera with 2,000 records (34 pages of 60), every page loaded by scrolling
// down to the Load More button and pressing it, in a 1280×800 window under Xvfb: the resident
// memory after the first, the tenth and the last page, and the frame intervals while the list
// scrolls; against a bare Qt Quick window in the same process, scrolled the same way through
// a list of plain coloured squares of the same size, and the memory it left.
//
// The thumbnails come from the emulator's object store through the program's network image
// cache (on disk, in a folder of the run); the emulator draws each picture when it is first
// asked for (--no-media-fill), on threads of its own process.
#include "BenchView.h"
#include "EmulatorProcess.h"
#include "EventLoopWait.h"
#include "FrameClock.h"
#include "GrownSeed.h"
#include "ScreenDriver.h"
#include "ServiceTestSetup.h"
#include "cameras/CameraTask.h"
#include "gallery/MediaListModel.h"
#include "platform/NetworkCacheFactory.h"
#include "providers/CameraProvider.h"
#include "ui/HeapTuning.h"
#include "video/VideoRuntime.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)

namespace {

const QString Camera = QStringLiteral("861234056000101");
constexpr int PageSize = 60;

int fail(const QString &why)
{
    std::fprintf(stderr, "gallery: %s\n", qPrintable(why));
    return 1;
}

// Resident memory of this process, from the kernel's own count.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The built-in seed with the busy camera's series grown to `records`.
bool writeSeed(const QString &path, int records, QString *error)
{
    return writeGrownSeed(path, Camera, records, 30, error);
}

// Input events carry moments that go forward: a list ignores a wheel step that comes at the
// same moment as the one before it.
quint64 eventTimestamp()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint64(clock.elapsed()) + 1;
}

// One notch of the wheel down, at `at`.
void wheelDown(QWindow *window, QPointF at)
{
    QWheelEvent event(at, window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(eventTimestamp());
    QGuiApplication::sendEvent(window, &event);
}

void click(QWindow *window, QPointF at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool press = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(eventTimestamp());
        QGuiApplication::sendEvent(window, &event);
    }
}

// Wheel notches every 16 ms with the clock recording, until `enough` or `timeoutMs`.
bool scrollUntil(QQuickView &view, FrameClock &clock, const std::function<bool()> &enough,
                 int timeoutMs)
{
    const QPointF centre(view.width() / 2.0, view.height() / 2.0);
    QElapsedTimer timer;
    timer.start();
    clock.setRecording(true);
    QElapsedTimer step;
    step.start();
    bool done = false;
    while (!(done = enough()) && timer.elapsed() < timeoutMs) {
        if (step.elapsed() >= 16) {
            step.restart();
            wheelDown(&view, centre);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
    }
    clock.setRecording(false);
    return done;
}

} // namespace

int main(int argc, char *argv[])
{
    // As the program does (src/main.cpp).
    HeapTuning::apply();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));
    VideoRuntime::initialise();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption sizeOption("size", "Window size.", "WxH", "1280x800");
    QCommandLineOption recordsOption("records", "Records of the camera.", "n", "2000");
    parser.addOptions({sizeOption, recordsOption});
    parser.process(app);
    const QStringList sizeParts = parser.value(sizeOption).split('x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    const int records = parser.value(recordsOption).toInt();
    if (size.isEmpty() || records < PageSize)
        return fail("bad --size or --records");
    const int pages = (records + PageSize - 1) / PageSize;

    QTemporaryDir work;
    QString error;
    const QString seedPath = work.filePath(QStringLiteral("seed.json"));
    if (!work.isValid() || !writeSeed(seedPath, records, &error))
        return fail(error);
    ServiceTestSetup setup;
    EmulatorProcess emulator({QStringLiteral("--seed"), seedPath, QStringLiteral("--no-media-fill"),
                              QStringLiteral("--quiet")});
    if (!setup.start(emulator, QStringLiteral("bench-gallery"), &error))
        return fail(error);
    if (!TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")))
        return fail("sign-in to the emulator failed");
    CameraProvider cameras(nullptr);
    CameraProvider::setInstance(&cameras);
    CameraTask *load = cameras.fetchCameras();
    if (!EventLoopWait::until([load] { return load->isDone(); }, 20000))
        return fail("the camera list did not load");

    const qint64 startBytes = residentBytes();

    // The reference: the same number of squares in a bare list, scrolled the same way --------
    FrameClock::Figures bareFrames;
    qint64 bareBytes = 0;
    qint64 bareScrollMs = 0;
    {
        QQuickView view;
        view.setColor(Qt::white);
        QQuickItem *root = BenchView::load(
            view,
            QStringLiteral("import QtQuick\n"
                           "ListView {\n"
                           "    width: %1; height: %2\n"
                           "    model: %3\n"
                           "    delegate: Row {\n"
                           "        required property int index\n"
                           "        x: 12; spacing: 8; height: 158\n"
                           "        Repeater { model: 8; delegate: Rectangle {\n"
                           "            required property int index\n"
                           "            width: 150; height: 150\n"
                           "            color: index % 2 ? \"#4682b4\" : \"#8fbc8f\" } }\n"
                           "    }\n"
                           "}\n")
                .arg(size.width())
                .arg(size.height())
                .arg(records / 8),
            QStringLiteral("BareList"), &error);
        if (!root)
            return fail(error);
        FrameClock clock(&view);
        if (!BenchView::show(view, size))
            return fail("the reference window was never shown");
        EventLoopWait::pause(500);
        QElapsedTimer scrolling;
        scrolling.start();
        scrollUntil(
            view, clock, [&] { return root->property("atYEnd").toBool(); }, 120000);
        bareScrollMs = scrolling.elapsed();
        bareFrames = clock.figures();
        bareBytes = residentBytes();
    }

    // The gallery --------------------------------------------------------------------------
    FrameClock::Figures galleryFrames;
    // Resident memory after the first page, the tenth (or the last, with fewer) and the last.
    const int middlePage = std::min(10, pages);
    qint64 firstBytes = 0;
    qint64 middleBytes = 0;
    qint64 lastBytes = 0;
    int loadedPages = 0;
    int recordCount = 0;
    qint64 galleryScrollMs = 0;
    {
        NetworkCacheFactory pictures(work.filePath(QStringLiteral("cache")));
        QQuickView view;
        view.engine()->setNetworkAccessManagerFactory(&pictures);
        view.setColor(Qt::white);
        QQuickItem *gallery =
            BenchView::load(view,
                            QStringLiteral("import QtQuick\nimport Zeroziz\n"
                                           "GalleryScreen { width: %1; height: %2;"
                                           " imei: \"%3\"; cameraName: \"Ridge Trail North\" }\n")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(Camera),
                            QStringLiteral("Gallery"), &error);
        if (!gallery)
            return fail(error);
        FrameClock clock(&view);
        if (!BenchView::show(view, size))
            return fail("the gallery window was never shown");

        QQuickItem *grid = nullptr;
        MediaListModel *model = nullptr;
        const auto loaded = [&] {
            grid = findVisible(gallery, QStringLiteral("cloudGrid"));
            model = grid ? grid->property("mediaModel").value<MediaListModel *>() : nullptr;
            return model && !gallery->property("loading").toBool() ? model->recordCount() : 0;
        };
        // The pictures in view have arrived (or failed), or a while has passed.
        const auto settle = [&] {
            EventLoopWait::until(
                [&] { return !findVisible(gallery, QStringLiteral("thumbnailLoading")); }, 30000);
            EventLoopWait::pause(300);
        };
        if (!EventLoopWait::until([&] { return loaded() == PageSize; }, 30000))
            return fail("the first page did not arrive");
        loadedPages = 1;
        settle();
        firstBytes = residentBytes();

        QElapsedTimer scrolling;
        scrolling.start();
        while (loadedPages < pages) {
            QQuickItem *more = nullptr;
            const bool reached = scrollUntil(
                view, clock,
                [&] {
                    more = findVisible(gallery, QStringLiteral("loadMoreButton"));
                    if (!more || !more->isEnabled())
                        return false;
                    const QPointF at = more->mapToScene(QPointF(more->width() / 2, 0));
                    return at.y() > 0 && at.y() + more->height() < view.height();
                },
                60000);
            if (!reached)
                return fail(QStringLiteral("Load More never came into view after page %1")
                                .arg(loadedPages));
            const int before = loaded();
            // Wheel flings still running would carry the button away under the click.
            EventLoopWait::pause(400);
            more = findVisible(gallery, QStringLiteral("loadMoreButton"));
            if (!more)
                continue;
            click(&view, more->mapToScene(QPointF(more->width() / 2, more->height() / 2)));
            if (!EventLoopWait::until([&] { return loaded() > before; }, 30000))
                continue; // a click that missed: scroll to it again
            ++loadedPages;
            if (loadedPages == middlePage && middlePage < pages) {
                settle();
                middleBytes = residentBytes();
            }
        }
        // Down to the last row.
        scrollUntil(
            view, clock, [&] { return grid->property("atYEnd").toBool(); }, 60000);
        galleryScrollMs = scrolling.elapsed();
        settle();
        lastBytes = residentBytes();
        if (middlePage == pages)
            middleBytes = lastBytes;
        recordCount = loaded();
        galleryFrames = clock.figures();
    }

    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("window %dx%d, %d records in %d pages of %d, platform %s\n", size.width(),
                size.height(), recordCount, loadedPages, PageSize,
                qPrintable(QGuiApplication::platformName()));
    std::printf("resident memory: %.1f MB before any window, %.1f MB after the bare list\n",
                megabytes(startBytes), megabytes(bareBytes));
    std::printf("gallery: %.1f MB after page 1, %.1f MB after page %d, %.1f MB after page %d "
                "(page %d to %d: %+.1f MB)\n",
                megabytes(firstBytes), megabytes(middleBytes), middlePage, megabytes(lastBytes),
                loadedPages, middlePage, loadedPages, megabytes(lastBytes - middleBytes));
    std::printf("%-8s %7s %10s %10s %10s %12s %10s\n", "", "frames", "median ms", "p95 ms",
                "worst ms", "over 50 ms", "scroll s");
    for (const auto &[name, f, ms] : {std::tuple<const char *, FrameClock::Figures, qint64>{
                                          "gallery", galleryFrames, galleryScrollMs},
                                      {"bare", bareFrames, bareScrollMs}}) {
        std::printf("%-8s %7zu %10.2f %10.2f %10.2f %12zu %10.1f\n", name, f.frames, f.median,
                    f.p95, f.worst, f.over50, double(ms) / 1000.0);
    }
    std::printf("gallery: resident memory after pages 1, %d, %d: %.1f, %.1f, %.1f MB (ratios to "
                "the bare list %.2f, %.2f, %.2f); frame median while scrolling %.2f ms vs %.2f "
                "ms (ratio %.2f), p95 %.2f ms vs %.2f ms (ratio %.2f)\n",
                middlePage, loadedPages, megabytes(firstBytes), megabytes(middleBytes),
                megabytes(lastBytes), ratio(double(firstBytes), double(bareBytes)),
                ratio(double(middleBytes), double(bareBytes)),
                ratio(double(lastBytes), double(bareBytes)), galleryFrames.median,
                bareFrames.median, ratio(galleryFrames.median, bareFrames.median),
                galleryFrames.p95, bareFrames.p95, ratio(galleryFrames.p95, bareFrames.p95));
    std::fflush(stdout);
    CameraProvider::setInstance(nullptr);
    return 0;
}
