#include "ExportCommand.h"

#include "TerminalText.h"
#include "cameras/CameraRecord.h"
#include "export/MediaExport.h"
#include "export/MediaNameTemplate.h"
#include "gallery/DownloadBatch.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QCoreApplication>
#include <QDate>
#include <QSocketNotifier>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int InterruptedExitCode = 130;

void writeTo(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

QString shown(const QString &text)
{
    return TerminalText::escaped(text);
}

std::optional<QDate> dayOf(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || text.size() != 10)
        return std::nullopt;
    return day;
}

QString durationText(qint64 seconds)
{
    if (seconds < 0)
        return QString();
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

#ifdef Q_OS_UNIX
int interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop reads it.
    [[maybe_unused]] const ssize_t written = ::write(interruptPipe[1], &byte, 1);
}
#endif

} // namespace

ExportCommand::ExportCommand(ApiService *api, QObject *parent)
    : QObject(parent), m_api(api), m_export(new MediaExport(this))
{
    m_export->setApi(api);
    m_export->setLanguage(StringCatalogue::Language::English);
#ifdef Q_OS_UNIX
    m_terminal = ::isatty(STDERR_FILENO) == 1;
#endif
}

ExportCommand::~ExportCommand() = default;

QString ExportCommand::usage()
{
    return QStringLiteral(
               "Usage: zeroziz-cli [options] export (--camera IMEI ... | --all) --dest DIR\n"
               "                   [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--kind "
               "photo|video|all] [--hd]\n"
               "                   [--template TEMPLATE] [--jobs N] [--dry-run] [--verbose]\n"
               "\n"
               "  --camera IMEI      a camera of the account (repeatable)\n"
               "  --all              every camera of the account\n"
               "  --dest DIR         the folder the files go into (made when missing)\n"
               "  --from, --to DAY   the first and the last capture day (both included)\n"
               "  --kind KIND        photo, video or all (the default)\n"
               "  --hd               the HD copy of an item that has one\n"
               "  --template TEXT    the names, default %1\n"
               "                     fields: {camera} {imei} {date} {time} {id} {name} {ext} {visit}\n"
               "  --jobs N           files at once, 1 to %2 (default %2)\n"
               "  --dry-run          print the names without fetching anything\n"
               "  --verbose          one line per file on standard output\n"
               "\n"
               "Run again with the same options, it fetches only what is missing.")
        .arg(MediaNameTemplate::defaultText())
        .arg(ExportOptions::MaxJobs);
}

bool ExportCommand::parse(const QStringList &arguments, QString *error)
{
    const auto valueOf = [&](qsizetype &i, const QString &option, QString *value) {
        const QString word = arguments.at(i);
        if (word.startsWith(option + QLatin1Char('='))) {
            *value = word.mid(option.size() + 1);
            return true;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(option);
            return false;
        }
        *value = arguments.at(++i);
        return true;
    };
    const auto is = [](const QString &word, const char *option) {
        const QLatin1String name(option);
        return word == name || word.startsWith(name + QLatin1Char('='));
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString word = arguments.at(i);
        QString value;
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            m_help = true;
        } else if (word == QLatin1String("--all")) {
            m_all = true;
        } else if (word == QLatin1String("--hd")) {
            m_options.hd = true;
        } else if (word == QLatin1String("--dry-run")) {
            m_dryRun = true;
        } else if (word == QLatin1String("--verbose")) {
            m_verbose = true;
        } else if (is(word, "--camera")) {
            if (!valueOf(i, QStringLiteral("--camera"), &value))
                return false;
            if (value.trimmed().isEmpty()) {
                *error = QStringLiteral("--camera needs an IMEI");
                return false;
            }
            if (!m_imeis.contains(value))
                m_imeis.append(value);
        } else if (is(word, "--dest")) {
            if (!valueOf(i, QStringLiteral("--dest"), &value))
                return false;
            m_options.destination = value;
        } else if (is(word, "--from") || is(word, "--to")) {
            const bool from = is(word, "--from");
            const QString option = from ? QStringLiteral("--from") : QStringLiteral("--to");
            if (!valueOf(i, option, &value))
                return false;
            const std::optional<QDate> day = dayOf(value);
            if (!day) {
                *error = QStringLiteral("%1 takes a day written YYYY-MM-DD, not %2")
                             .arg(option, shown(value));
                return false;
            }
            (from ? m_options.from : m_options.to) = *day;
        } else if (is(word, "--kind")) {
            if (!valueOf(i, QStringLiteral("--kind"), &value))
                return false;
            const std::optional<ExportOptions::Kind> kind = ExportOptions::kindFromText(value);
            if (!kind) {
                *error = QStringLiteral("--kind is photo, video or all, not %1").arg(shown(value));
                return false;
            }
            m_options.kind = *kind;
        } else if (is(word, "--template")) {
            if (!valueOf(i, QStringLiteral("--template"), &value))
                return false;
            m_options.nameTemplate = value;
        } else if (is(word, "--jobs")) {
            if (!valueOf(i, QStringLiteral("--jobs"), &value))
                return false;
            bool number = false;
            const int jobs = value.toInt(&number);
            if (!number || value.startsWith(QLatin1Char('+'))) {
                *error = QStringLiteral("--jobs takes a whole number, not %1").arg(shown(value));
                return false;
            }
            m_options.jobs = jobs;
        } else {
            *error = QStringLiteral("export does not take %1").arg(shown(word));
            return false;
        }
    }
    if (m_help)
        return true;
    if (m_all == !m_imeis.isEmpty()) {
        *error = m_all ? QStringLiteral("--all and --camera do not go together")
                       : QStringLiteral("export needs --camera IMEI or --all");
        return false;
    }
    if (m_options.destination.isEmpty()) {
        *error = QStringLiteral("export needs --dest DIR");
        return false;
    }
    // The options' own checks, but the cameras: those are known once the list is read.
    ExportOptions checked = m_options;
    checked.cameras = {{QStringLiteral("-"), QString()}};
    const QString problem = checked.problem(StringCatalogue::Language::English);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return true;
}

