// The live view against the mpv command-line player on the same stream with the same options,
// in one run: the time from opening the page to the first picture, the delay from the camera's
// clock to the picture shown (glass to glass) in steady state, and the CPU used while playing.
//
// The program is the real window (the window root, the start gate, the live view page opened
// through Navigator) against the cloud emulator and its RTSP stream. The reference is `mpv`
// started on the address the same cloud request returns, with the same player configuration
// and stream options (what the page's player hands libmpv, with the command line's own video
// output), driven over its IPC socket.
//
// The delay needs no human: every frame of the emulator's stream carries the moment it went to
// the encoder (a time code along its top edge). The program's snapshot
// (VideoPlayer::requestSnapshot, the current frame) and mpv's screenshot (screenshot-to-file ...
// video) are decoded and compared with the clock at the moment each was asked for; the emulator and
// both players run on this machine's one clock.
//
// Then the 2×2 grid: the grid page (LiveGridScreen) with four cameras against four `mpv`
// processes on the addresses of four such requests, each in a window of a grid cell's size,
// the CPU of the whole program against the sum of the four.
#include "EmulatorProcess.h"
#include "ScreenDriver.h"
#include "ServiceTestSetup.h"
#include "TimeCode.h"
#include "live/LiveGridController.h"
#include "live/LiveGridView.h"
#include "live/LiveStream.h"
#include "services/ApiService.h"
#include "ui/AppRoot.h"
#include "video/MpvCore.h"
#include "video/MpvOptions.h"
#include "video/VideoPlayer.h"
#include "video/VideoRuntime.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QString Camera = QStringLiteral("861234056000101");
// Four demo cameras that are online and stream, for the grid.
const QStringList GridCameras = {
    QStringLiteral("861234056000101"), QStringLiteral("861234056000102"),
    QStringLiteral("861234056000109"), QStringLiteral("861234056000111")};

const char *const Opener = R"(
import QtQuick
import Zeroziz

QtObject {
    function open(properties) { return Navigator.open("PlayerScreen", properties) }
    function close() { Navigator.closeTop() }
}
)";

const char *const GridOpener = R"(
import QtQuick
import Zeroziz

QtObject {
    function open(properties) { return Navigator.open("LiveGridScreen", properties) }
    function close() { Navigator.closeTop() }
}
)";

