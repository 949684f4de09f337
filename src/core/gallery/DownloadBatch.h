#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ApiService;
class LocalMediaService;
class MediaCall;

// The gallery's download of the selected records, one after another: each from its
// `filePath`, or from the HD link the cloud gives when the record has an HD copy, under the
// last part of that address (made safe), through the local media store, which hands it to
// the photo gallery and records it. A record that fails is written to the debug log and
// reported by `itemFailed`, and the batch goes on; `finished` follows the last record,
// whatever became of the single ones (the page then shows downloadTaskAdded and reloads
// its local list), or a cancel (the page shows downloadCancelled).
//
// Records handed to start() while a batch runs join its end: downloads never run side by
// side. cancel() stops the file under way (nothing of it is kept) and the ones after it.
//
// The HD links are asked through the page's cloud client where the page gives one (setApi);
// once that client is gone, a record with an HD copy is fetched from its normal address.
class DownloadBatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The gallery's controller runs the batch")
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY progressChanged)
    // The file under way counted from 1 ("3 of 12"), and the records of the batch.
    Q_PROPERTY(int current READ current NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(int succeeded READ succeeded NOTIFY progressChanged)
    Q_PROPERTY(int failed READ failed NOTIFY progressChanged)
    Q_PROPERTY(QString currentFileName READ currentFileName NOTIFY progressChanged)
    // The current file's bytes; the total is -1 while not known.
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY progressChanged)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY progressChanged)
    // The whole batch from 0 to 1, the current file counted by its bytes when known.
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    // "3 / 12".
    Q_PROPERTY(QString countText READ countText NOTIFY progressChanged)
    // "1.2 MB / 3.4 MB", "1.2 MB" while the size is not known, empty between files.
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY progressChanged)
public:
    explicit DownloadBatch(QObject *parent = nullptr);
    ~DownloadBatch() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    bool isRunning() const { return m_running; }
    int current() const { return m_running ? m_index + 1 : 0; }
    int total() const { return int(m_records.size()); }
    int succeeded() const { return m_succeeded; }
    int failed() const { return m_failed; }
    QString currentFileName() const { return m_fileName; }
    qint64 bytesReceived() const { return m_received; }
    qint64 bytesTotal() const { return m_total; }
    double fraction() const;
    QString countText() const;
    QString bytesText() const;

    // The records in list order. An empty list starts nothing.
    Q_INVOKABLE void start(const QVariantList &records);
    Q_INVOKABLE void cancel();

    // "1.2 MB": bytes in the units a file manager uses.
    static QString sizeText(qint64 bytes);

    LocalMediaService *localMedia() const { return m_localMedia; }
    // The cloud client the HD links are asked through, instead of the batch's own.
    void setApi(ApiService *api);

Q_SIGNALS:
    void imeiChanged();
    void progressChanged();
    void itemFinished(const QString &id, const QString &localPath);
    void itemFailed(const QString &id, const QString &error);
    void finished(bool cancelled);

private:
    void runNext();
    void download(const QVariantMap &record, const QString &url);
    void itemDone(const QVariantMap &record, const QString &localPath, const QString &error);
    void end(bool cancelled);

    QPointer<ApiService> m_api;
    QPointer<ApiService> m_ownApi;
    LocalMediaService *m_localMedia;
    QString m_imei;
    QList<QVariantMap> m_records;
    int m_index = 0;
    bool m_running = false;
    bool m_cancelled = false;
    int m_succeeded = 0;
    int m_failed = 0;
    QString m_fileName;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QPointer<QObject> m_step;
};
