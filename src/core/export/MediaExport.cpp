#include "MediaExport.h"

#include "base/DebugLog.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaDays.h"
#include "gallery/MediaRecord.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <algorithm>
#include <utility>

ZZ_LOGGING_CATEGORY(lcExport, "zeroziz.export")

MediaExport::MediaExport(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_journalFolder(ExportJournal::defaultFolder()), m_limits{LocalMediaService::MaxDownloadBytes,
                                                                LocalMediaService::SilenceTimeoutMs}
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &MediaExport::listNext);
    m_tick.setInterval(ProgressIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_estimate.sample(m_clock.elapsed(), bytesDone());
        if (m_progressDirty) {
            m_progressDirty = false;
            Q_EMIT progressChanged();
        }
    });
    m_journalTimer.setSingleShot(true);
    m_journalTimer.setInterval(JournalDelayMs);
    connect(&m_journalTimer, &QTimer::timeout, this, &MediaExport::saveJournal);
    m_clock.start();
}

MediaExport::~MediaExport()
{
    // The transfers are children; what was done still reaches the journal.
    for (Transfer &transfer : m_active) {
        if (transfer.download)
            transfer.download->disconnect(this);
    }
    if (!m_planning) {
        QString error;
        m_journal.save(&error);
    }
}

void MediaExport::setApi(ApiService *api)
{
    if (m_api)
        m_api->disconnect(this);
    m_api = api;
    if (api)
        connect(api, &QObject::destroyed, this, &MediaExport::cancel);
}

QString MediaExport::text(const char16_t *key) const
{
    return StringCatalogue::value(m_language, key);
}

QString MediaExport::text(const char16_t *key, const QString &value) const
{
    return StringCatalogue::value(m_language, key, value);
}

bool MediaExport::start(const ExportOptions &options, QString *error)
{
    return begin(options, false, 0, error);
}

bool MediaExport::plan(const ExportOptions &options, int limit, QString *error)
{
    return begin(options, true, limit, error);
}

bool MediaExport::begin(const ExportOptions &options, bool planning, int limit, QString *error)
{
    if (isActive()) {
        *error = text(u"exportAlreadyRunning");
        return false;
    }
    const QString problem = options.problem(m_language);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (!m_api) {
        *error = text(u"exportDestinationUnusable", QStringLiteral("no cloud client"));
        return false;
    }
    const QString destination = QDir::cleanPath(QDir(options.destination).absolutePath());
    if (!planning) {
        const QFileInfo folder(destination);
        if (folder.exists() && !folder.isDir()) {
            *error = text(u"exportDestinationUnusable",
                          QStringLiteral("%1 is not a folder").arg(destination));
            return false;
        }
        if (!QDir().mkpath(destination) || !QFileInfo(destination).isWritable()) {
            *error = text(u"exportDestinationUnusable",
                          QStringLiteral("%1 cannot be written").arg(destination));
            return false;
        }
    }
    ExportJournal journal;
    QString journalError;
    if (!journal.open(m_journalFolder, options.key(), options.identity(), &journalError)) {
        *error = text(u"exportJournalFailed", journalError);
        return false;
    }

    m_options = options;
    m_template = MediaNameTemplate::parse(options.nameTemplate);
    m_destination = destination;
    m_journal = journal;
    m_planning = planning;
    m_planLimit = limit;
    m_pauseReason.clear();
    m_names.clear();
    for (auto it = m_journal.entries().constBegin(); it != m_journal.entries().constEnd(); ++it)
        m_names.reserve(it->path, it.key());
    m_cameraIndex = 0;
    m_paging.reset();
    m_pageCall.clear();
    m_pageAttempts = 0;
    m_listingDone = false;
    m_seen.clear();
    m_visit.clear();
    m_visitFirst = QDateTime();
    m_items.clear();
    m_nextQueued = 0;
    m_queued = 0;
    m_active.clear();
    m_done = m_skipped = m_failed = 0;
    m_bytesDone = 0;
    m_failures.clear();
    m_estimate.reset();
    qCDebug(lcExport).noquote() << "export" << options.key() << "to" << destination
                                << (planning ? "(plan)" : "") << "journal" << m_journal.filePath();
    setState(State::Running);
    if (!planning)
        m_tick.start();
    Q_EMIT progressChanged();
    listNext();
    return true;
}