int fail(const QString &why)
{
    std::fprintf(stderr, "bench-live: %s\n", qPrintable(why));
    return 1;
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// CPU seconds (user and system, all threads) of a process so far, from /proc.
double cpuSeconds(qint64 pid)
{
    QFile stat(pid > 0 ? QStringLiteral("/proc/%1/stat").arg(pid)
                       : QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct Figures {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double quantile(double q) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const double at = q * double(sorted.size() - 1);
        const size_t low = size_t(at);
        const size_t high = std::min(low + 1, sorted.size() - 1);
        return sorted[low] + (sorted[high] - sorted[low]) * (at - double(low));
    }
    double median() const { return quantile(0.5); }
    double p95() const { return quantile(0.95); }
};

struct Player {
    Figures firstPicture;    // ms from the user's action to the first picture
    Figures streamToPicture; // ms from opening the stream to the first picture
    Figures delay;           // ms from the camera's clock to the picture
    Figures cpu;             // % of one core while playing
    int unreadable = 0;      // snapshots without a time code
    void add(const Player &round)
    {
        for (const auto &[to, from] :
             {std::pair{&firstPicture, &round.firstPicture},
              std::pair{&streamToPicture, &round.streamToPicture}, std::pair{&delay, &round.delay},
              std::pair{&cpu, &round.cpu}})
            to->values.insert(to->values.end(), from->values.begin(), from->values.end());
        unreadable += round.unreadable;
    }
};

struct Settings {
    int rounds = 3;
    int warmMs = 3000;
    int cpuMs = 8000;
    int sampleMs = 8000;
    int everyMs = 250;
    QSize window = QSize(1280, 900);
};

// Waits while the event loop runs; false on time-out.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// For `sampleMs`, every `everyMs`: `take` writes the picture shown now to `path` (false when
// it did not), and its delay is the clock when it was asked for less the time code it carries.
void sampleDelays(Player &figures, const Settings &settings, const QString &path,
                  const std::function<bool()> &take)
{
    QElapsedTimer sampling;
    sampling.start();
    while (sampling.elapsed() < settings.sampleMs) {
        QFile::remove(path);
        const qint64 asked = now();
        const std::optional<qint64> sent =
            take() ? TimeCode::decode(QImage(path)) : std::optional<qint64>();
        if (sent)
            figures.delay.add(double(asked - *sent));
        else
            ++figures.unreadable;
        QTest::qWait(settings.everyMs);
    }
}

// The program: the page opened in the real window, its player's snapshots.
class ProgramRun {
public:
    ProgramRun(const Settings &settings, const QString &folder)
        : m_settings(settings), m_folder(folder)
    {}

    bool start(QString *error)
    {
        m_root = std::make_unique<AppRoot>();
        if (!m_root->load()) {
            *error = QStringLiteral("the window did not load");
            return false;
        }
        QQuickWindow *window = m_root->window();
        window->resize(m_settings.window);
        if (!QTest::qWaitForWindowExposed(window)) {
            *error = QStringLiteral("the window was not shown");
            return false;
        }
        const auto stage = [window] {
            QQuickItem *gate = find(window, "authWrapper");
            return gate ? gate->property("stage").toString() : QString();
        };
        if (!waitFor([&] { return stage() == QLatin1String("desktop"); }, 20000)) {
            *error = QStringLiteral("not signed in (stage %1)").arg(stage());
            return false;
        }
        QQmlComponent component(qmlEngine(window));
        component.setData(Opener, QUrl(QStringLiteral("file:///bench-opener.qml")));
        m_opener.reset(component.create());
        if (!m_opener) {
            *error = component.errorString();
            return false;
        }
        return true;
    }

    bool round(Player &figures, QString *error)
    {
        QQuickWindow *window = m_root->window();
        const qint64 opened = now();
        qint64 streamOpened = 0;
        qint64 firstPicture = 0;
        QVariant page;
        const QVariantMap arguments = {{"imei", Camera}, {"cameraName", "Bench"}};
        QMetaObject::invokeMethod(m_opener.get(), "open", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, arguments));
        auto *screen = find(window, "playerScreen");
        auto *player = qobject_cast<VideoPlayer *>(find(window, "livePlayer"));
        if (!screen || !player) {
            *error = QStringLiteral("the page did not open");
            return false;
        }
        QObject::connect(player, &VideoPlayer::sourceChanged, player,
                         [&streamOpened] { streamOpened = now(); });
        QObject::connect(player, &VideoPlayer::videoWidthChanged, player, [&] {
            if (!firstPicture && player->videoWidth() > 0)
                firstPicture = now();
        });
        if (!waitFor([&] { return screen->property("started").toBool(); }, 20000)) {
            *error = QStringLiteral("no picture: %1").arg(screen->property("errorText").toString());
            return false;
        }
        figures.firstPicture.add(double(firstPicture - opened));
        figures.streamToPicture.add(double(firstPicture - streamOpened));

        QTest::qWait(m_settings.warmMs);
        const double cpuStart = cpuSeconds(0);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(m_settings.cpuMs);
        figures.cpu.add((cpuSeconds(0) - cpuStart) / (double(wall.elapsed()) / 1000) * 100);

        // As the page takes its snapshots: asked for, then written while the window draws on.
        const QString path = QDir(m_folder).filePath(QStringLiteral("program.jpg"));
        bool done = false;
        bool written = false;
        QObject::connect(player, &VideoPlayer::snapshotDone, player, [&](const QString &, bool ok) {
            done = true;
            written = ok;
        });
        sampleDelays(figures, m_settings, path, [&] {
            done = false;
            return player->requestSnapshot(path) && waitFor([&] { return done; }, 5000) && written;
        });

        QMetaObject::invokeMethod(m_opener.get(), "close");
        if (!waitFor([&] { return !find(window, "playerScreen") && MpvCore::liveCount() == 0; },
                     10000)) {
            *error = QStringLiteral("the page did not close");
            return false;
        }
        return true;
    }

    // The grid of four: CPU while all four play, in % of one core.
    bool gridRound(Figures &cpu, QString *error)
    {
        QQuickWindow *window = m_root->window();
        if (!m_gridOpener) {
            QQmlComponent component(qmlEngine(window));
            component.setData(GridOpener, QUrl(QStringLiteral("file:///bench-grid-opener.qml")));
            m_gridOpener.reset(component.create());
            if (!m_gridOpener) {
                *error = component.errorString();
                return false;
            }
        }
        QVariantList cameras;
        for (const QString &imei : GridCameras)
            cameras.append(QVariantMap{{"bindImei", imei}, {"cameraName", imei}, {"isOnline", true}});
        QVariant page;
        const QVariantMap properties = {{"cameras", cameras}, {"gridSize", 4}};
        QMetaObject::invokeMethod(m_gridOpener.get(), "open", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, properties));
        QQuickItem *screen = find(window, "liveGridScreen");
        auto *grid = screen ? screen->property("controller").value<LiveGridController *>() : nullptr;
        if (!grid) {
            *error = QStringLiteral("the grid did not open");
            return false;
        }
        const auto playing = [grid] {
            if (grid->viewCount() != 4)
                return false;
            for (int i = 0; i < 4; ++i) {
                if (!grid->view(i)->isPlaying())
                    return false;
            }
            return true;
        };
        if (!waitFor(playing, 30000)) {
            *error = QStringLiteral("not all four views play");
            return false;
        }
        QTest::qWait(m_settings.warmMs);
        const double cpuStart = cpuSeconds(0);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(m_settings.cpuMs);
        cpu.add((cpuSeconds(0) - cpuStart) / (double(wall.elapsed()) / 1000) * 100);
        if (!playing()) {
            *error = QStringLiteral("a view stopped playing while measured");
            return false;
        }
        QMetaObject::invokeMethod(m_gridOpener.get(), "close");
        if (!waitFor([&] { return !find(window, "liveGridScreen") && MpvCore::liveCount() == 0; },
                     10000)) {
            *error = QStringLiteral("the grid did not close");
            return false;
        }
        return true;
    }

private:
    static QQuickItem *find(QQuickWindow *window, const char *name)
    {
        return findItem(window, QString::fromLatin1(name));
    }

    const Settings &m_settings;
    QString m_folder;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<QObject> m_opener;
    std::unique_ptr<QObject> m_gridOpener;
};

