// Going through the captures of a trail camera with 5,000 records sent in bursts, in a
// 1280×800 window under Xvfb:
//
// (a) with every page fetched, the time from turning the visits on to the frame that shows
//     them (grouping, the rows laid out, the tiles made and drawn), against the time from
//     turning them off to the frame that shows the plain gallery of the same records;
// (b) in the preview, the time from a key press to the frame that shows the next capture's
//     picture, over 200 photos in the visits' order, against a bare Image flipping between local files of the
//     same pixel size in the same process;
// (c) the review database: 5,000 items marked seen one by one (a transaction each) and the
//     unseen counts of 13 cameras read, on a file, against the same in an in-memory database.
#include "BenchView.h"
#include "EmulatorProcess.h"
#include "EventLoopWait.h"
#include "GrownSeed.h"
#include "ScreenDriver.h"
#include "ServiceTestSetup.h"
#include "cameras/CameraTask.h"
#include "gallery/GalleryController.h"
#include "gallery/MediaListModel.h"
#include "platform/NetworkCacheFactory.h"
#include "providers/CameraProvider.h"
#include "ui/HeapTuning.h"
#include "review/ReviewBook.h"
#include "review/ReviewStore.h"
#include "video/VideoRuntime.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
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

const QString Camera = QStringLiteral("861234056000103");

int fail(const QString &why)
{
    std::fprintf(stderr, "review: %s\n", qPrintable(why));
    return 1;
}

struct Spread {
    double median = 0;
    double p95 = 0;
};

Spread spreadOf(QList<double> values)
{
    Spread spread;
    if (values.isEmpty())
        return spread;
    std::sort(values.begin(), values.end());
    spread.median = values.at(values.size() / 2);
    spread.p95 = values.at(std::min<qsizetype>(values.size() - 1, qsizetype(values.size() * 0.95)));
    return spread;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

// The built-in seed with the burst camera's series grown to `records` over `days`.
bool writeSeed(const QString &path, int records, QString *error)
{
    return writeGrownSeed(path, Camera, records, std::max(14, records / 60), error);
}

// Milliseconds from `change` to the next frame the window shows after it, once `ready` holds.
double timeToFrame(QQuickView &view, const std::function<void()> &change,
                   const std::function<bool()> &ready = {})
{
    bool swapped = false;
    bool armed = false;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
            if (armed)
                swapped = true;
        });
    QElapsedTimer timer;
    timer.start();
    change();
    EventLoopWait::until([&] { return !ready || ready(); }, 20000);
    armed = true;
    view.update();
    EventLoopWait::until([&] { return swapped; }, 20000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

void pressKey(QWindow *window, int key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &event);
    }
}

