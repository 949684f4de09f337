#pragma once

#include "ExportJournal.h"
#include "ExportNames.h"
#include "ExportOptions.h"
#include "MediaNameTemplate.h"
#include "TransferEstimate.h"
#include "gallery/MediaPaging.h"
#include "l10n/StringCatalogue.h"
#include "services/FileDownload.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class ApiCall;
class ApiService;
class QNetworkAccessManager;

// A bulk export of cameras' photos and videos into a folder, the one engine behind the
// program's export page and `zeroziz-cli export`.
//
// It walks each camera's media pages itself (60 at a time, newest first, as the gallery
// lists them), keeps the items of the chosen kinds and days, names each by the template
// (ExportNames makes every name the item's own), and fetches up to `jobs` files at once,
// each from its address or, with `hd`, from the HD link of an item that has an HD copy. A
// file is written beside its name and takes it only when complete (FileDownload), so no
// partial file ever carries a final name, and nothing that was there is ever replaced.
//
// What is done goes into the export's journal (ExportJournal), so the same export started
// again, in this run or a later one, skips what is complete: an item the journal names whose
// file is there at its size, or an item whose file is at its name with the size the object
// store gives for it (the transfer ends as soon as the store has said so). A file of that
// name with another size belongs to someone else: the item takes the next free name.
//
// A page the cloud fails is asked again three times, after 1, 2 and 4 seconds (retryDelayMs
// and its doubles), then the export pauses with the reason. A file that cannot be written
// (a full disk, a file too large for the file system) fails with its reason and the export
// pauses with it: the next file would fail the same way. Any other failure of a file is that
// file's, with its reason in failures(), once a transfer that broke off or met a passing
// failure of the store (5xx) has been tried three times; the others go on. Pausing ends the
// transfers under way (their files are fetched again on resuming); cancelling ends
// everything, and the journal keeps what was done.
class MediaExport : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Paused, Finished, Cancelled };
    Q_ENUM(State)
    enum class Outcome { Done, Skipped, Failed };
    Q_ENUM(Outcome)

    struct Failure {
        QString path;
        QString reason;
    };

    // The first request of a page and three more.
    static constexpr int PageAttempts = 4;
    // A file whose transfer broke, or that the store could not serve for a while (5xx), is
    // fetched twice more before it counts as failed.
    static constexpr int FileAttempts = 3;
    static constexpr int DefaultRetryDelayMs = 1000;
    // How often the figures are told while files travel.
    static constexpr int ProgressIntervalMs = 250;
    // How long what was done may wait before it is written to the journal.
    static constexpr int JournalDelayMs = 250;

    explicit MediaExport(QObject *parent = nullptr);
    ~MediaExport() override;

    // The cloud client the pages and HD links are asked through. Without one nothing starts;
    // when it goes, the export is cancelled.
    void setApi(ApiService *api);
    void setLanguage(StringCatalogue::Language language) { m_language = language; }
    void setJournalFolder(const QString &folder) { m_journalFolder = folder; }
    void setRetryDelayMs(int ms) { m_retryDelayMs = ms; }
    void setLimits(const FileDownload::Limits &limits) { m_limits = limits; }

    // Starts the export; false with the reason, in the language set, when it cannot start
    // (the options are refused, the folder cannot be used, the journal cannot be read).
    bool start(const ExportOptions &options, QString *error);
    // Walks the pages and names the items without fetching anything: planned() for each,
    // then finished(). At most `limit` names (0: all). The journal is read, not written.
    bool plan(const ExportOptions &options, int limit, QString *error);

    void pause();
    void resume();
    void cancel();
    // The items that failed go back to the queue; a finished or cancelled export runs again.
    void retryFailed();

    State state() const { return m_state; }
    bool isPlanning() const { return m_planning; }
    bool isActive() const { return m_state == State::Running || m_state == State::Paused; }
    // Why the export paused by itself; empty when it did not (or the user paused it).
    QString pauseReason() const { return m_pauseReason; }
    // Pages are still to be walked: the total may grow.
    bool isListing() const { return m_state != State::Idle && !m_listingDone; }

    int filesTotal() const { return int(m_items.size()); }
    int filesDone() const { return m_done; }
    int filesSkipped() const { return m_skipped; }
    int filesFailed() const { return m_failed; }
    int filesFinished() const { return m_done + m_skipped + m_failed; }
    // The bytes fetched of the files that were fetched (skipped ones count in neither).
    qint64 bytesDone() const;
    // The bytes of everything to fetch: the files done and under way, and for the rest the
    // average so far; -1 while nothing is known.
    qint64 bytesTotal() const { return bytesTotal(nullptr); }
    // The total is the sum of known sizes: the pages are walked and every file's size is known.
    bool isBytesTotalExact() const;
    // -1 while not known (pages still to walk, no pace yet).
    qint64 secondsLeft() const;
    // The files under way, by their relative paths.
    QStringList currentFiles() const;
    QList<Failure> failures() const { return m_failures; }
    // The destination as an absolute path, once started.
    QString destination() const { return m_destination; }
    QString journalPath() const { return m_journal.filePath(); }
    const ExportOptions &options() const { return m_options; }