// The reference: mpv on the command line, over its IPC socket.
class MpvRun {
public:
    MpvRun(const Settings &settings, const QString &folder) : m_settings(settings), m_folder(folder)
    {}

    // The live view's player configuration and stream options as libmpv gets them, written
    // for the command line; the command line draws in a window of its own ("vo" "gpu", as the
    // options are written).
    static QStringList options()
    {
        MpvOptions::Configuration configuration;
        configuration.title = LiveStream::playerTitle();
        configuration.bufferSize = LiveStream::PlayerBufferBytes;
        configuration.allowedProtocols = LiveStream::allowedProtocols();
        MpvOptions::List list = MpvOptions::forCreation(configuration);
        list +=
            MpvOptions::adapt(LiveStream::streamOptions(), MpvOptions::lavfOptions(configuration));
        QStringList arguments;
        for (const auto &[name, value] : list) {
            const QString shown = name == QLatin1String("vo") ? QStringLiteral("gpu") : value;
            arguments.append(QStringLiteral("--%1=%2").arg(name, shown));
        }
        arguments.append(QStringLiteral("--msg-level=all=%1").arg(LiveStream::playerLogLevel()));
        return arguments;
    }

    bool round(Player &figures, QString *error)
    {
        const QString socketPath = QDir(m_folder).filePath(QStringLiteral("mpv.socket"));
        QFile::remove(socketPath);
        // The same request through the same client as the page's, made new as the page's
        // is, so both pay for a fresh TLS connection.
        const qint64 opened = now();
        QString playUrl;
        {
            ApiService service;
            ApiCall *call = service.getLiveCamera(Camera);
            bool settled = false;
            QObject::connect(call, &ApiCall::settled, call, [&] {
                settled = true;
                playUrl = LiveStream::playUrl(call->reply());
            });
            waitFor([&] { return settled; }, 15000);
        }
        if (playUrl.isEmpty()) {
            *error = QStringLiteral("the cloud gave no address");
            return false;
        }
        QProcess mpv;
        mpv.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments = options();
        // Under Xvfb both draw with Mesa's software OpenGL, which mpv's own window takes
        // only when told to.
        arguments << QStringLiteral("--gpu-sw=yes")
                  << QStringLiteral("--input-ipc-server=%1").arg(socketPath)
                  << QStringLiteral("--geometry=%1x%2+0+0")
                         .arg(m_settings.window.width())
                         .arg(m_settings.window.width() * 9 / 16)
                  << QStringLiteral("--screenshot-format=jpg")
                  << QStringLiteral("--screenshot-jpeg-quality=90")
                  << LiveStream::streamUrl(playUrl, now());
        const qint64 launched = now();
        mpv.start(QStringLiteral("mpv"), arguments);
        if (!mpv.waitForStarted(10000)) {
            *error = QStringLiteral("mpv did not start: %1").arg(mpv.errorString());
            return false;
        }

        QLocalSocket ipc;
        if (!waitFor(
                [&] {
                    if (ipc.state() == QLocalSocket::ConnectedState)
                        return true;
                    ipc.connectToServer(socketPath);
                    return ipc.waitForConnected(20);
                },
                10000)) {
            *error = QStringLiteral("no IPC socket from mpv");
            mpv.kill();
            mpv.waitForFinished();
            return false;
        }
        qint64 firstPicture = 0;
        QHash<int, bool> answered; // request id: success
        QByteArray pending;
        QObject::connect(&ipc, &QLocalSocket::readyRead, &ipc, [&] {
            pending += ipc.readAll();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QJsonObject message = QJsonDocument::fromJson(pending.left(end)).object();
                pending.remove(0, end + 1);
                if (message.value("event") == QLatin1String("property-change") &&
                    message.value("name") == QLatin1String("dwidth") &&
                    message.value("data").toInt() > 0 && !firstPicture)
                    firstPicture = now();
                if (message.contains("request_id"))
                    answered.insert(message.value("request_id").toInt(),
                                    message.value("error") == QLatin1String("success"));
            }
        });
        const auto send = [&ipc](const QJsonArray &command, int id) {
            ipc.write(QJsonDocument(QJsonObject{{"command", command}, {"request_id", id}})
                          .toJson(QJsonDocument::Compact) +
                      '\n');
            ipc.flush();
        };
        send({"observe_property", 1, "dwidth"}, 1);
        if (!waitFor([&] { return firstPicture != 0; }, 20000)) {
            *error = QStringLiteral("no picture from mpv");
            mpv.kill();
            mpv.waitForFinished();
            return false;
        }
        figures.firstPicture.add(double(firstPicture - opened));
        figures.streamToPicture.add(double(firstPicture - launched));