void MediaExport::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void MediaExport::listNext()
{
    if (m_state != State::Running || m_pageCall || m_retryTimer.isActive() || m_listingDone)
        return;
    if (!m_api) {
        cancel();
        return;
    }
    if (m_cameraIndex >= m_options.cameras.size()) {
        m_listingDone = true;
        noteProgress();
        if (m_planning)
            endPlan();
        else
            maybeFinish();
        return;
    }
    const std::optional<int> page = m_paging.begin();
    if (!page) {
        // This camera's list has ended.
        closeVisit();
        ++m_cameraIndex;
        m_paging.reset();
        listNext();
        return;
    }
    const QString imei = m_options.cameras.at(m_cameraIndex).imei;
    ApiCall *call = m_api->getListSDMedias(imei, *page);
    m_pageCall = call;
    const int number = *page;
    connect(call, &ApiCall::finished, this,
            [this, call, number](const QVariantMap &reply) { onPage(call, number, reply); });
    connect(call, &ApiCall::errorOccurred, this, [this, call](const QString &error) {
        if (call == m_pageCall)
            pageFailed(error);
    });
}

void MediaExport::onPage(ApiCall *call, int page, const QVariantMap &reply)
{
    if (call != m_pageCall)
        return;
    if (!CloudReply::isSuccess(reply)) {
        pageFailed(text(u"exportRefused", CloudReply::message(reply, CloudReply::codeText(reply))));
        return;
    }
    const MediaPaging::Page result = m_paging.accept(page, reply);
    if (result.kind == MediaPaging::Page::Kind::Malformed) {
        pageFailed(result.error);
        return;
    }
    m_pageCall.clear();
    m_paging.finish();
    m_pageAttempts = 0;
    const ExportOptions::Camera camera = m_options.cameras.at(m_cameraIndex);
    bool older = false;
    for (const QVariant &row : result.rows) {
        if (m_planning && m_planLimit > 0 && int(m_items.size()) >= m_planLimit)
            break;
        bool rowOlder = false;
        if (!inRange(row.toMap(), &rowOlder)) {
            older = older || rowOlder;
            continue;
        }
        if (ofKind(row.toMap()))
            offer(row.toMap(), camera);
    }
    if (m_planning && m_planLimit > 0 && int(m_items.size()) >= m_planLimit) {
        m_listingDone = true;
        endPlan();
        return;
    }
    // Newest first: past the first day there is nothing more of this camera to take.
    if (older) {
        closeVisit();
        ++m_cameraIndex;
        m_paging.reset();
    }
    noteProgress();
    pump();
    listNext();
}

void MediaExport::pageFailed(const QString &reason)
{
    m_pageCall.clear();
    m_paging.finish();
    ++m_pageAttempts;
    qCDebug(lcExport).noquote() << "page" << m_paging.nextPage() << "of"
                                << m_options.cameras.value(m_cameraIndex).imei << "failed"
                                << m_pageAttempts << "time(s):" << reason;
    if (m_pageAttempts < PageAttempts) {
        m_retryTimer.start(m_retryDelayMs << (m_pageAttempts - 1));
        return;
    }
    m_pageAttempts = 0;
    pauseFor(text(u"exportListingFailed", reason));
}

bool MediaExport::inRange(const QVariantMap &record, bool *older) const
{
    *older = false;
    if (!m_options.from.isValid() && !m_options.to.isValid())
        return true;
    const std::optional<QString> capture = MediaRecord::captureTime(record);
    const QDateTime at = capture ? MediaDays::parseDate(*capture, QDateTime()) : QDateTime();
    // With days chosen, an item whose day is not known is not among them.
    if (!at.isValid())
        return false;
    const QDate day = at.date();
    if (m_options.from.isValid() && day < m_options.from) {
        *older = true;
        return false;
    }
    return !m_options.to.isValid() || day <= m_options.to;
}

