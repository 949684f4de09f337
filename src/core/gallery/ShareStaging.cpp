#include "ShareStaging.h"

#include "LocalMediaService.h"
#include "gallery/MediaFileName.h"
#include "platform/PrivateFolder.h"
#include "services/FileDownload.h"
#include "services/MediaCall.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantList>

struct ShareStaging::Run {
    QStringList urls;
    qsizetype next = 0;
    QString folder;
    QStringList files;
    int skipped = 0;
};

ShareStaging::ShareStaging(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_maximumBytes(LocalMediaService::MaxDownloadBytes),
      m_silenceMs(LocalMediaService::SilenceTimeoutMs)
{}

ShareStaging::~ShareStaging() = default;

QString ShareStaging::stagingFolder()
{
    return PrivateFolder::inCache(QStringLiteral("share"));
}

void ShareStaging::removeStagedFolders(const QString &parent)
{
    const QStringList earlier =
        QDir(parent).entryList({QLatin1String(FolderPrefix) + QLatin1Char('*')},
                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &name : earlier)
        QDir(parent + QLatin1Char('/') + name).removeRecursively();
}

QString ShareStaging::makeShareFolder(QString *error)
{
    const QString parent = stagingFolder();
    const QString problem = PrivateFolder::prepare(parent);
    if (!problem.isEmpty()) {
        *error = QStringLiteral("Cannot make a folder for the shared photos: %1").arg(problem);
        return QString();
    }
    // The photos of the share before are done with by now: the file manager showed them
    // and the clipboard that named them is this share's.
    removeStagedFolders(parent);
    // A new name made by the system in one step, closed to others.
    QTemporaryDir folder(parent + QLatin1Char('/') + QLatin1String(FolderPrefix) +
                         QStringLiteral("XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("Cannot make a folder for the shared photos: %1")
                     .arg(folder.errorString());
        return QString();
    }
    // The files must outlive this call: the share sheet hands them on.
    folder.setAutoRemove(false);
    return folder.path();
}

MediaCall *ShareStaging::stagePhotos(const QStringList &urls)
{
    auto *call = new MediaCall(this);
    auto run = std::make_shared<Run>();
    for (const QString &url : urls) {
        if (!url.isEmpty())
            run->urls.append(url);
    }
    // Settle on the next turn at the earliest, so the caller has attached its handlers.
    QTimer::singleShot(0, call, [this, call, run] { next(call, run); });
    return call;
}

void ShareStaging::next(MediaCall *call, const std::shared_ptr<Run> &run)
{
    if (call->cancelRequested()) {
        call->failCancelled();
        return;
    }
    if (run->next >= run->urls.size()) {
        if (run->files.isEmpty() && !run->folder.isEmpty()) {
            QDir(run->folder).removeRecursively();
            run->folder.clear();
        }
        call->succeed({{QStringLiteral("files"), run->files},
                       {QStringLiteral("folder"), run->folder},
                       {QStringLiteral("skipped"), run->skipped}});
        return;
    }
    if (run->folder.isEmpty()) {
        QString error;
        run->folder = makeShareFolder(&error);
        if (run->folder.isEmpty()) {
            call->fail(error);
            return;
        }
    }

    const QString url = run->urls.at(run->next++);
    const QString name = MediaFileName::forSharing(url);
    QString target;
    for (int attempt = 1; target.isEmpty() || QFileInfo::exists(target); ++attempt)
        target = run->folder + QLatin1Char('/') + MediaFileName::numbered(name, attempt);

    auto *download = new FileDownload(m_network, call);
    connect(download, &FileDownload::progress, call, &MediaCall::setProgress);
    connect(call, &MediaCall::cancelling, download, &FileDownload::cancel);
    connect(download, &FileDownload::finished, call, [this, call, run, download, target] {
        download->deleteLater();
        if (download->wasCancelled()) {
            call->failCancelled();
            return;
        }
        const bool answered = download->status() != 0;
        if (answered && download->status() != 200) {
            // Also a 2xx that is not 200: the photo is left out.
            QFile::remove(target);
            ++run->skipped;
        } else if (!download->error().isEmpty()) {
            call->fail(download->error());
            return;
        } else {
            run->files.append(target);
        }
        next(call, run);
    });
    download->start(QUrl(url), target, {m_maximumBytes, m_silenceMs});
}
