// The fleet health table against the camera panel, on a fleet of 500 cameras (the emulator
// grown with --fleet), in a 1280×800 window under Xvfb: the time from the camera list reply
// (its body as it came) to the first frame that shows it, decoded, read through the health
// rules and sorted by last report in the table; against the same reply decoded and drawn as
// the desktop home's camera panel draws it (CameraRow delegates over CameraListModel, 360
// pixels wide). Both start from an empty window shown at rest; the two alternate, and the
// medians are compared.
#include "BenchView.h"
#include "EmulatorProcess.h"
#include "EventLoopWait.h"
#include "ServiceTestSetup.h"
#include "cameras/CameraListModel.h"
#include "providers/CameraProvider.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

namespace {

int fail(const QString &why)
{
    std::fprintf(stderr, "fleet: %s\n", qPrintable(why));
    return 1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QVariantList rowsOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body)
        .object()
        .value(QStringLiteral("rows"))
        .toArray()
        .toVariantList();
}

// The milliseconds from `change` (which takes the reply) to the next frame on screen, in a
// window of `qml` shown at rest beforehand; -1 when no frame came. `check` says whether what
// was drawn is what was asked for.
double timeToFrame(const QString &qml, const QString &name, QSize size,
                   const std::function<void(QQuickItem *)> &change,
                   const std::function<bool(QQuickItem *)> &check, QString *error)
{
    QQuickView view;
    view.setColor(Qt::white);
    QQuickItem *root = BenchView::load(view, qml, name, error);
    if (!root)
        return -1;
    if (!BenchView::show(view, size)) {
        *error = name + QStringLiteral(": the window was never shown");
        return -1;
    }
    EventLoopWait::pause(300);

    std::atomic<qint64> swappedAt{-1};
    QElapsedTimer clock;
    clock.start();
    // On the render thread, as the frame reaches the screen.
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&] {
            qint64 none = -1;
            swappedAt.compare_exchange_strong(none, clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    const qint64 start = clock.nsecsElapsed();
    change(root);
    view.update();
    if (!EventLoopWait::until([&] { return swappedAt.load() >= 0; }, 60000)) {
        *error = name + QStringLiteral(": no frame came");
        return -1;
    }
    const double ms = double(swappedAt.load() - start) / 1e6;
    if (!check(root)) {
        *error = name + QStringLiteral(": the frame did not show the list");
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption sizeOption("size", "Window size.", "WxH", "1280x800");
    QCommandLineOption camerasOption("cameras", "Cameras of the fleet.", "n", "500");
    QCommandLineOption roundsOption("rounds", "Rounds of each.", "n", "15");
    parser.addOptions({sizeOption, camerasOption, roundsOption});
    parser.process(app);
    const QStringList sizeParts = parser.value(sizeOption).split('x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    const int fleet = parser.value(camerasOption).toInt();
    const int rounds = parser.value(roundsOption).toInt();
    if (size.isEmpty() || fleet < 1 || rounds < 1)
        return fail("bad --size, --cameras or --rounds");

    QString error;
    ServiceTestSetup setup;
    EmulatorProcess emulator({QStringLiteral("--fleet"), QString::number(fleet),
                              QStringLiteral("--no-media-fill"), QStringLiteral("--quiet")});
    if (!setup.start(emulator, QStringLiteral("bench-fleet"), &error))
        return fail(error);
    // The whole fleet in one reply (the program's own list asks for the first 100).
    const QString token =
        emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
    const EmulatorProcess::Reply reply = emulator.api(
        "GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=%1").arg(fleet), {},
        token);
    if (rowsOf(reply.body).size() != fleet)
        return fail(QStringLiteral("the emulator listed %1 cameras, not %2")
                        .arg(rowsOf(reply.body).size())
                        .arg(fleet));
    const QByteArray body = reply.body;

    CameraProvider cameras(nullptr);
    CameraProvider::setInstance(&cameras);

    const QString tableQml =
        QStringLiteral("import QtQuick\nimport Zeroziz\n"
                       "Item {\n"
                       "    width: %1; height: %2\n"
                       "    property alias cameras: health.cameras\n"
                       "    readonly property int shown: table.count\n"
                       "    FleetHealthModel { id: health; sortColumn: \"lastReport\" }\n"
                       "    FleetHealthTable { id: table; anchors.fill: parent; model: health }\n"
                       "}\n")
            .arg(size.width())
            .arg(size.height());
    const QString panelQml =
        QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Zeroziz\n"
                       "Item {\n"
                       "    width: %1; height: %2\n"
                       "    readonly property int shown: rows.count\n"
                       "    ListView {\n"
                       "        id: rows\n"
                       "        width: 360; height: parent.height\n"
                       "        clip: true\n"
                       "        model: CameraProvider.model\n"
                       "        ScrollBar.vertical: ScrollBar {}\n"
                       "        delegate: CameraRow { width: ListView.view.width }\n"
                       "    }\n"
                       "}\n")
            .arg(size.width())
            .arg(size.height());

    std::vector<double> table;
    std::vector<double> panel;
    for (int round = 0; round < rounds; ++round) {
        const double tableMs = timeToFrame(
            tableQml, QStringLiteral("table"), size,
            [&](QQuickItem *root) { root->setProperty("cameras", rowsOf(body)); },
            [&](QQuickItem *root) { return root->property("shown").toInt() == fleet; }, &error);
        if (tableMs < 0)
            return fail(error);
        cameras.model()->setCameras({});
        const double panelMs = timeToFrame(
            panelQml, QStringLiteral("panel"), size,
            [&](QQuickItem *) { cameras.model()->setCameras(rowsOf(body)); },
            [&](QQuickItem *root) { return root->property("shown").toInt() == fleet; }, &error);
        if (panelMs < 0)
            return fail(error);
        cameras.model()->setCameras({});
        table.push_back(tableMs);
        panel.push_back(panelMs);
        std::printf("round %d: table %.1f ms, panel %.1f ms\n", round + 1, tableMs, panelMs);
        std::fflush(stdout);
    }

    const double tableMedian = median(table);
    const double panelMedian = median(panel);
    std::printf("fleet: %d cameras, %d rounds; reply to the table drawn and sorted by last "
                "report %.1f ms, to the camera panel drawn %.1f ms (medians); ratio table / "
                "panel %.2f\n",
                fleet, rounds, tableMedian, panelMedian,
                panelMedian > 0 ? tableMedian / panelMedian : 0.0);
    return 0;
}