bool MediaExport::ofKind(const QVariantMap &record) const
{
    switch (m_options.kind) {
    case ExportOptions::Kind::Photos:
        return !MediaRecord::isVideo(record);
    case ExportOptions::Kind::Videos:
        return MediaRecord::isVideo(record);
    case ExportOptions::Kind::All:
        break;
    }
    return true;
}

void MediaExport::offer(const QVariantMap &record, const ExportOptions::Camera &camera)
{
    if (!m_template.uses(QStringLiteral("visit"))) {
        take(record, camera);
        return;
    }
    const std::optional<QString> capture = MediaRecord::captureTime(record);
    const QDateTime at = capture ? MediaDays::parseDate(*capture, QDateTime()) : QDateTime();
    // Without a time it is a visit of its own, and the open one goes on past it.
    if (!at.isValid()) {
        take(record, camera);
        return;
    }
    if (!m_visit.isEmpty() &&
        at.secsTo(m_visitFirst) >= qint64(MediaNameTemplate::VisitGapMinutes) * 60)
        closeVisit();
    m_visit.append(record);
    if (!m_visitFirst.isValid() || at < m_visitFirst)
        m_visitFirst = at;
}

void MediaExport::closeVisit()
{
    if (m_visit.isEmpty() || m_cameraIndex >= m_options.cameras.size())
        return;
    const ExportOptions::Camera camera = m_options.cameras.at(m_cameraIndex);
    const QList<QVariantMap> records = std::exchange(m_visit, {});
    const QDateTime first = std::exchange(m_visitFirst, QDateTime());
    for (const QVariantMap &record : records)
        take(record, camera, first);
}

void MediaExport::take(const QVariantMap &record, const ExportOptions::Camera &camera,
                       const QDateTime &visitStart)
{
    const QString id = MediaRecord::id(record);
    const QString key =
        camera.imei + QLatin1Char('/') +
        (id.isEmpty() ? QStringLiteral("file:") + MediaRecord::filePath(record).value_or(QString())
                      : id);
    // New uploads move the older items down while the pages are walked: an item at the end
    // of one page comes again at the start of the next.
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);

    Item item;
    item.imei = camera.imei;
    item.key = key;
    item.record = record;
    const std::optional<ExportJournal::Entry> entry = m_journal.entry(key);
    if (entry) {
        item.path = entry->path;
    } else {
        item.path = m_names.claim(
            m_template.render(
                MediaNameTemplate::fieldsOf(record, camera.imei, camera.name, visitStart)),
            key);
    }
    m_items.append(item);
    const int index = int(m_items.size() - 1);
    if (m_planning) {
        m_items[index].stage = Stage::Skipped;
        Q_EMIT planned(item.path);
        return;
    }
    ++m_queued;
    if (entry && entry->isDone() && QFileInfo(absolutePath(item.path)).size() == entry->bytes &&
        QFileInfo(absolutePath(item.path)).isFile()) {
        m_items[index].bytes = entry->bytes;
        finishItem(index, Outcome::Skipped);
    }
}

QString MediaExport::absolutePath(const QString &relative) const
{
    return m_destination + QLatin1Char('/') + relative;
}

void MediaExport::pump()
{
    if (m_state != State::Running || m_planning)
        return;
    while (m_active.size() < m_options.jobs && m_queued > 0) {
        while (m_nextQueued < m_items.size() && m_items.at(m_nextQueued).stage != Stage::Queued)
            ++m_nextQueued;
        if (m_nextQueued >= m_items.size())
            break;
        startItem(int(m_nextQueued));
    }
    maybeFinish();
}

