// The tray watch's cost: the program's resident memory and CPU over some minutes of watching a
// fleet of 500 cameras with the window closed and a refresh every minute (the camera list and
// each camera's first gallery page), against the same program idle at its login screen for as
// long, each in a process of its own under Xvfb; printed as ratios.
#include "EmulatorProcess.h"
#include "EventLoopWait.h"
#include "base/AppConfig.h"
#include "platform/AppSettings.h"
#include "providers/AuthProvider.h"
#include "ui/AppRoot.h"
#include "video/VideoRuntime.h"
#include "watch/CameraWatch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizScannerPlugin)

namespace {

constexpr int SampleMs = 5000;

int fail(const QString &why)
{
    std::fprintf(stderr, "fleet-watch: %s\n", qPrintable(why));
    return 1;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return EventLoopWait::until(done, timeoutMs);
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
           usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

// The built-in seed with the demo account's cameras grown to `cameras` (copies of its own,
// numbered on, with their few explicit media and no long series).
bool writeSeed(const QString &path, int cameras, QString *error)
{
    QFile builtIn(QStringLiteral(ZZ_SOURCE_DIR "/tools/cloud-emulator/seed.json"));
    if (!builtIn.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the emulator's seed");
        return false;
    }
    QJsonObject seed = QJsonDocument::fromJson(builtIn.readAll()).object();
    QJsonArray devices = seed.value(QStringLiteral("devices")).toArray();
    QList<QJsonObject> demo;
    for (const QJsonValue &value : devices) {
        if (value.toObject().value(QStringLiteral("owner")).toString() ==
            QLatin1String("demo@zeroziz.com"))
            demo.append(value.toObject());
    }
    if (demo.isEmpty()) {
        *error = QStringLiteral("the seed has no demo cameras");
        return false;
    }
    qint64 nextImei = 869000000000000;
    qint64 nextId = 900000;
    for (int i = int(demo.size()); i < cameras; ++i) {
        QJsonObject device = demo.at(i % demo.size());
        const QString imei = QString::number(nextImei++);
        QJsonObject camera = device.value(QStringLiteral("camera")).toObject();
        camera.insert(QStringLiteral("bindImei"), imei);
        camera.insert(QStringLiteral("id"), double(nextId++));
        camera.insert(QStringLiteral("cameraName"),
                      camera.value(QStringLiteral("cameraName")).toString(QStringLiteral("Camera")) +
                          QStringLiteral(" %1").arg(i + 1));
        camera.insert(QStringLiteral("sortIndex"), i + 1);
        device.insert(QStringLiteral("camera"), camera);
        device.remove(QStringLiteral("mediaSeries"));
        device.remove(QStringLiteral("live"));
        QJsonArray media;
        for (const QJsonValue &item : device.value(QStringLiteral("media")).toArray()) {
            QJsonObject record = item.toObject();
            record.insert(QStringLiteral("id"), double(nextId++));
            record.insert(QStringLiteral("imei"), imei);
            QString file = record.value(QStringLiteral("filePath")).toString();
            file.replace(device.value(QStringLiteral("camera")).toObject().value("bindImei").toString(),
                         imei);
            record.insert(QStringLiteral("filePath"), file);
            record.remove(QStringLiteral("hdFilePath"));
            record.insert(QStringLiteral("hasHd"), 0);
            media.append(record);
        }
        device.insert(QStringLiteral("media"), media);
        for (const char *key : {"settings", "status"}) {
            QJsonObject part = device.value(QLatin1String(key)).toObject();
            part.insert(QStringLiteral("imei"), imei);
            device.insert(QLatin1String(key), part);
        }
        devices.append(device);
    }
    seed.insert(QStringLiteral("devices"), devices);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the benchmark's seed");
        return false;
    }
    out.write(QJsonDocument(seed).toJson(QJsonDocument::Compact));
    return true;
}

struct Figures {
    qint64 medianKb = 0;
    qint64 maxKb = 0;
    double cpuMs = 0;
    int refreshes = 0;
};

// The child: the program's root as main() builds it, watching or idle, measured for `minutes`.
int child(const QString &mode, double minutes)
{
    AppConfig config;
    const auto loaded =
        AppConfig::load(config, {QCoreApplication::applicationFilePath()}, AppConfig::processEnvironment());
    if (loaded.outcome != AppConfig::Outcome::Run)
        return fail(loaded.message);
    QString error;
    if (!config.startTlsTrust(&error))
        return fail(error);
    AppConfig::setCurrent(config);
    VideoRuntime::initialise();
    const bool watching = mode == QLatin1String("watch");
    {
        AppSettings settings;
        settings.setTrayWatch(watching);
        settings.setWatchIntervalMinutes(1);
        settings.sync();
    }
    AppRoot root;
    if (!root.load())
        return fail(QStringLiteral("the window did not load"));
    AppConfig::awaitTlsTrust();
    AuthProvider *auth = AuthProvider::create(nullptr, nullptr);
    CameraWatch *watch = CameraWatch::instance();
    int refreshes = 0;
    QObject::connect(watch, &CameraWatch::refreshFinished, [&refreshes](bool) { ++refreshes; });
    if (!waitFor([auth] { return !auth->isChecking(); }, 20000))
        return fail(QStringLiteral("the stored session was not looked up"));
    if (watching) {
        auth->login(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
        if (!waitFor([auth] { return auth->isLoggedIn(); }, 30000))
            return fail(QStringLiteral("not signed in"));
        if (!waitFor([&refreshes] { return refreshes >= 1; }, 120000))
            return fail(QStringLiteral("the first refresh did not end"));
        root.window()->close();
        if (!waitFor([&root] { return !root.window()->isVisible(); }, 10000))
            return fail(QStringLiteral("the window did not close"));
    }
    // Settled: what the start left behind is not counted.
    EventLoopWait::pause(5000);
    refreshes = 0;
    QList<qint64> samples;
    const double cpuBefore = cpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 totalMs = qint64(minutes * 60000);
    // The event loop sleeps between samples, as the program's own would.
    while (elapsed.elapsed() < totalMs) {
        EventLoopWait::pause(SampleMs);
        samples.append(residentKb());
    }
    const double cpu = cpuMs() - cpuBefore;
    std::sort(samples.begin(), samples.end());
    std::printf("%lld %lld %.1f %d\n", samples.isEmpty() ? 0LL : samples.at(samples.size() / 2),
                samples.isEmpty() ? 0LL : samples.constLast(), cpu, refreshes);
    std::fflush(stdout);
    if (watching)
        auth->logout();
    return 0;
}

bool runChild(const QString &mode, double minutes, const EmulatorProcess &emulator,
              Figures *figures, QString *error)
{
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZEROZIZ_API_BASE_URL"), emulator.baseUrl());
    environment.insert(QStringLiteral("ZEROZIZ_CA_FILE"), emulator.caFile());
    environment.insert(QStringLiteral("ZEROZIZ_TILE_HOST"), emulator.tileHostPattern());
    environment.insert(QStringLiteral("ZEROZIZ_TIANDITU_HOST"), emulator.tiandituHost());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("ZEROZIZ_KEYCHAIN_SERVICE"),
                       QStringLiteral("zeroziz-bench-fleet-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), mode, QStringLiteral("--minutes"),
                   QString::number(minutes)});
    if (!process.waitForFinished(int(minutes * 60000) + 300000) || process.exitCode() != 0) {
        *error = QStringLiteral("the %1 run failed").arg(mode);
        return false;
    }
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split('\n').constLast().split(' ');
    if (words.size() != 4) {
        *error = QStringLiteral("the %1 run printed no figures").arg(mode);
        return false;
    }
    *figures = {words.at(0).toLongLong(), words.at(1).toLongLong(), words.at(2).toDouble(),
                words.at(3).toInt()};
    return true;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zeroziz"));
    QCoreApplication::setApplicationName(QStringLiteral("Zeroziz Native"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption minutesOption("minutes", "Minutes of each run.", "n", "10");
    QCommandLineOption camerasOption("cameras", "Cameras of the demo account.", "n", "500");
    QCommandLineOption childOption("child", "Internal: one run, watch or idle.", "mode");
    parser.addOptions({minutesOption, camerasOption, childOption});
    parser.process(app);
    const double minutes = parser.value(minutesOption).toDouble();
    const int cameras = parser.value(camerasOption).toInt();
    if (minutes <= 0 || cameras < 13)
        return fail("bad --minutes or --cameras");
    if (parser.isSet(childOption))
        return child(parser.value(childOption), minutes);

    QTemporaryDir work;
    QString error;
    const QString seedPath = work.filePath(QStringLiteral("seed.json"));
    if (!work.isValid() || !writeSeed(seedPath, cameras, &error))
        return fail(error);
    EmulatorProcess emulator({QStringLiteral("--seed"), seedPath, QStringLiteral("--no-media-fill"),
                              QStringLiteral("--quiet")});
    if (!emulator.start(&error))
        return fail(error);

    std::printf("fleet-watch: %d cameras, %.1f minutes each, a refresh every minute\n", cameras,
                minutes);
    Figures idle;
    Figures watching;
    if (!runChild(QStringLiteral("idle"), minutes, emulator, &idle, &error))
        return fail(error);
    std::printf("idle at the login screen   RSS median %7lld KB  max %7lld KB  CPU %8.0f ms\n",
                idle.medianKb, idle.maxKb, idle.cpuMs);
    emulator.clearRequests();
    if (!runChild(QStringLiteral("watch"), minutes, emulator, &watching, &error))
        return fail(error);
    const qsizetype pages = emulator.requestsTo(QStringLiteral("/apiAppMedia/listSDMedias")).size();
    std::printf("watching, window closed    RSS median %7lld KB  max %7lld KB  CPU %8.0f ms  "
                "%d refreshes, %lld gallery pages asked\n",
                watching.medianKb, watching.maxKb, watching.cpuMs, watching.refreshes,
                qint64(pages));
    std::printf("fleet-watch: RSS x%.2f (max x%.2f), CPU x%.2f against idle at the login screen\n",
                ratio(double(watching.medianKb), double(idle.medianKb)),
                ratio(double(watching.maxKb), double(idle.maxKb)),
                ratio(watching.cpuMs, idle.cpuMs));
    return 0;
}
