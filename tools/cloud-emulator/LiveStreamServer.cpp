#include "LiveStreamServer.h"

#include "TimeCode.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutexLocker>

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <gst/video/video.h>

namespace {

const char *const LivePrefix = "/live/";

// The picture a viewer's pipeline makes. Caps before the overlay fix the
// format, so that the time code is written into planar 4:2:0 right before
// the encoder.
QByteArray launchLine()
{
    return QStringLiteral(
               "( videotestsrc is-live=true pattern=ball animation-mode=wall-time "
               "background-color=0xff1f3b2c foreground-color=0xffe6d3a3 "
               "! video/x-raw,format=I420,width=%1,height=%2,framerate=%3/1 "
               "! textoverlay name=label valignment=bottom halignment=left shaded-background=true "
               "! x264enc name=enc tune=zerolatency speed-preset=ultrafast key-int-max=10 "
               "threads=1 "
               "bitrate=2500 "
               "! video/x-h264,profile=constrained-baseline "
               "! rtph264pay name=pay0 pt=96 config-interval=-1 aggregate-mode=zero-latency )")
        .arg(LiveStreamServer::Width)
        .arg(LiveStreamServer::Height)
        .arg(LiveStreamServer::Fps)
        .toUtf8();
}

} // namespace

struct LiveStreamServer::Stream {
    LiveStreamServer *server = nullptr;
    QString imei;
    QMutex mutex;
    QByteArray name; // UTF-8
};

namespace {

QByteArray streamName(LiveStreamServer::Stream *stream)
{
    QMutexLocker lock(&stream->mutex);
    return stream->name;
}

// Before the overlay draws a frame: the camera's name and the clock.
GstPadProbeReturn updateLabel(GstPad *pad, GstPadProbeInfo *, gpointer data)
{
    auto *stream = static_cast<LiveStreamServer::Stream *>(data);
    const QByteArray text =
        streamName(stream) + '\n' +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    GstObject *overlay = gst_pad_get_parent(pad);
    if (overlay) {
        // The overlay reads Pango markup; a camera's name is only ever text.
        gchar *escaped = g_markup_escape_text(text.constData(), -1);
        g_object_set(overlay, "text", escaped, NULL);
        g_free(escaped);
        gst_object_unref(overlay);
    }
    return GST_PAD_PROBE_OK;
}

// Right before the encoder: the moment the frame is sent, as a time code.
GstPadProbeReturn stampTime(GstPad *pad, GstPadProbeInfo *info, gpointer)
{
    GstBuffer *buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return GST_PAD_PROBE_OK;
    GstVideoInfo videoInfo;
    const bool known = gst_video_info_from_caps(&videoInfo, caps);
    gst_caps_unref(caps);
    GstVideoFrame frame;
    if (!known || GST_VIDEO_INFO_FORMAT(&videoInfo) != GST_VIDEO_FORMAT_I420 ||
        !gst_video_frame_map(&frame, &videoInfo, buffer, GST_MAP_WRITE))
        return GST_PAD_PROBE_OK;
    TimeCode::paintI420(static_cast<quint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                        GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0),
                        static_cast<quint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 1)),
                        GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 1),
                        static_cast<quint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 2)),
                        GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 2), GST_VIDEO_FRAME_WIDTH(&frame),
                        GST_VIDEO_FRAME_HEIGHT(&frame), g_get_real_time() / 1000);
    gst_video_frame_unmap(&frame);
    return GST_PAD_PROBE_OK;
}

void addProbe(GstElement *bin, const char *name, const char *padName, GstPadProbeCallback callback,
              gpointer data)
{
    GstElement *element = gst_bin_get_by_name(GST_BIN(bin), name);
    if (!element)
        return;
    GstPad *pad = gst_element_get_static_pad(element, padName);
    if (pad) {
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, callback, data, nullptr);
        gst_object_unref(pad);
    }
    gst_object_unref(element);
}

void configureMedia(GstRTSPMediaFactory *, GstRTSPMedia *media, gpointer data)
{
    GstElement *bin = gst_rtsp_media_get_element(media);
    if (!bin)
        return;
    GstElement *label = gst_bin_get_by_name(GST_BIN(bin), "label");
    if (label) {
        // In the overlay's units of a 640-wide picture: it scales them to the frame.
        g_object_set(label, "font-desc", "Sans Bold 15px", "xpad", 12, "ypad", 9, NULL);
        gst_util_set_object_arg(G_OBJECT(label), "line-alignment", "left");
        gst_object_unref(label);
    }
    addProbe(bin, "label", "video_sink", updateLabel, data);
    addProbe(bin, "enc", "sink", stampTime, nullptr);
    gst_object_unref(bin);
}

void playRequested(GstRTSPClient *client, GstRTSPContext *context, gpointer data)
{
    if (!context || !context->uri || !context->uri->abspath)
        return;
    const QString path = QString::fromUtf8(context->uri->abspath);
    if (!path.startsWith(QLatin1String(LivePrefix)))
        return;
    static_cast<LiveStreamServer *>(data)->countPlay(
        client, path.mid(int(strlen(LivePrefix))).section(QLatin1Char('/'), 0, 0));
}

void clientClosed(GstRTSPClient *client, gpointer data)
{
    static_cast<LiveStreamServer *>(data)->countClosed(client);
}

void clientConnected(GstRTSPServer *, GstRTSPClient *client, gpointer data)
{
    g_signal_connect(client, "play-request", G_CALLBACK(playRequested), data);
    g_signal_connect(client, "closed", G_CALLBACK(clientClosed), data);
}