void MediaExport::startItem(int index)
{
    Item &item = m_items[index];
    item.stage = Stage::Active;
    item.received = 0;
    item.total = -1;
    --m_queued;
    m_active.insert(index, Transfer());
    noteProgress();

    const QString url = MediaRecord::filePath(item.record).value_or(QString());
    if (url.isEmpty()) {
        m_active.remove(index);
        finishItem(index, Outcome::Failed, text(u"exportNoFileAddress"));
        return;
    }
    if (!m_options.hd || !MediaRecord::hasHd(item.record) || !m_api) {
        download(index, url);
        return;
    }
    ApiCall *call = m_api->getHdFile(item.imei, MediaRecord::mediaId(item.record),
                                     MediaRecord::fileTypeText(item.record));
    m_active[index].hdCall = call;
    connect(call, &ApiCall::finished, this, [this, index, call, url](const QVariantMap &reply) {
        if (!m_active.contains(index) || m_active.value(index).hdCall != call)
            return;
        download(index, MediaRecord::hdLink(reply).value_or(url));
    });
    connect(call, &ApiCall::errorOccurred, this, [this, index, call, url](const QString &error) {
        if (!m_active.contains(index) || m_active.value(index).hdCall != call)
            return;
        // As the gallery does: the item still comes, in its normal size.
        qCDebug(lcExport).noquote() << "no HD link for" << m_items.at(index).key << "-" << error;
        download(index, url);
    });
}

void MediaExport::download(int index, const QString &url)
{
    Transfer &transfer = m_active[index];
    transfer.hdCall.clear();
    const QString final = absolutePath(m_items.at(index).path);
    transfer.target = final;
    const QFileInfo existing(final);
    if (existing.exists() || existing.isSymLink()) {
        // Someone's file, or this item's from a run the journal did not hear the end of:
        // the bytes go beside it until the store's size says which.
        transfer.existingSize = existing.isFile() ? existing.size() : -2;
        for (int attempt = 1;; ++attempt) {
            const QString candidate = final + QStringLiteral(".part") +
                                      (attempt > 1 ? QString::number(attempt) : QString());
            if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
                transfer.target = candidate;
                break;
            }
        }
    }
    auto *download = new FileDownload(m_network, this);
    transfer.download = download;
    connect(download, &FileDownload::progress, this,
            [this, index, download](qint64 received, qint64 total) {
                auto found = m_active.find(index);
                if (found == m_active.end() || found->download != download)
                    return;
                Item &item = m_items[index];
                item.received = received;
                item.total = total;
                if (found->existingSize >= 0 && total >= 0 && !found->sameAsExisting &&
                    total == found->existingSize) {
                    // The store says the file is this size: the one there is complete.
                    found->sameAsExisting = true;
                    download->cancel();
                }
                m_progressDirty = true;
            });
    connect(download, &FileDownload::finished, this,
            [this, index, download] { downloadEnded(index, download); });
    download->start(QUrl(url), transfer.target, m_limits);
}

void MediaExport::downloadEnded(int index, FileDownload *download)
{
    download->deleteLater();
    const auto found = m_active.find(index);
    if (found == m_active.end() || found->download != download)
        return;
    const Transfer transfer = *found;
    m_active.erase(found);
    Item &item = m_items[index];
    const QString final = absolutePath(item.path);

    if (transfer.sameAsExisting) {
        item.bytes = transfer.existingSize;
        finishItem(index, Outcome::Skipped);
        pump();
        return;
    }
    if (download->wasCancelled()) {
        if (m_state != State::Cancelled)
            requeue(index);
        noteProgress();
        // Resumed before this transfer had ended: its turn comes again now.
        pump();
        return;
    }
    if (!download->error().isEmpty()) {
        const int status = download->status();
        const bool passing = !download->isWriteFailure() && (status == 0 || status >= 500);
        if (passing && ++item.attempts < FileAttempts) {
            qCDebug(lcExport).noquote() << "again:" << item.path << "-" << download->error();
            requeue(index);
            pump();
            return;
        }
        const QString reason = failureText(download);
        finishItem(index, Outcome::Failed, reason);
        if (download->isWriteFailure())
            pauseFor(text(u"exportDiskFailed", download->error()));
        else
            pump();
        return;
    }
    qint64 size = QFileInfo(transfer.target).size();
    if (transfer.target != final) {
        if (transfer.existingSize >= 0 && size == transfer.existingSize) {
            // The store named no size, and the file there is as long: this item's.
            QFile::remove(transfer.target);
            item.bytes = size;
            finishItem(index, Outcome::Skipped);
            pump();
            return;
        }
        const QString path = freeName(index);
        // QFile::rename never replaces a file that is there.
        if (!QFile::rename(transfer.target, absolutePath(path))) {
            QFile::remove(transfer.target);
            finishItem(
                index, Outcome::Failed,
                text(u"exportWriteFailed",
                     QStringLiteral("cannot name the file %1").arg(QFileInfo(path).fileName())));
            pump();
            return;
        }
        m_names.reserve(path, item.key);
        item.path = path;
    }
    item.bytes = size;
    m_bytesDone += size;
    finishItem(index, Outcome::Done);
    pump();
}

