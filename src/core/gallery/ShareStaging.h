#pragma once

#include "services/MediaCall.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FileDownload;
class QNetworkAccessManager;

// Fetches the photos to be shared into a new folder of their own, named "share_" and a
// random part, in the user's own staging folder (PrivateFolder, never the temporary folder
// all users share), each under the last part of its address's path, made safe and unique
// within the folder. Each new staging removes the folders of the ones before. Each photo is a plain GET with the
// download rules of the local media store (no token, bounded, a deadline on silence); one
// the object store does not answer with status 200 is left out without a word, while a
// failed transfer fails the whole operation.
class ShareStaging : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr const char *FolderPrefix = "share_";

    explicit ShareStaging(QObject *parent = nullptr);
    ~ShareStaging() override;

    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }
    void setSilenceTimeout(int ms) { m_silenceMs = ms; }

    // One after another; settles with { files, folder, skipped } (no files when none
    // could be fetched, and then no folder is left either).
    Q_INVOKABLE MediaCall *stagePhotos(const QStringList &urls);

    // The folder the "share_…" folders are made in.
    static QString stagingFolder();
    // A new, empty folder "share_…" in stagingFolder(), the earlier ones removed; empty with
    // `error` set when none can be made.
    static QString makeShareFolder(QString *error);
    // Removes the "share_…" folders in `parent`.
    static void removeStagedFolders(const QString &parent);

private:
    struct Run;
    void next(MediaCall *call, const std::shared_ptr<Run> &run);

    QNetworkAccessManager *m_network;
    qint64 m_maximumBytes;
    int m_silenceMs;
};
