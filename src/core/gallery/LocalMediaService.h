#pragma once

#include "platform/AppSettings.h"
#include "services/MediaCall.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

// The photos and videos the user downloaded: each is fetched into the application's
// temporary folder, handed to the system photo gallery and remembered per camera in the
// preferences store (AppSettings::localMedia) as a list of texts, one local media record
// (the cloud record with `localPath` and `downloadTime` added) as JSON each.
//
// Files: the folder holds one subfolder per source address, named after a digest of it, and
// the file under the name the caller gives, made safe. Two items whose addresses end in the
// same name so keep their own files, and a second download of the same address reuses the
// file already there without fetching it again.
//
// Records: at most one per `id`, compared as a JSON value (the number 42 and the text "42"
// are different ids); a new download of the same id replaces the older record and moves it
// to the end. An entry that is not a JSON object is kept as it is and skipped.
//
// saveMedia, getLocalMedia and deleteMedias answer at once; downloadMedia finishes later.
class LocalMediaService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder CONSTANT)
public:
    // Camera videos are short, but an HD copy can be large; beyond this something is wrong.
    static constexpr qint64 MaxDownloadBytes = 2ll * 1024 * 1024 * 1024;
    static constexpr int SilenceTimeoutMs = 30000;

    explicit LocalMediaService(QObject *parent = nullptr);
    ~LocalMediaService() override;

    // The application's temporary folder: a folder of this user's own in the user's cache
    // location (PrivateFolder).
    static QString defaultFolder();
    // `folder` ready for use (PrivateFolder::prepare): made if missing, this user's own,
    // closed to others, no link. Empty with `error` set when it cannot be used.
    static QString prepareFolder(const QString &folder, QString *error);
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }
    void setSilenceTimeout(int ms) { m_silenceMs = ms; }

    // Fetches `url` (unless its file is here already), hands the file to the photo gallery
    // (as a video when `fileType` is "1") and records it. Settles with { localPath,
    // galleryPath }, or with the error; a record is stored only when every step succeeded.
    // Cancelling stops the transfer; once the file is complete the rest runs to its end.
    Q_INVOKABLE MediaCall *downloadMedia(const QString &fileName, const QString &imei,
                                         const QVariantMap &record, const QString &url);
    // Records `record` (which holds `localPath`) with the current `downloadTime`. Empty on
    // success, else the error.
    Q_INVOKABLE QString saveMedia(const QString &imei, const QVariantMap &record);
    // The camera's local media records, newest download first.
    Q_INVOKABLE QVariantList getLocalMedia(const QString &imei) const;
    // Forgets the records whose `id`, in its text form, is among `ids`; the files stay.
    // Empty on success, else the error.
    Q_INVOKABLE QString deleteMedias(const QString &imei, const QStringList &ids);

    // Where the file of `url` named `fileName` is kept.
    QString localPathFor(const QString &fileName, const QString &url) const;

    // "2025-03-08T14:05:09.123", followed by `microseconds` (those beyond the milliseconds,
    // 0 to 999) in three digits when they are not zero: "2025-03-08T14:05:09.123456".
    static QString downloadTimeText(const QDateTime &localTime, int microseconds);
    static QString downloadTimeNow();

private:
    void handOver(MediaCall *call, const QString &imei, const QVariantMap &record,
                  const QString &path);
    void failCall(MediaCall *call, const QString &error);
    bool writeEntries(const QString &imei, const QStringList &entries, QString *error);
    // The folder ready for use: made if missing, this user's own, closed to others.
    QString preparedFolder(QString *error) const;

    AppSettings m_settings;
    QNetworkAccessManager *m_network;
    QString m_folder;
    qint64 m_maximumBytes = MaxDownloadBytes;
    int m_silenceMs = SilenceTimeoutMs;
};