QString MediaExport::freeName(int index) const
{
    const Item &item = m_items.at(index);
    for (int attempt = 2;; ++attempt) {
        const QString candidate = ExportNames::numbered(item.path, attempt);
        const QString absolute = absolutePath(candidate);
        if (!m_names.isHeldByOther(candidate, item.key) && !QFileInfo::exists(absolute) &&
            !QFileInfo(absolute).isSymLink())
            return candidate;
    }
}

QString MediaExport::failureText(const FileDownload *download) const
{
    if (download->isWriteFailure())
        return text(u"exportWriteFailed", download->error());
    if (download->status() > 0 && !FileDownload::isAcceptedStatus(download->status()))
        return StringCatalogue::value(m_language, u"exportHttpStatus", download->status());
    return text(u"exportDownloadFailed", download->error());
}

void MediaExport::finishItem(int index, Outcome outcome, const QString &reason)
{
    Item &item = m_items[index];
    switch (outcome) {
    case Outcome::Done:
        item.stage = Stage::Done;
        ++m_done;
        m_journal.setDone(item.key, item.path, item.bytes);
        break;
    case Outcome::Skipped:
        if (item.stage == Stage::Queued)
            --m_queued;
        item.stage = Stage::Skipped;
        ++m_skipped;
        m_journal.setDone(item.key, item.path, item.bytes);
        break;
    case Outcome::Failed:
        item.stage = Stage::Failed;
        ++m_failed;
        m_failures.append({item.path, reason});
        m_journal.setFailed(item.key, item.path, reason);
        qCDebug(lcExport).noquote() << "failed" << item.path << "-" << reason;
        break;
    }
    item.received = 0;
    item.total = -1;
    saveJournalSoon();
    noteProgress();
    Q_EMIT itemFinished(item.path, outcome, reason);
}

void MediaExport::requeue(int index)
{
    Item &item = m_items[index];
    item.stage = Stage::Queued;
    item.received = 0;
    item.total = -1;
    ++m_queued;
    m_nextQueued = std::min<qsizetype>(m_nextQueued, index);
}

void MediaExport::stopTransfers()
{
    // A cancelled transfer may end at once, from within cancel(), and leave the table.
    const QList<int> indices = m_active.keys();
    for (const int index : indices) {
        const auto found = m_active.constFind(index);
        if (found == m_active.cend())
            continue;
        if (found->download) {
            found->download->cancel();
            continue;
        }
        // An HD link on its way is not waited for.
        m_active.remove(index);
        if (m_state != State::Cancelled)
            requeue(index);
    }
}

void MediaExport::pause()
{
    if (m_state != State::Running)
        return;
    pauseFor(QString());
}

void MediaExport::pauseFor(const QString &reason)
{
    if (m_state != State::Running)
        return;
    m_pauseReason = reason;
    m_retryTimer.stop();
    m_estimate.reset();
    setState(State::Paused);
    if (m_planning) {
        Q_EMIT progressChanged();
        return;
    }
    stopTransfers();
    saveJournal();
    Q_EMIT progressChanged();
}

