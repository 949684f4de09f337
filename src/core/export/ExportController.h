#pragma once

#include "ExportOptions.h"
#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class MediaExport;

// The work of the export page: the choices (cameras, capture days, kinds, HD, the folder, the
// naming template, files at once), what is wrong with them as they are typed, the first
// three names they give, and the export itself (MediaExport) with its figures in the words
// the page shows, pause, resume, cancel and "retry failed".
//
// The export runs while the page is open; leaving it ends the export, and its journal keeps
// what was done, so the same choices started again fetch only what is missing.
class ExportController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // {imei, name} per camera of the list, in its order; it changes with the list only.
    Q_PROPERTY(QVariantList cameraChoices READ cameraChoices NOTIFY cameraListChanged)
    // Counts the changes of the choices, for bindings of isChosen().
    Q_PROPERTY(int revision READ revision NOTIFY choicesChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY choicesChanged)
    Q_PROPERTY(bool allChosen READ allChosen NOTIFY choicesChanged)
    // "YYYY-MM-DD", or empty for no limit.
    Q_PROPERTY(QString fromText READ fromText WRITE setFromText NOTIFY choicesChanged)
    Q_PROPERTY(QString toText READ toText WRITE setToText NOTIFY choicesChanged)
    // 0 photos and videos, 1 photos, 2 videos.
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY choicesChanged)
    Q_PROPERTY(bool hd READ hd WRITE setHd NOTIFY choicesChanged)
    Q_PROPERTY(QString nameTemplate READ nameTemplate WRITE setNameTemplate NOTIFY choicesChanged)
    Q_PROPERTY(QString destination READ destination WRITE setDestination NOTIFY choicesChanged)
    Q_PROPERTY(int jobs READ jobs WRITE setJobs NOTIFY choicesChanged)
    Q_PROPERTY(int maxJobs READ maxJobs CONSTANT)
    // What keeps the choices from starting, in the user's language; empty when they can.
    Q_PROPERTY(QString problem READ problem NOTIFY choicesChanged)
    // The first three names, relative to the folder.
    Q_PROPERTY(QStringList previewNames READ previewNames NOTIFY previewChanged)
    Q_PROPERTY(bool previewing READ isPreviewing NOTIFY previewChanged)
    // Why there is no preview (the cloud failed); empty otherwise.
    Q_PROPERTY(QString previewError READ previewError NOTIFY previewChanged)

    // The export: running or paused, then ended (finished or cancelled).
    Q_PROPERTY(bool running READ isRunning NOTIFY exportChanged)
    Q_PROPERTY(bool paused READ isPaused NOTIFY exportChanged)
    Q_PROPERTY(bool ended READ hasEnded NOTIFY exportChanged)
    Q_PROPERTY(bool cancelled READ wasCancelled NOTIFY exportChanged)
    Q_PROPERTY(QString pauseReason READ pauseReason NOTIFY exportChanged)
    Q_PROPERTY(int filesDone READ filesDone NOTIFY progressChanged)
    Q_PROPERTY(int filesSkipped READ filesSkipped NOTIFY progressChanged)
    Q_PROPERTY(int filesFailed READ filesFailed NOTIFY progressChanged)
    Q_PROPERTY(int filesTotal READ filesTotal NOTIFY progressChanged)
    Q_PROPERTY(bool listing READ isListing NOTIFY progressChanged)
    // From 0 to 1, by bytes where they are known, else by files.
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    // "12 / 147", "12 / 147+" while pages are still walked.
    Q_PROPERTY(QString filesText READ filesText NOTIFY progressChanged)
    // "45.2 MB / ~180.0 MB".
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY progressChanged)
    // "1:23"; empty while not known.
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY progressChanged)
    Q_PROPERTY(QStringList currentFiles READ currentFiles NOTIFY progressChanged)
    // {path, reason} per failed file.
    Q_PROPERTY(QVariantList failures READ failures NOTIFY progressChanged)
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY choicesChanged)
public:
    explicit ExportController(QObject *parent = nullptr);
    ~ExportController() override;

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    QVariantList cameraChoices() const;
    int revision() const { return m_revision; }
    Q_INVOKABLE bool isChosen(const QString &imei) const { return m_chosen.contains(imei); }
    int chosenCount() const;
    bool allChosen() const;
    QString fromText() const { return m_fromText; }
    void setFromText(const QString &text);
    QString toText() const { return m_toText; }
    void setToText(const QString &text);
    int kind() const { return int(m_options.kind); }
    void setKind(int kind);
    bool hd() const { return m_options.hd; }
    void setHd(bool hd);
    QString nameTemplate() const { return m_options.nameTemplate; }
    void setNameTemplate(const QString &text);
    QString destination() const { return m_options.destination; }
    void setDestination(const QString &folder);
    int jobs() const { return m_options.jobs; }
    void setJobs(int jobs);
    int maxJobs() const { return ExportOptions::MaxJobs; }
    QString problem() const;
    QStringList previewNames() const { return m_previewNames; }
    bool isPreviewing() const { return m_previewing; }
    QString previewError() const { return m_previewError; }

    bool isRunning() const;
    bool isPaused() const;
    bool hasEnded() const;
    bool wasCancelled() const;
    QString pauseReason() const;
    int filesDone() const;
    int filesSkipped() const;
    int filesFailed() const;
    int filesTotal() const;
    bool isListing() const;
    double fraction() const;
    QString filesText() const;
    QString bytesText() const;
    QString timeLeftText() const;
    QStringList currentFiles() const;
    QVariantList failures() const;
    QUrl folderUrl() const;

    // The folder the export goes to unless the user chooses another.
    static QString defaultDestination();
    // "1:23", "1:02:03".
    static QString durationText(qint64 seconds);

    // Only these cameras are chosen (the gallery's or the card's camera); empty: all.
    Q_INVOKABLE void preselect(const QStringList &imeis);
    Q_INVOKABLE void setChosen(const QString &imei, bool chosen);
    Q_INVOKABLE void chooseAll(bool chosen);
    // A folder from the folder dialog.
    Q_INVOKABLE void setDestinationUrl(const QUrl &url);

    // Starts the export with the choices; a refusal is told as a message.
    Q_INVOKABLE void start();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void retryFailed();
    // From an ended export back to the choices.
    Q_INVOKABLE void backToChoices();

    MediaExport *mediaExport() const { return m_export; }
    void setJournalFolder(const QString &folder);
    void setRetryDelayMs(int ms);
    // How long the choices rest before their preview is asked; 0 asks at once.
    void setPreviewDelayMs(int ms) { m_previewTimer.setInterval(ms); }

Q_SIGNALS:
    void camerasChanged();
    void choicesChanged();
    void cameraListChanged();
    void previewChanged();
    void exportChanged();
    void progressChanged();

protected:
    void leaving() override;

private:
    MediaExport *makeEngine();
    ExportOptions chosenOptions(QString *problem) const;
    void changed();
    void schedulePreview();
    void runPreview();
    void readCameras();
    StringCatalogue::Language language() const;

    QPointer<CameraProvider> m_cameras;
    QList<ExportOptions::Camera> m_all;
    QStringList m_chosen;
    bool m_preselected = false;
    QStringList m_preselection;
    QString m_fromText;
    QString m_toText;
    ExportOptions m_options;
    MediaExport *m_export;
    MediaExport *m_planner = nullptr;
    QStringList m_previewNames;
    bool m_previewing = false;
    QString m_previewError;
    QTimer m_previewTimer;
    QString m_journalFolder;
    int m_retryDelayMs = -1;
    int m_revision = 0;
};
