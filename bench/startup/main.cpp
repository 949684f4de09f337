// Start-up time of the program against a bare Qt Quick Controls window: each is started as a
// process, alternately, and timed from the moment it is started until it writes that its first
// screen has been drawn (the program's ZEROZIZ_STARTUP_PROBE hook; the bare window's first
// frame). Prints the first start of each (with empty caches) on its own, every warm run, both
// medians and their ratios.
//
//   bench_startup [--runs N] [--label TEXT] PROGRAM [ARGUMENT...]
#include "ui/FirstScreenProbe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int DeadlineMs = 30000;
// What the program and the bare window write.
constexpr const char *Line = FirstScreenProbe::Line;

struct Run {
    double ms = 0;
    QString stage;
};

// Starts the command and waits for its probe line; the process is then left to quit on its own
// (or ended), outside the measured time.
std::optional<Run> timeOnce(const QString &program, const QStringList &arguments, QString *failure)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FirstScreenProbe::EnvironmentVariable),
                       QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray seen;
    std::optional<Run> run;
    while (!run && clock.elapsed() < DeadlineMs) {
        if (!process.waitForReadyRead(int(DeadlineMs - clock.elapsed())))
            break;
        seen += process.readAllStandardOutput();
        const qsizetype at = seen.indexOf(Line);
        const qsizetype end = at < 0 ? -1 : seen.indexOf('\n', at);
        if (end >= 0) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            const qsizetype from = at + qsizetype(std::strlen(Line));
            const QByteArray stage = seen.mid(from, end - from);
            run = Run{ms, QString::fromUtf8(stage)};
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (!run && failure) {
        *failure = QStringLiteral("%1 wrote no probe line (exit %2): %3 %4")
                       .arg(program)
                       .arg(process.exitCode())
                       .arg(QString::fromLocal8Bit(seen))
                       .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Start-up time of a program against a bare Qt Quick Controls window."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Measured runs of each (default 15)."),
                                        QStringLiteral("N"), QStringLiteral("15"));
    const QCommandLineOption labelOption(QStringLiteral("label"),
                                         QStringLiteral("What this set-up is called."),
                                         QStringLiteral("TEXT"), QStringLiteral("startup"));
    parser.addOption(runsOption);
    parser.addOption(labelOption);
    parser.addPositionalArgument(QStringLiteral("program"),
                                 QStringLiteral("The program and its arguments."));
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(app);
    QStringList command = parser.positionalArguments();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString label = parser.value(labelOption);
    if (command.isEmpty())
        parser.showHelp(2);
    const QString program = command.takeFirst();
    const QString bare = QStringLiteral(ZZ_BARE_WINDOW_PATH);

    std::vector<double> programMs;
    std::vector<double> bareMs;
    // The first start of each, with the run's empty caches (the shader and pipeline caches, the
    // font cache), is what a user sees on the first start after installing; the warm runs
    // after it are what every later start costs. Both are reported, the first on its own.
    double programFirst = 0;
    double bareFirst = 0;
    QString stage;
    for (int round = -1; round < runs; ++round) {
        // Alternate which goes first, so neither always follows the other's exit.
        const bool programFirstInRound = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirstInRound;
            QString failure;
            const std::optional<Run> run =
                isProgram ? timeOnce(program, command, &failure) : timeOnce(bare, {}, &failure);
            if (!run) {
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                return 1;
            }
            if (round < 0) {
                (isProgram ? programFirst : bareFirst) = run->ms;
                continue;
            }
            (isProgram ? programMs : bareMs).push_back(run->ms);
            if (isProgram)
                stage = run->stage;
        }
    }
    const auto list = [](const std::vector<double> &values) {
        QStringList texts;
        for (const double ms : values)
            texts.append(QString::number(ms, 'f', 0));
        return texts.join(QLatin1Char(' '));
    };
    const double programMedian = median(programMs);
    const double bareMedian = median(bareMs);
    std::printf(
        "%s: first start (empty caches): program %.0f ms, bare window %.0f ms, ratio %.2f\n",
        qPrintable(label), programFirst, bareFirst, bareFirst > 0 ? programFirst / bareFirst : 0.0);
    std::printf("%s: program runs ms: %s\n", qPrintable(label), qPrintable(list(programMs)));
    std::printf("%s: bare window runs ms: %s\n", qPrintable(label), qPrintable(list(bareMs)));
    std::printf("%s: program %.0f ms (first screen: %s, range %.0f-%.0f), bare window %.0f ms "
                "(range %.0f-%.0f), median of %d alternating warm runs\n",
                qPrintable(label), programMedian, qPrintable(stage),
                *std::min_element(programMs.begin(), programMs.end()),
                *std::max_element(programMs.begin(), programMs.end()), bareMedian,
                *std::min_element(bareMs.begin(), bareMs.end()),
                *std::max_element(bareMs.begin(), bareMs.end()), runs);
    std::printf("%s: first start ratio %.2f\n", qPrintable(label),
                bareFirst > 0 ? programFirst / bareFirst : 0.0);
    std::printf("%s: ratio %.2f\n", qPrintable(label), programMedian / bareMedian);
    return 0;
}