void MediaExport::resume()
{
    if (m_state != State::Paused)
        return;
    m_pauseReason.clear();
    setState(State::Running);
    Q_EMIT progressChanged();
    listNext();
    pump();
}

void MediaExport::cancel()
{
    if (!isActive())
        return;
    m_retryTimer.stop();
    m_pageCall.clear();
    m_pauseReason.clear();
    setState(State::Cancelled);
    stopTransfers();
    m_tick.stop();
    if (!m_planning)
        saveJournal();
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

void MediaExport::retryFailed()
{
    if (m_planning || m_failed == 0 || m_state == State::Idle)
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).stage == Stage::Failed) {
            m_items[i].attempts = 0;
            requeue(int(i));
        }
    }
    m_failed = 0;
    m_failures.clear();
    if (m_state == State::Paused) {
        Q_EMIT progressChanged();
        return;
    }
    m_pauseReason.clear();
    setState(State::Running);
    m_tick.start();
    Q_EMIT progressChanged();
    listNext();
    pump();
}

void MediaExport::maybeFinish()
{
    if (m_state != State::Running || m_planning || !m_listingDone || !m_active.isEmpty() ||
        m_queued > 0)
        return;
    saveJournal();
    if (m_state != State::Running)
        return;
    m_tick.stop();
    setState(State::Finished);
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

void MediaExport::endPlan()
{
    if (m_state != State::Running)
        return;
    setState(State::Finished);
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

qint64 MediaExport::bytesDone() const
{
    qint64 bytes = m_bytesDone;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        if (!it->sameAsExisting)
            bytes += m_items.at(it.key()).received;
    }
    return bytes;
}

bool MediaExport::isBytesTotalExact() const
{
    bool exact = false;
    bytesTotal(&exact);
    return exact && m_listingDone;
}

qint64 MediaExport::bytesTotal(bool *exact) const
{
    qint64 known = m_bytesDone;
    qint64 measuredBytes = m_bytesDone;
    int measured = m_done;
    int unknown = m_queued;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        const Item &item = m_items.at(it.key());
        if (item.total >= 0 && !it->sameAsExisting) {
            known += item.total;
            measuredBytes += item.total;
            ++measured;
        } else {
            ++unknown;
        }
    }
    if (exact)
        *exact = unknown == 0;
    if (unknown == 0)
        return known;
    if (measured == 0)
        return -1;
    // The files whose size is not known yet count as the average of those that are.
    const qint64 average = measuredBytes / measured;
    qint64 guessed = qint64(m_queued) * average;
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        const Item &item = m_items.at(it.key());
        if (item.total < 0 || it->sameAsExisting)
            guessed += std::max(average, item.received);
    }
    return known + guessed;
}

qint64 MediaExport::secondsLeft() const
{
    if (m_state != State::Running || !m_listingDone)
        return -1;
    const qint64 total = bytesTotal();
    if (total < 0)
        return -1;
    return m_estimate.secondsLeft(total - bytesDone());
}

QStringList MediaExport::currentFiles() const
{
    QList<int> indices = m_active.keys();
    std::sort(indices.begin(), indices.end());
    QStringList paths;
    for (const int index : indices)
        paths.append(m_items.at(index).path);
    return paths;
}

void MediaExport::noteProgress()
{
    m_progressDirty = true;
    if (!m_tick.isActive()) {
        m_progressDirty = false;
        Q_EMIT progressChanged();
    }
}

void MediaExport::saveJournalSoon()
{
    if (!m_planning && !m_journalTimer.isActive())
        m_journalTimer.start();
}

void MediaExport::saveJournal()
{
    m_journalTimer.stop();
    if (m_planning)
        return;
    QString error;
    if (!m_journal.save(&error)) {
        qCWarning(lcExport).noquote()
            << "cannot write the export's journal" << journalPath() << "-" << error;
        // Without it a later run would fetch again what this one has: better to stop now.
        pauseFor(text(u"exportJournalFailed", error));
    }
}