// Marks `count` items seen one by one and reads 13 cameras' counts; milliseconds.
double storeRound(const QString &path, int count, QString *error)
{
    ReviewStore store;
    if (!store.open(path)) {
        *error = store.problem();
        return -1;
    }
    const QString account = QStringLiteral("https://127.0.0.1#userId=1");
    for (int camera = 1; camera <= 13; ++camera)
        store.setTotal(account, QStringLiteral("8612340560001%1").arg(camera, 2, 10, QLatin1Char('0')), 5000);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n) {
        const QString imei = QStringLiteral("8612340560001%1").arg(n % 13 + 1, 2, 10, QLatin1Char('0'));
        if (!store.markSeen(account, imei,
                            {{QString::number(100000 + n), QStringLiteral("2026-12-23T10:00:00.000")}})) {
            *error = store.problem();
            return -1;
        }
    }
    const QHash<QString, int> counts = store.unseenCounts(account);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (counts.size() != 13)
        *error = QStringLiteral("%1 unseen counts read, not 13").arg(counts.size());
    return ms;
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
    QCommandLineOption recordsOption("records", "Records of the camera.", "n", "5000");
    QCommandLineOption pagingOption("pages", "Captures paged through in the preview.", "n", "200");
    parser.addOptions({sizeOption, recordsOption, pagingOption});
    parser.process(app);
    const QStringList sizeParts = parser.value(sizeOption).split('x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    const int records = parser.value(recordsOption).toInt();
    const int paging = parser.value(pagingOption).toInt();
    if (size.isEmpty() || records < 60 || paging < 2)
        return fail("bad --size, --records or --pages");

    QTemporaryDir work;
    QString error;

    // (c) The database, before any window -----------------------------------------------------
    const double fileMs = storeRound(work.filePath(QStringLiteral("review.sqlite")), records, &error);
    if (fileMs < 0 || !error.isEmpty())
        return fail(error);
    const double memoryMs = storeRound(QStringLiteral(":memory:"), records, &error);
    if (memoryMs < 0 || !error.isEmpty())
        return fail(error);

    const QString seedPath = work.filePath(QStringLiteral("seed.json"));
    if (!work.isValid() || !writeSeed(seedPath, records, &error))
        return fail(error);
    ServiceTestSetup setup;
    EmulatorProcess emulator({QStringLiteral("--seed"), seedPath, QStringLiteral("--no-media-fill"),
                              QStringLiteral("--quiet")});
    if (!setup.start(emulator, QStringLiteral("bench-review"), &error))
        return fail(error);
    if (!TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")))
        return fail("sign-in to the emulator failed");
    CameraProvider cameras(nullptr);
    CameraProvider::setInstance(&cameras);
    ReviewBook book(nullptr, work.filePath(QStringLiteral("marks.sqlite")));
    book.setAccount(QStringLiteral("https://127.0.0.1#userId=1"));
    ReviewBook::setInstance(&book);
    CameraTask *load = cameras.fetchCameras();
    if (!EventLoopWait::until([load] { return load->isDone(); }, 20000))
        return fail("the camera list did not load");

    NetworkCacheFactory pictures(work.filePath(QStringLiteral("cache")));

    // (a) The visits view against the plain gallery ------------------------------------------
    QList<double> visitsMs;
    QList<double> plainMs;
    int visitTiles = 0;
    QVariantList previewRecords;
    {
        QQuickView view;
        view.engine()->setNetworkAccessManagerFactory(&pictures);
        view.setColor(Qt::white);
        QQuickItem *page =
            BenchView::load(view,
                            QStringLiteral("import QtQuick\nimport Zeroziz\n"
                                           "GalleryScreen { width: %1; height: %2;"
                                           " imei: \"%3\"; cameraName: \"Deer Crossing\" }\n")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(Camera),
                            QStringLiteral("Gallery"), &error);
        if (!page)
            return fail(error);
        auto *gallery = page->findChild<GalleryController *>();
        if (!gallery || !BenchView::show(view, size))
            return fail("the gallery was never shown");
        if (!EventLoopWait::until([&] { return !gallery->isLoading(); }, 30000))
            return fail("the first page did not arrive");
        while (gallery->hasMore()) {
            if (!gallery->loadNextPage() ||
                !EventLoopWait::until([&] { return !gallery->isLoading(); }, 30000))
                return fail("a page did not arrive");
        }
        if (gallery->cloudModel()->recordCount() != records)
            return fail(QStringLiteral("%1 records arrived").arg(gallery->cloudModel()->recordCount()));
        EventLoopWait::pause(500);
        for (int round = 0; round < 10; ++round) {
            visitsMs.append(timeToFrame(view, [&] { gallery->filter()->setVisits(true); }));
            visitTiles = gallery->cloudModel()->tileCount();
            EventLoopWait::pause(200);
            plainMs.append(timeToFrame(view, [&] { gallery->filter()->setVisits(false); }));
            EventLoopWait::pause(200);
        }
        // Photos: a video's page plays instead of showing a picture.
        for (const QVariant &record : gallery->cloudModel()->shownRecords()) {
            if (record.toMap().value(QStringLiteral("fileType")).toString() == QLatin1String("0"))
                previewRecords.append(record);
            if (previewRecords.size() > paging)
                break;
        }
    }

    // (b) Keyboard paging in the preview against a bare Image --------------------------------
    QList<double> keyMs;
    QSize pictureSize;
    {
        QQuickView view;
        view.engine()->setNetworkAccessManagerFactory(&pictures);
        view.setColor(Qt::black);
        // On a page stack, as the program shows it: its keys work only there.
        QQuickItem *stack = BenchView::load(
            view,
            QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Zeroziz\n"
                           "StackView { width: %1; height: %2;"
                           " initialItem: MediaPreviewScreen { imei: \"%3\" } }\n")
                .arg(size.width())
                .arg(size.height())
                .arg(Camera),
            QStringLiteral("Preview"), &error);
        QQuickItem *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!page)
            return fail(error.isEmpty() ? QStringLiteral("no preview page") : error);
        page->setProperty("mediaList", previewRecords);
        if (!BenchView::show(view, size))
            return fail("the preview was never shown");
        // The keys are shortcuts of the window that has the keyboard.
        view.requestActivate();
        if (!EventLoopWait::until([&] { return QGuiApplication::focusWindow() == &view; }, 10000))
            return fail("the preview's window never got the keyboard");
        const auto current = [&]() -> QQuickItem * {
            return findVisible(page, QStringLiteral("previewImage"));
        };
        const auto shows = [&](int index) {
            QQuickItem *image = current();
            return page->property("_currentIndex").toInt() == index && image &&
                   image->property("status").toInt() == 1; // Image.Ready
        };
        if (!EventLoopWait::until([&] { return shows(0); }, 30000)) {
            QQuickItem *image = current();
            return fail(QStringLiteral("the first picture was not shown (%1 records, index %2, "
                                       "image %3, status %4, source %5)")
                            .arg(previewRecords.size())
                            .arg(page->property("_currentIndex").toInt())
                            .arg(image ? "found" : "none")
                            .arg(image ? image->property("status").toInt() : -1)
                            .arg(image ? image->property("source").toString() : QString()));
        }
        if (QQuickItem *image = current()) {
            if (auto *picture = image->findChild<QQuickItem *>(QStringLiteral("zoomableImage")))
                pictureSize = QSize(int(picture->implicitWidth()), int(picture->implicitHeight()));
        }
        EventLoopWait::pause(500);
        for (int index = 1; index <= paging; ++index) {
            keyMs.append(timeToFrame(
                view, [&] { pressKey(&view, Qt::Key_Right); }, [&] { return shows(index); }));
        }
    }

    QList<double> bareMs;
    {
        if (pictureSize.isEmpty())
            pictureSize = QSize(1920, 1080);
        QStringList files;
        for (int n = 0; n < 2; ++n) {
            QImage picture(pictureSize, QImage::Format_RGB32);
            picture.fill(n ? QColor(70, 110, 60) : QColor(90, 130, 170));
            const QString file = work.filePath(QStringLiteral("picture-%1.jpg").arg(n));
            picture.save(file, "JPG", 85);
            files.append(QUrl::fromLocalFile(file).toString());
        }
        QQuickView view;
        view.setColor(Qt::black);
        QQuickItem *image = BenchView::load(
            view,
            QStringLiteral("import QtQuick\nImage { width: %1; height: %2; asynchronous: true;"
                           " cache: false; fillMode: Image.PreserveAspectFit }\n")
                .arg(size.width())
                .arg(size.height()),
            QStringLiteral("BareImage"), &error);
        if (!image || !BenchView::show(view, size))
            return fail("the bare image was never shown");
        for (int index = 1; index <= paging; ++index) {
            const QString source = files.at(index % 2);
            bareMs.append(timeToFrame(
                view, [&] { image->setProperty("source", source); },
                [&] { return image->property("status").toInt() == 1; }));
        }
    }

    const Spread visits = spreadOf(visitsMs);
    const Spread plain = spreadOf(plainMs);
    const Spread keys = spreadOf(keyMs);
    const Spread bare = spreadOf(bareMs);
    std::printf("window %dx%d, %d records of a burst camera, %d visits; platform %s\n",
                size.width(), size.height(), records, visitTiles,
                qPrintable(QGuiApplication::platformName()));
    std::printf("(a) to the visits view %.1f ms median, to the plain gallery %.1f ms: ratio %.2f\n",
                visits.median, plain.median, ratio(visits.median, plain.median));
    std::printf("(b) key to the next picture: median %.1f ms, p95 %.1f ms; bare Image (%dx%d): "
                "median %.1f ms, p95 %.1f ms; ratios %.2f, %.2f\n",
                keys.median, keys.p95, pictureSize.width(), pictureSize.height(), bare.median,
                bare.p95, ratio(keys.median, bare.median), ratio(keys.p95, bare.p95));
    std::printf("(c) %d items marked seen one by one and 13 counts read: file %.0f ms, memory %.0f "
                "ms: ratio %.2f\n",
                records, fileMs, memoryMs, ratio(fileMs, memoryMs));
    std::printf("review: visits/plain %.2f, paging median %.2f p95 %.2f, database file/memory "
                "%.2f\n",
                ratio(visits.median, plain.median), ratio(keys.median, bare.median),
                ratio(keys.p95, bare.p95), ratio(fileMs, memoryMs));
    std::fflush(stdout);
    ReviewBook::setInstance(nullptr);
    CameraProvider::setInstance(nullptr);
    return 0;
}
