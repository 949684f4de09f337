#include "ExportController.h"

#include "MediaExport.h"
#include "cameras/CameraRecord.h"
#include "gallery/DownloadBatch.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "providers/CameraProvider.h"

#include <QDir>
#include <QStandardPaths>

namespace {

constexpr int PreviewNames = 3;
constexpr int PreviewDelayMs = 400;
constexpr int PauseMessageMs = 6000;

std::optional<QDate> dayOf(const QString &text, bool *wrong)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || trimmed.size() != 10) {
        *wrong = true;
        return std::nullopt;
    }
    return day;
}

} // namespace

ExportController::ExportController(QObject *parent) : PageController(parent)
{
    m_options.destination = defaultDestination();
    m_export = makeEngine();
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(PreviewDelayMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &ExportController::runPreview);
}

MediaExport *ExportController::makeEngine()
{
    auto *engine = new MediaExport(this);
    engine->setApi(api());
    if (!m_journalFolder.isEmpty())
        engine->setJournalFolder(m_journalFolder);
    if (m_retryDelayMs >= 0)
        engine->setRetryDelayMs(m_retryDelayMs);
    connect(engine, &MediaExport::progressChanged, this, &ExportController::progressChanged);
    connect(engine, &MediaExport::stateChanged, this, [this, engine] {
        setBusy(engine->isActive());
        Q_EMIT exportChanged();
        Q_EMIT progressChanged();
        if (engine->state() == MediaExport::State::Paused && !engine->pauseReason().isEmpty())
            say(engine->pauseReason(), QString::fromLatin1(Error), PauseMessageMs);
    });
    connect(engine, &MediaExport::finished, this, [this, engine] {
        if (engine->state() != MediaExport::State::Finished)
            return;
        if (engine->filesFailed() > 0)
            say(StringCatalogue::value(language(), u"exportFailedCount", engine->filesFailed()),
                QString::fromLatin1(Error));
        else
            say(StringCatalogue::value(language(), u"exportFinished"),
                QString::fromLatin1(Success));
    });
    return engine;
}

ExportController::~ExportController()
{
    leave();
}

StringCatalogue::Language ExportController::language() const
{
    return AppLocalizations::instance()->currentLanguage();
}

QString ExportController::defaultDestination()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/Zeroziz Export");
}

QString ExportController::durationText(qint64 seconds)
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

void ExportController::setJournalFolder(const QString &folder)
{
    m_journalFolder = folder;
    m_export->setJournalFolder(folder);
}

void ExportController::setRetryDelayMs(int ms)
{
    m_retryDelayMs = ms;
    m_export->setRetryDelayMs(ms);
}

void ExportController::setCameras(CameraProvider *cameras)
{
    if (cameras == m_cameras)
        return;
    if (m_cameras)
        m_cameras->disconnect(this);
    m_cameras = cameras;
    if (cameras)
        connect(cameras, &CameraProvider::camerasChanged, this, &ExportController::readCameras);
    Q_EMIT camerasChanged();
    readCameras();
}

void ExportController::readCameras()
{
    const bool first = m_all.isEmpty();
    QList<ExportOptions::Camera> all;
    if (m_cameras) {
        for (const QVariant &row : m_cameras->cameras()) {
            const QVariantMap record = row.toMap();
            if (!CameraRecord::hasBindImei(record))
                continue;
            all.append({CameraRecord::bindImei(record),
                        CameraRecord::cameraName(record).value_or(QString())});
        }
    }
    m_all = all;
    QStringList chosen;
    for (const ExportOptions::Camera &camera : std::as_const(m_all)) {
        const bool wanted = m_preselected ? m_preselection.contains(camera.imei)
                                          : (first || m_chosen.contains(camera.imei));
        if (wanted)
            chosen.append(camera.imei);
    }
    m_chosen = chosen;
    Q_EMIT cameraListChanged();
    changed();
}

QVariantList ExportController::cameraChoices() const
{
    QVariantList list;
    for (const ExportOptions::Camera &camera : m_all) {
        list.append(QVariantMap{
            {QStringLiteral("imei"), camera.imei},
            {QStringLiteral("name"), camera.name.isEmpty() ? camera.imei : camera.name},
        });
    }
    return list;
}

int ExportController::chosenCount() const
{
    return int(m_chosen.size());
}

bool ExportController::allChosen() const
{
    return !m_all.isEmpty() && m_chosen.size() == m_all.size();
}