void ExportCommand::fail(const QString &message, int code)
{
    clearProgress();
    writeTo(stderr, QStringLiteral("zeroziz-cli: ") + message + QLatin1Char('\n'));
    QCoreApplication::exit(code);
}

void ExportCommand::run()
{
    watchInterrupts();
    ApiCall *call = m_api->getCameraList();
    connect(call, &ApiCall::errorOccurred, this, [this](const QString &error) {
        fail(QStringLiteral("cannot read the camera list: ") + shown(error), 1);
    });
    connect(call, &ApiCall::finished, this, &ExportCommand::camerasListed);
}

void ExportCommand::camerasListed(const QVariantMap &reply)
{
    if (!CloudReply::isSuccess(reply)) {
        const QString code = CloudReply::codeText(reply);
        fail(QStringLiteral("the camera list was refused (code %1): %2%3")
                 .arg(shown(code),
                      shown(CloudReply::message(reply, QStringLiteral("no reason given"))),
                      code == QLatin1String("401")
                          ? QStringLiteral("; sign in first with zeroziz-cli login")
                          : QString()),
             1);
        return;
    }
    QList<ExportOptions::Camera> cameras;
    for (const QVariant &row : reply.value(QStringLiteral("rows")).toList()) {
        const QVariantMap record = row.toMap();
        if (!CameraRecord::hasBindImei(record))
            continue;
        cameras.append(
            {CameraRecord::bindImei(record), CameraRecord::cameraName(record).value_or(QString())});
    }
    if (m_all) {
        m_options.cameras = cameras;
    } else {
        for (const QString &imei : std::as_const(m_imeis)) {
            const auto found =
                std::find_if(cameras.cbegin(), cameras.cend(),
                             [&imei](const ExportOptions::Camera &c) { return c.imei == imei; });
            if (found == cameras.cend()) {
                fail(QStringLiteral("%1 is not a camera of this account").arg(shown(imei)), 2);
                return;
            }
            m_options.cameras.append(*found);
        }
    }
    if (m_options.cameras.isEmpty()) {
        fail(QStringLiteral("the account has no cameras"), 1);
        return;
    }
    begin();
}