        QTest::qWait(m_settings.warmMs);
        const double cpuStart = cpuSeconds(mpv.processId());
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(m_settings.cpuMs);
        figures.cpu.add((cpuSeconds(mpv.processId()) - cpuStart) / (double(wall.elapsed()) / 1000) *
                        100);

        const QString path = QDir(m_folder).filePath(QStringLiteral("mpv.jpg"));
        int id = 100;
        sampleDelays(figures, m_settings, path, [&] {
            send({"screenshot-to-file", path, "video"}, ++id);
            return waitFor([&] { return answered.contains(id); }, 5000) && answered.value(id);
        });

        send({"quit"}, 2);
        if (!mpv.waitForFinished(10000)) {
            mpv.kill();
            mpv.waitForFinished();
        }
        return true;
    }

    // Four mpv processes, one per camera, each in a window of a grid cell's size; the CPU of
    // all four while they play, in % of one core.
    bool gridRound(Figures &cpu, QString *error)
    {
        std::vector<std::unique_ptr<QProcess>> players;
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        std::vector<int> widths(GridCameras.size(), 0);
        const auto stopAll = [&] {
            for (auto &player : players) {
                player->kill();
                player->waitForFinished();
            }
        };
        const int cellWidth = m_settings.window.width() / 2;
        for (qsizetype i = 0; i < GridCameras.size(); ++i) {
            QString playUrl;
            {
                ApiService service;
                ApiCall *call = service.getLiveCamera(GridCameras.at(i));
                bool settled = false;
                QObject::connect(call, &ApiCall::settled, call, [&] {
                    settled = true;
                    playUrl = LiveStream::playUrl(call->reply());
                });
                waitFor([&] { return settled; }, 15000);
            }
            if (playUrl.isEmpty()) {
                *error = QStringLiteral("the cloud gave no address for %1").arg(GridCameras.at(i));
                stopAll();
                return false;
            }
            const QString socketPath =
                QDir(m_folder).filePath(QStringLiteral("mpv-grid-%1.socket").arg(i));
            QFile::remove(socketPath);
            auto mpv = std::make_unique<QProcess>();
            mpv->setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList arguments = options();
            arguments << QStringLiteral("--gpu-sw=yes")
                      << QStringLiteral("--input-ipc-server=%1").arg(socketPath)
                      << QStringLiteral("--geometry=%1x%2+%3+%4")
                             .arg(cellWidth)
                             .arg(cellWidth * 9 / 16)
                             .arg((i % 2) * cellWidth)
                             .arg((i / 2) * cellWidth * 9 / 16)
                      << LiveStream::streamUrl(playUrl, now());
            mpv->start(QStringLiteral("mpv"), arguments);
            if (!mpv->waitForStarted(10000)) {
                *error = QStringLiteral("mpv did not start: %1").arg(mpv->errorString());
                stopAll();
                return false;
            }
            players.push_back(std::move(mpv));
            auto ipc = std::make_unique<QLocalSocket>();
            QLocalSocket *socket = ipc.get();
            if (!waitFor(
                    [&] {
                        if (socket->state() == QLocalSocket::ConnectedState)
                            return true;
                        socket->connectToServer(socketPath);
                        return socket->waitForConnected(20);
                    },
                    10000)) {
                *error = QStringLiteral("no IPC socket from mpv");
                stopAll();
                return false;
            }
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, pending, &widths, i] {
                *pending += socket->readAll();
                qsizetype end;
                while ((end = pending->indexOf('\n')) >= 0) {
                    const QJsonObject message = QJsonDocument::fromJson(pending->left(end)).object();
                    pending->remove(0, end + 1);
                    if (message.value("event") == QLatin1String("property-change") &&
                        message.value("name") == QLatin1String("dwidth"))
                        widths[size_t(i)] = message.value("data").toInt();
                }
            });
            socket->write(QJsonDocument(QJsonObject{{"command", QJsonArray{"observe_property", 1,
                                                                           "dwidth"}}})
                              .toJson(QJsonDocument::Compact) +
                          '\n');
            socket->flush();
            sockets.push_back(std::move(ipc));
        }
        if (!waitFor([&] { return std::all_of(widths.begin(), widths.end(),
                                              [](int width) { return width > 0; }); },
                     30000)) {
            *error = QStringLiteral("not all four mpv show a picture");
            stopAll();
            return false;
        }
        QTest::qWait(m_settings.warmMs);
        const auto total = [&players] {
            double sum = 0;
            for (const auto &player : players)
                sum += cpuSeconds(player->processId());
            return sum;
        };
        const double cpuStart = total();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(m_settings.cpuMs);
        cpu.add((total() - cpuStart) / (double(wall.elapsed()) / 1000) * 100);
        sockets.clear();
        stopAll();
        return true;
    }

