// Resident memory of the program signed in on its desktop home against the bare Qt Quick
// Controls window of bench/startup: each is started as a process, alternately, left running
// for a while after its first screen was drawn (the ZEROZIZ_STARTUP_PROBE hook with "stay"),
// and its memory read from /proc. Prints every run, the medians and their ratios.
//
//   bench_home_memory [--runs N] [--after-ms MS] [--label TEXT] PROGRAM [ARGUMENT...]
#include "ui/FirstScreenProbe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int DeadlineMs = 30000;

struct Memory {
    double rssMb = 0;
    double anonymousMb = 0;
    double fileMb = 0; // mapped files: libraries, fonts, the driver
    QString stage;
};

// The kB figure of `field` in /proc/PID/smaps_rollup.
double rollupKb(const QByteArray &rollup, const QByteArray &field)
{
    for (const QByteArray &line : rollup.split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').constFirst().toDouble();
    }
    return 0;
}

std::optional<Memory> measureOnce(const QString &program, const QStringList &arguments,
                                  int afterMs, QString *failure)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FirstScreenProbe::EnvironmentVariable),
                       QString::fromLatin1(FirstScreenProbe::StayValue));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray seen;
    QString stage;
    while (stage.isEmpty() && clock.elapsed() < DeadlineMs) {
        if (!process.waitForReadyRead(int(DeadlineMs - clock.elapsed())))
            break;
        seen += process.readAllStandardOutput();
        const qsizetype at = seen.indexOf(FirstScreenProbe::Line);
        const qsizetype end = at < 0 ? -1 : seen.indexOf('\n', at);
        if (end >= 0) {
            const qsizetype from = at + qsizetype(qstrlen(FirstScreenProbe::Line));
            stage = QString::fromUtf8(seen.mid(from, end - from));
        }
    }
    std::optional<Memory> memory;
    if (!stage.isEmpty()) {
        // Measured from the start, as a user would see it in a task manager then.
        while (clock.elapsed() < afterMs && process.state() == QProcess::Running)
            process.waitForFinished(int(afterMs - clock.elapsed()));
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(process.processId()));
        if (process.state() == QProcess::Running && rollup.open(QIODevice::ReadOnly)) {
            const QByteArray text = rollup.readAll();
            const double rss = rollupKb(text, "Rss");
            const double anonymous = rollupKb(text, "Anonymous");
            memory = Memory{rss / 1024, anonymous / 1024, (rss - anonymous) / 1024, stage};
        }
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (!memory && failure) {
        *failure = QStringLiteral("%1 wrote no probe line or quit early (exit %2): %3 %4")
                       .arg(program)
                       .arg(process.exitCode())
                       .arg(QString::fromLocal8Bit(seen))
                       .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return memory;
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
        QStringLiteral("Resident memory of a program against a bare Qt Quick Controls window."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Measured runs of each (default 3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption afterOption(
        QStringLiteral("after-ms"),
        QStringLiteral("Milliseconds from the start to the reading (default 12000)."),
        QStringLiteral("MS"), QStringLiteral("12000"));
    const QCommandLineOption labelOption(QStringLiteral("label"),
                                         QStringLiteral("What this set-up is called."),
                                         QStringLiteral("TEXT"), QStringLiteral("home-memory"));
    parser.addOption(runsOption);
    parser.addOption(afterOption);
    parser.addOption(labelOption);
    parser.addPositionalArgument(QStringLiteral("program"),
                                 QStringLiteral("The program and its arguments."));
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(app);
    QStringList command = parser.positionalArguments();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int afterMs = std::max(0, parser.value(afterOption).toInt());
    const QString label = parser.value(labelOption);
    if (command.isEmpty())
        parser.showHelp(2);
    const QString program = command.takeFirst();
    const QString bare = QStringLiteral(ZZ_BARE_WINDOW_PATH);

    std::vector<double> programRss, programFile, programAnonymous, bareRss;
    QString stage;
    for (int round = 0; round < runs; ++round) {
        const bool programFirstInRound = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirstInRound;
            QString failure;
            const std::optional<Memory> memory =
                isProgram ? measureOnce(program, command, afterMs, &failure)
                          : measureOnce(bare, {}, afterMs, &failure);
            if (!memory) {
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                return 1;
            }
            std::printf("%s: %s run %d: %.0f MB resident (%.0f MB mapped files, %.0f MB "
                        "anonymous)%s\n",
                        qPrintable(label), isProgram ? "program" : "bare window", round + 1,
                        memory->rssMb, memory->fileMb, memory->anonymousMb,
                        isProgram ? qPrintable(QStringLiteral(", first screen: ") + memory->stage)
                                  : "");
            std::fflush(stdout);
            if (isProgram) {
                programRss.push_back(memory->rssMb);
                programFile.push_back(memory->fileMb);
                programAnonymous.push_back(memory->anonymousMb);
                stage = memory->stage;
            } else {
                bareRss.push_back(memory->rssMb);
            }
        }
    }
    const double ratio = median(programRss) / median(bareRss);
    std::printf("%s: program %.0f MB (%.0f MB files, %.0f MB anonymous; %s), bare window %.0f MB, "
                "medians of %d runs read %d ms after the start\n",
                qPrintable(label), median(programRss), median(programFile),
                median(programAnonymous), qPrintable(stage), median(bareRss), runs, afterMs);
    std::printf("%s: ratio %.2f\n", qPrintable(label), ratio);
    return 0;
}