void ExportController::preselect(const QStringList &imeis)
{
    m_preselected = !imeis.isEmpty();
    m_preselection = imeis;
    m_chosen.clear();
    for (const ExportOptions::Camera &camera : std::as_const(m_all)) {
        if (!m_preselected || imeis.contains(camera.imei))
            m_chosen.append(camera.imei);
    }
    changed();
}

void ExportController::setChosen(const QString &imei, bool chosen)
{
    if (chosen == m_chosen.contains(imei))
        return;
    // The list's order, whatever the order of the clicks.
    QStringList ordered;
    for (const ExportOptions::Camera &camera : std::as_const(m_all)) {
        if (camera.imei == imei ? chosen : m_chosen.contains(camera.imei))
            ordered.append(camera.imei);
    }
    m_chosen = ordered;
    m_preselected = false;
    changed();
}

void ExportController::chooseAll(bool chosen)
{
    m_chosen.clear();
    if (chosen) {
        for (const ExportOptions::Camera &camera : std::as_const(m_all))
            m_chosen.append(camera.imei);
    }
    m_preselected = false;
    changed();
}

void ExportController::setFromText(const QString &text)
{
    if (text == m_fromText)
        return;
    m_fromText = text;
    changed();
}

void ExportController::setToText(const QString &text)
{
    if (text == m_toText)
        return;
    m_toText = text;
    changed();
}

void ExportController::setKind(int kind)
{
    const auto value = ExportOptions::Kind(qBound(0, kind, 2));
    if (value == m_options.kind)
        return;
    m_options.kind = value;
    changed();
}

void ExportController::setHd(bool hd)
{
    if (hd == m_options.hd)
        return;
    m_options.hd = hd;
    // HD or not, the names stay: no new preview is needed.
    ++m_revision;
    Q_EMIT choicesChanged();
}

void ExportController::setNameTemplate(const QString &text)
{
    if (text == m_options.nameTemplate)
        return;
    m_options.nameTemplate = text;
    changed();
}

void ExportController::setDestination(const QString &folder)
{
    if (folder == m_options.destination)
        return;
    m_options.destination = folder;
    changed();
}

void ExportController::setDestinationUrl(const QUrl &url)
{
    if (url.isLocalFile())
        setDestination(QDir::toNativeSeparators(url.toLocalFile()));
}

void ExportController::setJobs(int jobs)
{
    const int value = qBound(1, jobs, ExportOptions::MaxJobs);
    if (value == m_options.jobs)
        return;
    m_options.jobs = value;
    ++m_revision;
    Q_EMIT choicesChanged();
}

QUrl ExportController::folderUrl() const
{
    const QString folder =
        m_export->destination().isEmpty() ? m_options.destination : m_export->destination();
    return QUrl::fromLocalFile(folder);
}

ExportOptions ExportController::chosenOptions(QString *problem) const
{
    ExportOptions options = m_options;
    options.cameras.clear();
    for (const ExportOptions::Camera &camera : m_all) {
        if (m_chosen.contains(camera.imei))
            options.cameras.append(camera);
    }
    bool wrong = false;
    const std::optional<QDate> from = dayOf(m_fromText, &wrong);
    const std::optional<QDate> to = dayOf(m_toText, &wrong);
    if (wrong) {
        *problem = StringCatalogue::value(language(), u"exportDayFormat");
        return options;
    }
    options.from = *from;
    options.to = *to;
    *problem = options.problem(language());
    return options;
}

QString ExportController::problem() const
{
    QString found;
    chosenOptions(&found);
    return found;
}

void ExportController::changed()
{
    ++m_revision;
    Q_EMIT choicesChanged();
    schedulePreview();
}

void ExportController::schedulePreview()
{
    if (!isOpen())
        return;
    if (m_planner) {
        m_planner->disconnect(this);
        m_planner->cancel();
        m_planner->deleteLater();
        m_planner = nullptr;
    }
    m_previewNames.clear();
    m_previewError.clear();
    m_previewing = problem().isEmpty();
    Q_EMIT previewChanged();
    if (m_previewing)
        m_previewTimer.start();
    else
        m_previewTimer.stop();
}

