#pragma once

#include "services/PageController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ApiCall;
class ApiService;

// The work of the live view page: asking the cloud to start the camera's
// stream, the address and options the page's player opens, the page's three
// states (connecting, playing, error), the snapshot's file and its way into
// the photo gallery with its messages, and telling the cloud to stop the
// stream when the page is left.
//
// Once the page was left nothing changes and nothing is said; the reply to a
// start still on its way goes nowhere. The stream's own client sends the start
// and the stop, because the stop outlives the page and must come after the
// start: when the page is left, that client leaves this object and deletes
// itself once the stop has ended (within the client's deadline); a start still
// on its way is waited for before the stop is sent, so that the stop cannot
// reach the cloud before the start and leave the camera streaming.
class LiveViewController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera's `bindImei`, sent as `imei`.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // From the start until the first picture or an error.
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY connectingChanged)
    // The first picture has been shown.
    Q_PROPERTY(bool started READ isStarted NOTIFY startedChanged)
    // What went wrong, in the words to show; empty while all is well.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // How long the opened stream may take to show its first picture before the
    // page gives up with an error; 0 waits for ever.
    Q_PROPERTY(int pictureDeadlineMs READ pictureDeadlineMs WRITE setPictureDeadlineMs NOTIFY
                   pictureDeadlineMsChanged)
    // Where snapshots are written: the application's temporary folder.
    Q_PROPERTY(QString snapshotFolder READ snapshotFolder WRITE setSnapshotFolder NOTIFY
                   snapshotFolderChanged)

    // The player's configuration for live streams.
    Q_PROPERTY(QString playerTitle READ playerTitle CONSTANT)
    Q_PROPERTY(QString playerLogLevel READ playerLogLevel CONSTANT)
    Q_PROPERTY(int playerBufferSize READ playerBufferSize CONSTANT)
    Q_PROPERTY(QStringList allowedProtocols READ allowedProtocols CONSTANT)

public:
    // A camera that has not sent a picture by then is not going to: the RTSP
    // socket's own time-out (15 s) ends a silent server, this ends a stream that
    // talks but never shows anything.
    static constexpr int DefaultPictureDeadlineMs = 20000;

    explicit LiveViewController(QObject *parent = nullptr);
    // Leaves, if the page did not.
    ~LiveViewController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    bool isConnecting() const { return m_connecting; }
    bool isStarted() const { return m_started; }
    QString errorText() const { return m_errorText; }
    int pictureDeadlineMs() const { return m_pictureDeadlineMs; }
    void setPictureDeadlineMs(int ms);
    QString snapshotFolder() const { return m_snapshotFolder; }
    void setSnapshotFolder(const QString &folder);

    QString playerTitle() const;
    QString playerLogLevel() const;
    int playerBufferSize() const;
    QStringList allowedProtocols() const;

    // Asks the cloud for the stream: ends with openRequested, or with the error
    // state ("Could not get stream URL" for a reply without an address, the
    // request's error for a request that failed).
    Q_INVOKABLE void initStream();
    // The player's video width changed: the first width above 0 ends connecting.
    Q_INVOKABLE void videoWidthReported(int width);
    // The player failed (it could not open the stream, it has no picture, the
    // stream was cut off): the error state with the player's words.
    Q_INVOKABLE void playbackFailed(const QString &message);

    // The snapshot's file: a new name in the snapshot folder, which is made
    // ready for it. Empty after a failure (its message has been said).
    Q_INVOKABLE QString beginSnapshot();
    // The player wrote the snapshot to `path`: hands it to the photo gallery;
    // ends with the saved or the failed message, unless the page was left.
    Q_INVOKABLE void finishSnapshot(const QString &path);
    // The player wrote no snapshot: it had no picture (`noFrame`), or the file
    // could not be written (`reason`). Ends with the failed message.
    Q_INVOKABLE void snapshotNotTaken(bool noFrame, const QString &reason);

    // The texts of the page's snack messages: the saved one in green for
    // SnapshotSavedMs, the failed one as an error.
    static constexpr int SnapshotSavedMs = 4000;
    static QString snapshotSavedText();
    static QString snapshotFailedText(const QString &reason);
    static QString noFrameReason();

Q_SIGNALS:
    void imeiChanged();
    void connectingChanged();
    void startedChanged();
    void errorTextChanged();
    void pictureDeadlineMsChanged();
    void snapshotFolderChanged();
    // Open `url` with `options` in the player now.
    void openRequested(const QUrl &url, const QVariantMap &options);
    // The stream gave no picture in time: stop the player.
    void stopRequested();

protected:
    // Sends the stop; the player has been released by then.
    void leaving() override;

private:
    void streamAnswered(const QVariantMap &reply);
    void fail(const QString &message);
    void setConnecting(bool connecting);
    void snapshotFailed(const QString &reason);

    QString m_imei;
    bool m_connecting = true;
    bool m_started = false;
    bool m_asked = false;
    QString m_errorText;
    int m_pictureDeadlineMs = DefaultPictureDeadlineMs;
    QString m_snapshotFolder;
    // The stream's client: the start and the stop.
    ApiService *m_stream;
    QPointer<ApiCall> m_startCall;
    QTimer m_pictureDeadline;
};