Q_SIGNALS:
    void stateChanged();
    // The figures changed; at most every ProgressIntervalMs while files travel.
    void progressChanged();
    // A name a plan gave, relative to the destination.
    void planned(const QString &path);
    void itemFinished(const QString &path, MediaExport::Outcome outcome, const QString &reason);
    // The export ended: finished, cancelled, or a plan that is complete.
    void finished();

private:
    enum class Stage { Queued, Active, Done, Skipped, Failed };
    struct Item {
        QString imei;
        QString key;
        QString path;
        QVariantMap record;
        Stage stage = Stage::Queued;
        qint64 bytes = 0;
        qint64 received = 0;
        qint64 total = -1;
        int attempts = 0;
    };
    struct Transfer {
        QPointer<ApiCall> hdCall;
        QPointer<FileDownload> download;
        // Where the bytes go: the item's file, or, when a file of that name is there
        // already, a name beside it until the sizes have been compared.
        QString target;
        qint64 existingSize = -1;
        bool sameAsExisting = false;
    };

    bool begin(const ExportOptions &options, bool planning, int limit, QString *error);
    qint64 bytesTotal(bool *exact) const;
    void setState(State state);
    void listNext();
    void onPage(ApiCall *call, int page, const QVariantMap &reply);
    void pageFailed(const QString &reason);
    // An item of the export: named now, or, when the template names the visit, once its
    // visit is known (offer).
    void offer(const QVariantMap &record, const ExportOptions::Camera &camera);
    // Names the items of the visit that is open: its first capture is known.
    void closeVisit();
    void take(const QVariantMap &record, const ExportOptions::Camera &camera,
              const QDateTime &visitStart = QDateTime());
    bool inRange(const QVariantMap &record, bool *older) const;
    bool ofKind(const QVariantMap &record) const;
    void pump();
    void startItem(int index);
    void download(int index, const QString &url);
    void downloadEnded(int index, FileDownload *download);
    void finishItem(int index, Outcome outcome, const QString &reason = QString());
    void requeue(int index);
    void stopTransfers();
    void pauseFor(const QString &reason);
    void maybeFinish();
    void endPlan();
    QString freeName(int index) const;
    QString absolutePath(const QString &relative) const;
    QString failureText(const FileDownload *download) const;
    QString text(const char16_t *key) const;
    QString text(const char16_t *key, const QString &value) const;
    void noteProgress();
    void saveJournalSoon();
    void saveJournal();

    QPointer<ApiService> m_api;
    QNetworkAccessManager *m_network;
    StringCatalogue::Language m_language = StringCatalogue::Language::English;
    QString m_journalFolder;
    int m_retryDelayMs = DefaultRetryDelayMs;
    FileDownload::Limits m_limits;

    ExportOptions m_options;
    MediaNameTemplate m_template;
    QString m_destination;
    ExportJournal m_journal;
    ExportNames m_names;
    State m_state = State::Idle;
    bool m_planning = false;
    int m_planLimit = 0;
    QString m_pauseReason;

    // The walk of the pages.
    int m_cameraIndex = 0;
    MediaPaging m_paging;
    QPointer<ApiCall> m_pageCall;
    int m_pageAttempts = 0;
    bool m_listingDone = false;
    QTimer m_retryTimer;
    QSet<QString> m_seen;
    // With {visit}: the records of the camera's visit that is open (the pages come newest
    // first, so a visit's first capture is known only when an earlier one is further off than
    // the gap, or the camera's list ends), and the earliest capture of it so far.
    QList<QVariantMap> m_visit;
    QDateTime m_visitFirst;

    QList<Item> m_items;
    qsizetype m_nextQueued = 0;
    int m_queued = 0;
    QHash<int, Transfer> m_active;
    int m_done = 0;
    int m_skipped = 0;
    int m_failed = 0;
    qint64 m_bytesDone = 0;
    QList<Failure> m_failures;

    TransferEstimate m_estimate;
    QElapsedTimer m_clock;
    QTimer m_tick;
    bool m_progressDirty = false;
    QTimer m_journalTimer;
};