void ExportCommand::begin()
{
    connect(m_export, &MediaExport::planned, this,
            [](const QString &path) { writeTo(stdout, shown(path) + QLatin1Char('\n')); });
    connect(m_export, &MediaExport::itemFinished, this,
            [this](const QString &path, MediaExport::Outcome outcome, const QString &reason) {
                if (!m_verbose)
                    return;
                switch (outcome) {
                case MediaExport::Outcome::Done:
                    printLine(QStringLiteral("done ") + shown(path));
                    break;
                case MediaExport::Outcome::Skipped:
                    printLine(QStringLiteral("skipped ") + shown(path));
                    break;
                case MediaExport::Outcome::Failed:
                    printLine(QStringLiteral("failed ") + shown(path) + QStringLiteral(": ") +
                              shown(reason));
                    break;
                }
            });
    if (m_terminal && !m_dryRun)
        connect(m_export, &MediaExport::progressChanged, this, &ExportCommand::showProgress);
    connect(m_export, &MediaExport::stateChanged, this, [this] {
        // A pause is the engine's own: a page the cloud keeps failing, a disk that is full.
        if (m_export->state() == MediaExport::State::Paused)
            ended();
    });
    connect(m_export, &MediaExport::finished, this, &ExportCommand::ended);

    QString error;
    const bool started =
        m_dryRun ? m_export->plan(m_options, 0, &error) : m_export->start(m_options, &error);
    if (!started)
        fail(error, 2);
}

void ExportCommand::ended()
{
    if (m_ended)
        return;
    m_ended = true;
    clearProgress();
    const MediaExport::State state = m_export->state();
    int code = 0;
    if (!m_dryRun) {
        const QList<MediaExport::Failure> failures = m_export->failures();
        for (const MediaExport::Failure &failure : failures)
            writeTo(
                stderr,
                QStringLiteral("failed: %1: %2\n").arg(shown(failure.path), shown(failure.reason)));
        writeTo(stderr, QStringLiteral("%1 done, %2 already there, %3 failed, in %4\n")
                            .arg(m_export->filesDone())
                            .arg(m_export->filesSkipped())
                            .arg(m_export->filesFailed())
                            .arg(shown(m_export->destination())));
        if (!failures.isEmpty())
            code = 1;
    }
    if (state == MediaExport::State::Paused) {
        writeTo(stderr, QStringLiteral("zeroziz-cli: ") + shown(m_export->pauseReason()) +
                            QStringLiteral("\nRun the same command again to go on.\n"));
        code = 1;
    } else if (state == MediaExport::State::Cancelled) {
        if (m_interrupted)
            writeTo(stderr, QStringLiteral("zeroziz-cli: interrupted; run the same command "
                                           "again to go on\n"));
        code = m_interrupted ? InterruptedExitCode : 1;
    }
    QCoreApplication::exit(code);
}

void ExportCommand::showProgress()
{
    if (!m_export->isActive())
        return;
    QString line = QStringLiteral("%1/%2%3 files")
                       .arg(m_export->filesFinished())
                       .arg(m_export->filesTotal())
                       .arg(m_export->isListing() ? QStringLiteral("+") : QString());
    const qint64 total = m_export->bytesTotal();
    line += QStringLiteral(", ") + DownloadBatch::sizeText(m_export->bytesDone());
    if (total > 0)
        line += QStringLiteral(" of ") +
                (m_export->isBytesTotalExact() ? QString() : QStringLiteral("~")) +
                DownloadBatch::sizeText(total);
    const QStringList current = m_export->currentFiles();
    if (!current.isEmpty())
        line += QStringLiteral(", %1 at once").arg(current.size());
    const QString left = durationText(m_export->secondsLeft());
    if (!left.isEmpty())
        line += QStringLiteral(", ") + left + QStringLiteral(" left");
    if (m_export->state() == MediaExport::State::Paused)
        line += QStringLiteral(", paused");
    writeTo(stderr, QStringLiteral("\r\x1b[K") + line);
    m_progressShown = true;
}

void ExportCommand::clearProgress()
{
    if (!m_progressShown)
        return;
    writeTo(stderr, QStringLiteral("\r\x1b[K"));
    m_progressShown = false;
}

void ExportCommand::printLine(const QString &line)
{
    clearProgress();
    writeTo(stdout, line + QLatin1Char('\n'));
}

void ExportCommand::watchInterrupts()
{
#ifdef Q_OS_UNIX
    // Past a file-size limit a write fails with EFBIG, which the export reports, instead of
    // the signal ending the process with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_interrupts = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, this);
    connect(m_interrupts, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(interruptPipe[0], &byte, 1) > 0) {
        }
        if (m_interrupted)
            return;
        m_interrupted = true;
        // What was done goes into the journal; the next run goes on from there.
        if (m_export->isActive())
            m_export->cancel();
        else
            QCoreApplication::exit(InterruptedExitCode);
    });
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}
