#pragma once

#include "MpvOptions.h"

#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

class MpvCore;
struct mpv_event;

// A video player and its picture in one Qt Quick item: libmpv decodes on its
// own threads and draws into the item through its render API (OpenGL, or the
// software API when the scene graph is not OpenGL). The item fills its area
// with the picture fitted inside, on black.
//
// The configuration (title, logLevel, bufferSize, allowedProtocols,
// networkTimeout, options) is read once, when the player is created at the end
// of the item's construction; later changes are not applied. Options are
// written as for the mpv command line and mapped by MpvOptions::adapt; an
// option mpv refuses is left out with a line in the debug log, never stopping
// playback.
//
// open() plays a URL at once (http, https, rtsp, rtsps or a local file); a
// file is loaded only once the item's renderer exists (mpv plays a file loaded
// earlier without a picture), so a player that is never shown never opens its
// URL. release() ends playback and gives up mpv for good: a released player
// ignores open(), so a preparation that finishes after its page moved on
// cannot start it again; the item itself goes when its owner destroys it.
class VideoPlayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // Configuration, read when the player is created.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY configurationChanged)
    // The least severe of mpv's messages that reach the debug log: "no",
    // "fatal", "error", "warn", "info", "v", "debug" or "trace".
    Q_PROPERTY(QString logLevel READ logLevel WRITE setLogLevel NOTIFY configurationChanged)
    // Bytes of the demuxer's buffer ahead of and behind the play position.
    Q_PROPERTY(int bufferSize READ bufferSize WRITE setBufferSize NOTIFY configurationChanged)
    Q_PROPERTY(QStringList allowedProtocols READ allowedProtocols WRITE setAllowedProtocols NOTIFY
                   configurationChanged)
    // Seconds before a URL that does not answer fails; 0 waits for ever.
    Q_PROPERTY(
        int networkTimeout READ networkTimeout WRITE setNetworkTimeout NOTIFY configurationChanged)
    // Further mpv options, as for the mpv command line ({"cache": "no"}).
    Q_PROPERTY(QVariantMap options READ options WRITE setOptions NOTIFY configurationChanged)

    // What plays: writing `source` opens it with `fileOptions`.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(
        QVariantMap fileOptions READ fileOptions WRITE setFileOptions NOTIFY fileOptionsChanged)

    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Loaded, not paused and not at its end.
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    // Seconds.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    // Seconds; 0 while unknown and for live streams.
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // The source is a live stream (RTSP): it has no duration, and its end is
    // a failure, not the end of media.
    Q_PROPERTY(bool live READ isLive NOTIFY sourceChanged)
    Q_PROPERTY(bool seekable READ seekable NOTIFY seekableChanged)
    // 0 to 100.
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    // The picture's size in pixels as shown (after aspect correction); 0 until
    // the first frame has been decoded.
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoWidthChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoHeightChanged)
    // The text of the last failure, in the user's language; empty otherwise.
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    Q_PROPERTY(SnapshotError snapshotError READ snapshotError NOTIFY snapshotFinished)
    Q_PROPERTY(QString snapshotErrorString READ snapshotErrorString NOTIFY snapshotFinished)
    Q_PROPERTY(bool released READ isReleased NOTIFY statusChanged)