private:
    const Settings &m_settings;
    QString m_folder;
};

void print(const char *name, const Player &figures)
{
    std::printf("  %-7s first picture %6.0f ms (stream to picture %5.0f ms)   delay median %5.0f ms"
                "  p95 %5.0f ms  (%zu samples, %d unreadable)   CPU %5.1f %%\n",
                name, figures.firstPicture.median(), figures.streamToPicture.median(),
                figures.delay.median(), figures.delay.p95(), figures.delay.values.size(),
                figures.unreadable, figures.cpu.median());
}

double ratio(double ours, double reference)
{
    return reference > 0 ? ours / reference : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption roundsOption("rounds", "Rounds of each player, taken in turns.", "n", "3");
    QCommandLineOption warmOption("warm-ms", "Playing before anything is measured.", "ms", "3000");
    QCommandLineOption cpuOption("cpu-ms", "Length of the CPU measurement.", "ms", "8000");
    QCommandLineOption sampleOption("sample-ms", "Length of the delay sampling.", "ms", "8000");
    parser.addOptions({roundsOption, warmOption, cpuOption, sampleOption});
    parser.process(app);
    Settings settings;
    settings.rounds = parser.value(roundsOption).toInt();
    settings.warmMs = parser.value(warmOption).toInt();
    settings.cpuMs = parser.value(cpuOption).toInt();
    settings.sampleMs = parser.value(sampleOption).toInt();
    if (settings.rounds < 1 || settings.cpuMs < 1000 || settings.sampleMs < 1000)
        return fail(QStringLiteral("bad --rounds, --cpu-ms or --sample-ms"));

    // As main() does before the first window.
    VideoRuntime::initialise();
    QTemporaryDir folder;
    ServiceTestSetup setup;
    EmulatorProcess emulator;
    QString error;
    if (!folder.isValid() || !setup.start(emulator, QStringLiteral("bench-live"), &error))
        return fail(error);
    const QString token =
        emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
    if (!TestSession::storeToken(token))
        return fail(QStringLiteral("could not store the session"));

    std::printf(
        "bench-live: %d rounds each, in turns; %d ms warm-up, %d ms CPU, %d ms of "
        "snapshots every %d ms; stream %s\n",
        settings.rounds, settings.warmMs, settings.cpuMs, settings.sampleMs, settings.everyMs,
        qPrintable(
            QStringLiteral("rtsp://127.0.0.1:%1/live/%2").arg(emulator.rtspPort()).arg(Camera)));
    std::printf("mpv %s\n", qPrintable(MpvRun::options().join(' ')));
    std::fflush(stdout);

    ProgramRun program(settings, folder.path());
    if (!program.start(&error))
        return fail(error);
    MpvRun mpv(settings, folder.path());
    Player ours;
    Player reference;
    for (int round = 0; round < settings.rounds; ++round) {
        Player ourRound;
        Player referenceRound;
        if (!program.round(ourRound, &error))
            return fail(QStringLiteral("program: ") + error);
        if (!mpv.round(referenceRound, &error))
            return fail(QStringLiteral("mpv: ") + error);
        std::printf("round %d:\n", round + 1);
        print("program", ourRound);
        print("mpv", referenceRound);
        std::fflush(stdout);
        ours.add(ourRound);
        reference.add(referenceRound);
    }

    std::printf("medians over the rounds (CPU in %% of one core):\n");
    print("program", ours);
    print("mpv", reference);
    std::fflush(stdout);

    // The 2×2 grid against four mpv processes, in turns.
    Figures gridOurs;
    Figures gridReference;
    for (int round = 0; round < settings.rounds; ++round) {
        if (!program.gridRound(gridOurs, &error))
            return fail(QStringLiteral("program grid: ") + error);
        if (!mpv.gridRound(gridReference, &error))
            return fail(QStringLiteral("mpv grid: ") + error);
        std::printf("grid round %d: program CPU %5.1f %%   4 × mpv CPU %5.1f %%\n", round + 1,
                    gridOurs.values.back(), gridReference.values.back());
        std::fflush(stdout);
    }
    std::printf("grid medians (CPU in %% of one core): program %5.1f %%   4 × mpv %5.1f %%\n",
                gridOurs.median(), gridReference.median());

    std::printf("live: first picture %.2fx mpv, glass-to-glass delay %.2fx (p95 %.2fx), "
                "CPU %.2fx; 2x2 grid CPU %.2fx four mpv\n",
                ratio(ours.firstPicture.median(), reference.firstPicture.median()),
                ratio(ours.delay.median(), reference.delay.median()),
                ratio(ours.delay.p95(), reference.delay.p95()),
                ratio(ours.cpu.median(), reference.cpu.median()),
                ratio(gridOurs.median(), gridReference.median()));
    return 0;
}
