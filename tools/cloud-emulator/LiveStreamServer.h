#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <memory>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GstRTSPServer GstRTSPServer;

// The cameras' live streams: GStreamer's RTSP server on 127.0.0.1, run by a
// GLib main loop on a thread of its own, with one mount point per camera,
// "/live/IMEI" (a query string after it is ignored, as the client appends
// one to every opening).
//
// Each viewer gets a pipeline of its own, so that its picture starts at
// once with a key frame: a moving test picture with the camera's name and a
// running clock (local time, to the millisecond) along the bottom, and the
// moment each frame goes to the encoder as a TimeCode band along the top.
// H.264 (constrained baseline) is encoded for the lowest delay: x264's
// zero-latency tuning, no B-frames, a key frame every ten frames, and the
// parameter sets repeated before every key frame.
class LiveStreamServer {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;
    static constexpr int Fps = 25;

    LiveStreamServer();
    ~LiveStreamServer();
    LiveStreamServer(const LiveStreamServer &) = delete;
    LiveStreamServer &operator=(const LiveStreamServer &) = delete;

    // Listens on 127.0.0.1 (`port` 0 picks a free one). GStreamer must be
    // initialised.
    bool start(quint16 port, QString &error);
    quint16 port() const { return m_port; }

    // Serves /live/IMEI, showing `name`; again for a known camera, renames it.
    void addStream(const QString &imei, const QString &name);

    // Per camera: `plays` (PLAY requests since the last clear) and
    // `viewers` (connections that played it and are still open).
    QJsonObject stats() const;
    void clearPlays();
    // Closes the connections of the camera's viewers, as a camera that loses its uplink
    // does; how many there were. The closing happens on the server's thread, soon after.
    int cut(const QString &imei);

    // Called from the server's thread.
    struct Stream;
    void countPlay(void *client, const QString &imei);
    void countClosed(void *client);
    bool isPlaying(void *client, const QString &imei) const;

private:
    GMainContext *m_context = nullptr;
    GMainLoop *m_loop = nullptr;
    GstRTSPServer *m_server = nullptr;
    std::thread m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<Stream>> m_streams; // by IMEI
    QHash<QString, int> m_plays;
    QHash<QString, int> m_viewers;
    QHash<void *, QString> m_playing; // client -> IMEI
};
