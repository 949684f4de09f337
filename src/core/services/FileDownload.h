#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

// One plain GET of a media file into a local file, as the object store is met: no token
// and none of the cloud client's settings, only http and https addresses, a redirect
// followed only from https to https, at most `maximumBytes`, and given up when nothing
// arrives for `silenceMs`. The bytes go to a temporary file beside the target that takes
// the target's name only once the body is complete, so a broken transfer, a full disk or a
// cancel leaves no half file under that name (and no temporary one either).
class FileDownload : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qint64 maximumBytes = 0;
        int silenceMs = 0;
    };

    FileDownload(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~FileDownload() override;

    // Starts the transfer; `finished` follows exactly once, never from within this call.
    void start(const QUrl &url, const QString &target, const Limits &limits);
    void cancel();

    // The HTTP status of the final answer; 0 when none arrived.
    int status() const { return m_status; }
    // Empty when the file is complete under the target name.
    QString error() const { return m_error; }
    bool wasCancelled() const { return m_cancelled; }
    // The failure was the local file's (no room on the disk, a file too large for it, no
    // right to write there), not the transfer's: the next file would meet it as well.
    bool isWriteFailure() const { return m_writeFailed; }

    // 2xx but for a partial answer, which a request without a range never asks for.
    static bool isAcceptedStatus(int status);
    // Only http and https addresses with a host are fetched.
    static bool isFetchable(const QUrl &url);

Q_SIGNALS:
    // `total` is -1 while the size is not known.
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onMetaData();
    void onReadyRead();
    void onRedirected(const QUrl &target);
    void onFinished();
    void cutOff(const QString &why);
    bool writeAvailable();
    void finish(const QString &error);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QSaveFile *m_file = nullptr;
    QTimer *m_silence;
    QUrl m_url;
    QUrl m_current;
    QString m_target;
    Limits m_limits;
    qint64 m_received = 0;
    int m_redirects = 0;
    int m_status = 0;
    QString m_cutOff;
    QString m_error;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_writeFailed = false;
};