void ExportController::runPreview()
{
    QString found;
    const ExportOptions options = chosenOptions(&found);
    if (!found.isEmpty() || !isOpen())
        return;
    m_planner = new MediaExport(this);
    m_planner->setApi(api());
    m_planner->setLanguage(language());
    if (!m_journalFolder.isEmpty())
        m_planner->setJournalFolder(m_journalFolder);
    if (m_retryDelayMs >= 0)
        m_planner->setRetryDelayMs(m_retryDelayMs);
    MediaExport *planner = m_planner;
    connect(planner, &MediaExport::planned, this, [this](const QString &path) {
        m_previewNames.append(path);
        Q_EMIT previewChanged();
    });
    connect(planner, &MediaExport::stateChanged, this, [this, planner] {
        if (planner->state() == MediaExport::State::Paused) {
            m_previewError = planner->pauseReason();
            m_previewing = false;
            planner->cancel();
            Q_EMIT previewChanged();
        } else if (planner->state() == MediaExport::State::Finished) {
            m_previewing = false;
            Q_EMIT previewChanged();
        }
    });
    QString error;
    if (!planner->plan(options, PreviewNames, &error)) {
        m_previewError = error;
        m_previewing = false;
        Q_EMIT previewChanged();
    }
}

void ExportController::start()
{
    if (!isOpen() || m_export->isActive())
        return;
    QString found;
    const ExportOptions options = chosenOptions(&found);
    if (!found.isEmpty()) {
        say(found, QString::fromLatin1(Error));
        return;
    }
    m_export->setLanguage(language());
    QString error;
    if (!m_export->start(options, &error))
        say(error, QString::fromLatin1(Error));
}

void ExportController::pause()
{
    m_export->pause();
}

void ExportController::resume()
{
    m_export->resume();
}

void ExportController::cancel()
{
    m_export->cancel();
}

void ExportController::retryFailed()
{
    m_export->retryFailed();
    if (m_export->state() == MediaExport::State::Paused)
        m_export->resume();
}

void ExportController::backToChoices()
{
    if (m_export->isActive())
        return;
    // A fresh engine: the figures of the last export go with the old one.
    m_export->disconnect(this);
    m_export->deleteLater();
    m_export = makeEngine();
    Q_EMIT exportChanged();
    Q_EMIT progressChanged();
}

bool ExportController::isRunning() const
{
    return m_export->state() == MediaExport::State::Running;
}

bool ExportController::isPaused() const
{
    return m_export->state() == MediaExport::State::Paused;
}

bool ExportController::hasEnded() const
{
    return m_export->state() == MediaExport::State::Finished ||
           m_export->state() == MediaExport::State::Cancelled;
}

bool ExportController::wasCancelled() const
{
    return m_export->state() == MediaExport::State::Cancelled;
}

QString ExportController::pauseReason() const
{
    return m_export->pauseReason();
}

int ExportController::filesDone() const
{
    return m_export->filesDone();
}

int ExportController::filesSkipped() const
{
    return m_export->filesSkipped();
}

int ExportController::filesFailed() const
{
    return m_export->filesFailed();
}

int ExportController::filesTotal() const
{
    return m_export->filesTotal();
}

bool ExportController::isListing() const
{
    return m_export->isListing();
}

double ExportController::fraction() const
{
    const qint64 total = m_export->bytesTotal();
    if (total > 0 && !m_export->isListing())
        return qBound(0.0, double(m_export->bytesDone()) / double(total), 1.0);
    if (m_export->filesTotal() == 0)
        return 0.0;
    return qBound(0.0, double(m_export->filesFinished()) / double(m_export->filesTotal()), 1.0);
}

QString ExportController::filesText() const
{
    return QStringLiteral("%1 / %2%3")
        .arg(m_export->filesFinished())
        .arg(m_export->filesTotal())
        .arg(m_export->isListing() ? QStringLiteral("+") : QString());
}

QString ExportController::bytesText() const
{
    const qint64 total = m_export->bytesTotal();
    if (total < 0)
        return DownloadBatch::sizeText(m_export->bytesDone());
    return DownloadBatch::sizeText(m_export->bytesDone()) + QStringLiteral(" / ") +
           (m_export->isBytesTotalExact() ? QString() : QStringLiteral("~")) +
           DownloadBatch::sizeText(total);
}

QString ExportController::timeLeftText() const
{
    return durationText(m_export->secondsLeft());
}

QStringList ExportController::currentFiles() const
{
    return m_export->currentFiles();
}

QVariantList ExportController::failures() const
{
    QVariantList list;
    for (const MediaExport::Failure &failure : m_export->failures())
        list.append(QVariantMap{{QStringLiteral("path"), failure.path},
                                {QStringLiteral("reason"), failure.reason}});
    return list;
}

void ExportController::leaving()
{
    m_previewTimer.stop();
    if (m_planner)
        m_planner->cancel();
    // What was done stays in the journal; the same choices go on from there.
    m_export->cancel();
}