public:
    enum Status {
        Idle,     // nothing opened, or stopped
        Loading,  // opening the source
        Ready,    // loaded: playing or paused
        Ended,    // stopped on the last frame at the end of the media
        Failed,   // see errorString
        Released, // mpv given up; nothing plays again
    };
    Q_ENUM(Status)
    enum SnapshotError {
        NoSnapshotError,
        NoFrame,     // no picture to take
        WriteFailed, // the file could not be written; see snapshotErrorString
    };
    Q_ENUM(SnapshotError)

    static const QStringList DefaultAllowedProtocols;

    explicit VideoPlayer(QQuickItem *parent = nullptr);
    ~VideoPlayer() override;

    QString title() const { return m_configuration.title; }
    void setTitle(const QString &title);
    QString logLevel() const { return m_logLevel; }
    void setLogLevel(const QString &level);
    int bufferSize() const { return int(m_configuration.bufferSize); }
    void setBufferSize(int bytes);
    QStringList allowedProtocols() const { return m_configuration.allowedProtocols; }
    void setAllowedProtocols(const QStringList &protocols);
    int networkTimeout() const { return m_configuration.networkTimeout; }
    void setNetworkTimeout(int seconds);
    QVariantMap options() const { return m_configuration.extra; }
    void setOptions(const QVariantMap &options);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QVariantMap fileOptions() const { return m_fileOptions; }
    void setFileOptions(const QVariantMap &options);

    Status status() const { return m_status; }
    bool playing() const;
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    bool isLive() const;
    bool seekable() const { return m_seekable; }
    int volume() const { return m_volume; }
    void setVolume(int volume);
    bool muted() const { return m_muted; }
    void setMuted(bool muted);
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    QString errorString() const { return m_errorString; }
    SnapshotError snapshotError() const { return m_snapshotError; }
    QString snapshotErrorString() const { return m_snapshotErrorString; }
    bool isReleased() const { return m_status == Released; }

    // Opens `url` with the per-file `fileOptions` (written as `options` are)
    // and plays it at once. Options of the previous source are undone first.
    Q_INVOKABLE void open(const QUrl &url, const QVariantMap &fileOptions = {});
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void togglePause();
    // To `seconds` from the start.
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void stop();
    // Writes the current frame at the video's size as a JPEG file at
    // `filePath`, whole or not at all. False (with snapshotError) when there
    // is no frame or the file could not be written.
    Q_INVOKABLE bool snapshot(const QString &filePath);
    // The same without waiting: mpv takes the frame when its core gets to it and the file is
    // written on a worker thread, then snapshotDone follows. A synchronous snapshot holds up
    // the window while mpv's core waits for the very frame the window would draw, which
    // stalls a live stream and leaves it further behind. False at once (with snapshotError)
    // when there is no frame; false without a change while another one is on its way.
    Q_INVOKABLE bool requestSnapshot(const QString &filePath);
    // Ends playback and gives up mpv; the render context goes on the render
    // thread, before the core.
    Q_INVOKABLE void release();
    // A position or duration as the controls show it ("1:05").
    Q_INVOKABLE QString timeText(double seconds) const;

Q_SIGNALS:
    void configurationChanged();
    void sourceChanged();
    void fileOptionsChanged();
    void statusChanged();
    void playingChanged();
    void pausedChanged();
    void positionChanged();
    void durationChanged();
    void seekableChanged();
    void volumeChanged();
    void mutedChanged();
    void videoWidthChanged();
    void videoHeightChanged();
    void errorStringChanged();
    void snapshotFinished();
    // The media played to its end; the player stays paused on the last frame.
    void endReached();
    // Opening or playing failed; `message` is in the user's language.
    void failed(const QString &message);
    // A requested snapshot ended: written to `filePath`, or not (snapshotError says why).
    void snapshotDone(const QString &filePath, bool written);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private Q_SLOTS:
    void rendererReported(bool ready);
    void rendererLost();
    void drainEvents();

private:
    static void onWakeup(void *player);
    void createCore();
    void startPendingOpen();
    void resumeLater();
    void applyFileOptions();
    void restoreFileOptions();
    void handleEvent(const mpv_event &event);
    void handlePropertyChange(const mpv_event &event);
    void handleEndFile(const mpv_event &event);
    void handleEndOfMedia();
    void fail(const QString &message);
    bool hasFrame() const;
    void finishSnapshot(SnapshotError error, const QString &reason);
    void snapshotReplied(const mpv_event &event);
    void setStatus(Status status);
    void setVideoSize(int width, int height);
    void resetPlaybackState();
    // Asynchronous; mpv's reply carries `replyTag`.
    void command(const QStringList &arguments, quint64 replyTag = 0);
    bool sceneGraphIsOpenGL() const;
    // For the picture's node, during synchronisation: the core to draw, or null once
    // released.
    std::shared_ptr<MpvCore> coreForRenderer() const;

    MpvOptions::Configuration m_configuration;
    QString m_logLevel = QStringLiteral("error");
    std::shared_ptr<MpvCore> m_core;
    // The lavf options of the configuration, merged into per-file ones.
    MpvOptions::List m_creationLavf;
    // Per-file options set on mpv, with the values they replaced.
    MpvOptions::List m_restoreOptions;

    QUrl m_source;
    QVariantMap m_fileOptions;
    bool m_openPending = false;
    // Where to take up the source again once a new render context exists,
    // after the old one went (mpv ends a file whose picture it loses).
    double m_resumeAt = -1;
    bool m_resumePaused = false;
    bool m_rendererReady = false;
    // Loads issued whose start mpv has not reported yet; the events of a file
    // that a later load replaces are stale.
    int m_startsAwaited = 0;
    qint64 m_currentEntry = -1;
    std::atomic_bool m_eventsPosted{false};

    Status m_status = Idle;
    bool m_paused = false;
    bool m_atEnd = false;
    double m_position = 0;
    double m_duration = 0;
    bool m_seekable = false;
    int m_volume = 100;
    bool m_muted = false;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    QString m_errorString;
    SnapshotError m_snapshotError = NoSnapshotError;
    QString m_snapshotErrorString;
    // Where the requested snapshot goes; empty when none is on its way.
    QString m_snapshotPath;
};