struct Cut {
    LiveStreamServer *server;
    GstRTSPServer *rtsp;
    QString imei;
};

GstRTSPFilterResult cutViewer(GstRTSPServer *, GstRTSPClient *client, gpointer data)
{
    const auto *cut = static_cast<Cut *>(data);
    return cut->server->isPlaying(client, cut->imei) ? GST_RTSP_FILTER_REF : GST_RTSP_FILTER_KEEP;
}

gboolean runCut(gpointer data)
{
    auto *cut = static_cast<Cut *>(data);
    GList *viewers = gst_rtsp_server_client_filter(cut->rtsp, cutViewer, cut);
    for (GList *it = viewers; it; it = it->next)
        gst_rtsp_client_close(GST_RTSP_CLIENT(it->data));
    g_list_free_full(viewers, g_object_unref);
    delete cut;
    return G_SOURCE_REMOVE;
}

gboolean cleanSessions(gpointer data)
{
    GstRTSPSessionPool *pool = gst_rtsp_server_get_session_pool(static_cast<GstRTSPServer *>(data));
    gst_rtsp_session_pool_cleanup(pool);
    g_object_unref(pool);
    return G_SOURCE_CONTINUE;
}

} // namespace

LiveStreamServer::LiveStreamServer() = default;

LiveStreamServer::~LiveStreamServer()
{
    if (m_loop) {
        g_main_loop_quit(m_loop);
        if (m_thread.joinable())
            m_thread.join();
        g_main_loop_unref(m_loop);
    }
    if (m_server)
        g_object_unref(m_server);
    if (m_context)
        g_main_context_unref(m_context);
}

bool LiveStreamServer::start(quint16 port, QString &error)
{
    m_context = g_main_context_new();
    m_server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(m_server, "127.0.0.1");
    gst_rtsp_server_set_service(m_server, QByteArray::number(port).constData());
    g_signal_connect(m_server, "client-connected", G_CALLBACK(clientConnected), this);
    if (gst_rtsp_server_attach(m_server, m_context) == 0) {
        error = QStringLiteral("cannot listen for live streams on 127.0.0.1:%1").arg(port);
        return false;
    }
    const int bound = gst_rtsp_server_get_bound_port(m_server);
    if (bound <= 0) {
        error = QStringLiteral("the live stream server has no port");
        return false;
    }
    m_port = quint16(bound);
    // Viewers that vanish without a teardown leave sessions behind.
    GSource *cleanup = g_timeout_source_new_seconds(2);
    g_source_set_callback(cleanup, cleanSessions, m_server, nullptr);
    g_source_attach(cleanup, m_context);
    g_source_unref(cleanup);
    m_loop = g_main_loop_new(m_context, FALSE);
    m_thread = std::thread([loop = m_loop, context = m_context] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    return true;
}

void LiveStreamServer::addStream(const QString &imei, const QString &name)
{
    if (!m_server)
        return;
    QMutexLocker lock(&m_mutex);
    if (const std::shared_ptr<Stream> stream = m_streams.value(imei)) {
        QMutexLocker nameLock(&stream->mutex);
        stream->name = name.toUtf8();
        return;
    }
    auto stream = std::make_shared<Stream>();
    stream->server = this;
    stream->imei = imei;
    stream->name = name.toUtf8();
    m_streams.insert(imei, stream);

    GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, launchLine().constData());
    // A pipeline per viewer: the picture starts with a key frame at once
    // instead of waiting for the next one of a shared stream.
    gst_rtsp_media_factory_set_shared(factory, FALSE);
    // RTP interleaved on the RTSP connection only: for UDP the server would bind its media
    // ports on every address of the machine, and the emulator stays on loopback.
    gst_rtsp_media_factory_set_protocols(factory, GST_RTSP_LOWER_TRANS_TCP);
    g_signal_connect(factory, "media-configure", G_CALLBACK(configureMedia), stream.get());
    GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(m_server);
    gst_rtsp_mount_points_add_factory(mounts, (QByteArray(LivePrefix) + imei.toUtf8()).constData(),
                                      factory);
    g_object_unref(mounts);
}

QJsonObject LiveStreamServer::stats() const
{
    QMutexLocker lock(&m_mutex);
    QJsonObject out;
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it) {
        out.insert(it.key(), QJsonObject{{QStringLiteral("plays"), m_plays.value(it.key())},
                                         {QStringLiteral("viewers"), m_viewers.value(it.key())}});
    }
    return out;
}

void LiveStreamServer::clearPlays()
{
    QMutexLocker lock(&m_mutex);
    m_plays.clear();
}

int LiveStreamServer::cut(const QString &imei)
{
    if (!m_server)
        return 0;
    int viewers = 0;
    {
        QMutexLocker lock(&m_mutex);
        viewers = m_viewers.value(imei);
    }
    // The clients belong to the server's thread: they are closed there.
    g_main_context_invoke(m_context, runCut, new Cut{this, m_server, imei});
    return viewers;
}

bool LiveStreamServer::isPlaying(void *client, const QString &imei) const
{
    QMutexLocker lock(&m_mutex);
    return m_playing.value(client) == imei;
}

void LiveStreamServer::countPlay(void *client, const QString &imei)
{
    QMutexLocker lock(&m_mutex);
    ++m_plays[imei];
    // A client plays one camera; a second PLAY of it (a resume) is no new viewer.
    if (m_playing.contains(client))
        return;
    m_playing.insert(client, imei);
    ++m_viewers[imei];
}

void LiveStreamServer::countClosed(void *client)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_playing.find(client);
    if (it == m_playing.end())
        return;
    --m_viewers[it.value()];
    m_playing.erase(it);
}
