#include "VideoPlayer.h"

#include "MpvCore.h"
#include "MpvGlNode.h"
#include "MpvSoftwareNode.h"
#include "PlaybackTime.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"

#include <QCoreApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSaveFile>
#include <QThreadPool>
#include <mpv/client.h>

Q_LOGGING_CATEGORY(lcVideo, "zeroziz.video")

namespace {

// The replies of a load command and of a requested snapshot carry these.
constexpr quint64 LoadCommand = 1;
constexpr quint64 SnapshotCommand = 2;

enum Observed : quint64 {
    TimePos = 1,
    Duration,
    Pause,
    EofReached,
    Seekable,
    Volume,
    Mute,
    DisplayWidth,
    DisplayHeight,
};

// Schemes mpv may open. mpv also knows addresses such as "edl://", "av://" or
// "memory://" that build media from their own text; a URL from outside never
// reaches those.
bool isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps") || url.isLocalFile();
}

// The player's own texts, in the language of the rest of the program.
QString text(const char *key)
{
    const QString found = StringCatalogue::fixedText(
        AppLocalizations::instance()->currentLanguage(), QString::fromLatin1(key));
    Q_ASSERT_X(!found.isNull(), "VideoPlayer", key);
    return found;
}

QString nodeString(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return {};
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0 &&
            map.u.list->values[i].format == MPV_FORMAT_STRING)
            return QString::fromUtf8(map.u.list->values[i].u.string);
    }
    return {};
}

const mpv_node *nodeValue(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

// The picture of a screenshot-raw reply; null when the reply is not one.
QImage frameOf(const mpv_node &result)
{
    const mpv_node *width = nodeValue(result, "w");
    const mpv_node *height = nodeValue(result, "h");
    const mpv_node *stride = nodeValue(result, "stride");
    const mpv_node *data = nodeValue(result, "data");
    if (!width || !height || !stride || !data || width->format != MPV_FORMAT_INT64 ||
        height->format != MPV_FORMAT_INT64 || stride->format != MPV_FORMAT_INT64 ||
        data->format != MPV_FORMAT_BYTE_ARRAY ||
        nodeString(result, "format") != QLatin1String("bgr0") || width->u.int64 <= 0 ||
        height->u.int64 <= 0 || qint64(data->u.ba->size) < stride->u.int64 * height->u.int64)
        return QImage();
    // Bytes B, G, R, 0: read as RGBX and swapped, the same on every machine. The swap makes
    // a copy, so the picture outlives the reply.
    return QImage(static_cast<const uchar *>(data->u.ba->data), int(width->u.int64),
                  int(height->u.int64), qsizetype(stride->u.int64), QImage::Format_RGBX8888)
        .rgbSwapped();
}

// Writes `frame` as a JPEG file, whole or not at all; the reason it could not, or empty.
QString writeJpeg(const QImage &frame, const QString &filePath)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!frame.save(&file, "JPEG", 90)) {
        file.cancelWriting();
        return file.errorString().isEmpty() ? QStringLiteral("JPEG") : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

const QStringList VideoPlayer::DefaultAllowedProtocols = {
    QStringLiteral("udp"),  QStringLiteral("rtp"),   QStringLiteral("tcp"),
    QStringLiteral("tls"),  QStringLiteral("data"),  QStringLiteral("file"),
    QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("crypto"),
};

VideoPlayer::VideoPlayer(QQuickItem *parent) : QQuickItem(parent)
{
    m_configuration.allowedProtocols = DefaultAllowedProtocols;
    setFlag(ItemHasContents);
}

VideoPlayer::~VideoPlayer()
{
    if (m_core) {
        // No callback reaches this item from here on.
        mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
        m_core->setFrameTarget(nullptr);
        command({QStringLiteral("stop")});
    }
    // The renderer may still hold the core; it frees its render context and
    // then lets go of it when the scene graph drops the node.
}

std::shared_ptr<MpvCore> VideoPlayer::coreForRenderer() const
{
    return isReleased() ? nullptr : m_core;
}

void VideoPlayer::setTitle(const QString &title)
{
    if (title == m_configuration.title)
        return;
    m_configuration.title = title;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setLogLevel(const QString &level)
{
    if (level == m_logLevel)
        return;
    m_logLevel = level;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setBufferSize(int bytes)
{
    if (bytes == m_configuration.bufferSize)
        return;
    m_configuration.bufferSize = bytes;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setAllowedProtocols(const QStringList &protocols)
{
    if (protocols == m_configuration.allowedProtocols)
        return;
    m_configuration.allowedProtocols = protocols;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setNetworkTimeout(int seconds)
{
    if (seconds == m_configuration.networkTimeout)
        return;
    m_configuration.networkTimeout = seconds;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setOptions(const QVariantMap &options)
{
    if (options == m_configuration.extra)
        return;
    m_configuration.extra = options;
    Q_EMIT configurationChanged();
}

void VideoPlayer::setSource(const QUrl &source)
{
    open(source, m_fileOptions);
}

void VideoPlayer::setFileOptions(const QVariantMap &options)
{
    if (options == m_fileOptions)
        return;
    m_fileOptions = options;
    Q_EMIT fileOptionsChanged();
}

bool VideoPlayer::isLive() const
{
    const QString scheme = m_source.scheme().toLower();
    return scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps");
}

bool VideoPlayer::playing() const
{
    return m_status == Ready && !m_paused && !m_atEnd;
}

void VideoPlayer::componentComplete()
{
    QQuickItem::componentComplete();
    createCore();
}

void VideoPlayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    // An item made from C++ has no component completion; it gets its player
    // when it first joins a window.
    if (change == ItemSceneChange && value.window && !m_core && !isReleased() &&
        isComponentComplete())
        createCore();
    QQuickItem::itemChange(change, value);
}

void VideoPlayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // mpv draws the picture fitted inside a framebuffer of the item's size.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void VideoPlayer::createCore()
{
    if (m_core || isReleased())
        return;
    m_core = MpvCore::create();
    if (!m_core) {
        fail(text("videoOutputFailed"));
        return;
    }
    mpv_handle *handle = m_core->handle();
    const MpvOptions::List options = MpvOptions::forCreation(m_configuration);
    for (const auto &[name, value] : options) {
        const int result =
            mpv_set_option_string(handle, name.toUtf8().constData(), value.toUtf8().constData());
        if (result < 0) {
            qCDebug(lcVideo).noquote()
                << "option left out:" << name << "=" << value << "-" << mpv_error_string(result);
        }
    }
    // Per-file libavformat options add to these.
    m_creationLavf = MpvOptions::lavfOptions(m_configuration);
    const int initialised = mpv_initialize(handle);
    if (initialised < 0) {
        qCDebug(lcVideo) << "mpv could not start:" << mpv_error_string(initialised);
        m_core.reset();
        fail(text("videoOutputFailed"));
        return;
    }
    mpv_request_log_messages(handle, m_logLevel.toUtf8().constData());
    mpv_observe_property(handle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, Seekable, "seekable", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, Volume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, Mute, "mute", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(handle, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    m_core->setFrameTarget(this);
    mpv_set_wakeup_callback(handle, &VideoPlayer::onWakeup, this);
    // A renderer made before the core (an item shown before completion) had
    // nothing to draw; the next synchronisation makes a new one.
    update();
}

void VideoPlayer::onWakeup(void *player)
{
    // On one of mpv's threads: post, never call mpv. One posted drain at a
    // time is enough; it empties the whole queue.
    auto *self = static_cast<VideoPlayer *>(player);
    if (!self->m_eventsPosted.exchange(true))
        QMetaObject::invokeMethod(self, &VideoPlayer::drainEvents, Qt::QueuedConnection);
}

void VideoPlayer::drainEvents()
{
    m_eventsPosted = false;
    while (m_core && !isReleased()) {
        const mpv_event *event = mpv_wait_event(m_core->handle(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void VideoPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        qCDebug(lcVideo).noquote() << "mpv" << message->prefix << message->level
                                   << QString::fromUtf8(message->text).trimmed();
        break;
    }
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        if (m_startsAwaited > 0)
            --m_startsAwaited;
        // A load that a later open() replaces has nothing more to say.
        m_currentEntry = m_startsAwaited == 0 ? start->playlist_entry_id : -1;
        if (m_currentEntry >= 0)
            setStatus(Loading);
        break;
    }
    case MPV_EVENT_FILE_LOADED: {
        if (m_currentEntry < 0 || m_status != Loading)
            break;
        char *video = mpv_get_property_string(m_core->handle(), "current-tracks/video/id");
        const bool hasVideo = video != nullptr;
        mpv_free(video);
        if (!hasVideo) {
            // Audio alone, or a stream whose picture mpv cannot decode.
            command({QStringLiteral("stop")});
            fail(text("videoNoPicture"));
            break;
        }
        setStatus(Ready);
        break;
    }
    case MPV_EVENT_END_FILE:
        handleEndFile(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event);
        break;
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == SnapshotCommand) {
            snapshotReplied(event);
            break;
        }
        if (event.error >= 0)
            break;
        qCDebug(lcVideo) << "mpv command failed:" << mpv_error_string(event.error);
        if (event.reply_userdata == LoadCommand && m_startsAwaited > 0) {
            // No start follows a refused load.
            --m_startsAwaited;
            if (m_startsAwaited == 0 && m_status == Loading)
                fail(text("videoOpenFailed"));
        }
        break;
    default:
        break;
    }
}

void VideoPlayer::handleEndFile(const mpv_event &event)
{
    const auto *end = static_cast<const mpv_event_end_file *>(event.data);
    if (end->playlist_entry_id != m_currentEntry || m_currentEntry < 0)
        return;
    if (end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_VO_INIT_FAILED &&
        (m_status == Ready || m_status == Ended) && m_videoWidth > 0) {
        // The render context went (the item left its window) and mpv ended
        // the file with its picture; it is taken up again in the next window.
        resumeLater();
        return;
    }
    switch (end->reason) {
    case MPV_END_FILE_REASON_ERROR:
        qCDebug(lcVideo) << "playback failed:" << mpv_error_string(end->error);
        m_currentEntry = -1;
        fail(text(end->error == MPV_ERROR_NOTHING_TO_PLAY ? "videoNoPicture" : "videoOpenFailed"));
        break;
    case MPV_END_FILE_REASON_EOF:
        // keep-open holds a file at its end without ending it; a stream that
        // ends before mpv could hold it comes here.
        m_currentEntry = -1;
        handleEndOfMedia();
        break;
    default:
        // Stopped or replaced by us.
        break;
    }
}

void VideoPlayer::handleEndOfMedia()
{
    if (m_status == Ended || m_status == Failed)
        return;
    // A live stream has no end of its own: it was cut off.
    if (!isLive() && m_duration > 0 && m_videoWidth > 0) {
        setStatus(Ended);
        Q_EMIT endReached();
        return;
    }
    command({QStringLiteral("stop")});
    fail(text(m_videoWidth > 0 ? "videoStreamEnded" : "videoOpenFailed"));
}

void VideoPlayer::handlePropertyChange(const mpv_event &event)
{
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    const bool known = property->format != MPV_FORMAT_NONE && property->data;
    const bool wasPlaying = playing();
    switch (event.reply_userdata) {
    case TimePos: {
        const double value = known ? *static_cast<double *>(property->data) : 0;
        if (value != m_position) {
            m_position = value;
            Q_EMIT positionChanged();
        }
        break;
    }
    case Duration: {
        // mpv gives a live stream the length it has seen of it.
        const double value = known && !isLive() ? *static_cast<double *>(property->data) : 0;
        if (value != m_duration) {
            m_duration = value;
            Q_EMIT durationChanged();
        }
        break;
    }
    case Pause: {
        const bool value = known && *static_cast<int *>(property->data);
        if (value != m_paused) {
            m_paused = value;
            Q_EMIT pausedChanged();
        }
        break;
    }
    case EofReached: {
        const bool value = known && *static_cast<int *>(property->data);
        if (value == m_atEnd)
            break;
        m_atEnd = value;
        if (m_atEnd && m_currentEntry >= 0)
            handleEndOfMedia();
        else if (!m_atEnd && m_status == Ended)
            setStatus(Ready);
        break;
    }
    case Seekable: {
        const bool value = known && *static_cast<int *>(property->data);
        if (value != m_seekable) {
            m_seekable = value;
            Q_EMIT seekableChanged();
        }
        break;
    }
    case Volume: {
        if (!known)
            break;
        const int value = qRound(*static_cast<double *>(property->data));
        if (value != m_volume) {
            m_volume = value;
            Q_EMIT volumeChanged();
        }
        break;
    }
    case Mute: {
        if (!known)
            break;
        const bool value = *static_cast<int *>(property->data);
        if (value != m_muted) {
            m_muted = value;
            Q_EMIT mutedChanged();
        }
        break;
    }
    case DisplayWidth:
        setVideoSize(known ? int(*static_cast<qint64 *>(property->data)) : 0, m_videoHeight);
        break;
    case DisplayHeight:
        setVideoSize(m_videoWidth, known ? int(*static_cast<qint64 *>(property->data)) : 0);
        break;
    default:
        break;
    }
    if (playing() != wasPlaying)
        Q_EMIT playingChanged();
}

void VideoPlayer::setVideoSize(int width, int height)
{
    // The height first, so that a page that reacts to the width sees both.
    if (height != m_videoHeight) {
        m_videoHeight = height;
        Q_EMIT videoHeightChanged();
    }
    if (width != m_videoWidth) {
        m_videoWidth = width;
        Q_EMIT videoWidthChanged();
    }
}

void VideoPlayer::open(const QUrl &url, const QVariantMap &fileOptions)
{
    if (isReleased()) {
        qCDebug(lcVideo) << "a released player opens nothing";
        return;
    }
    if (url != m_source) {
        m_source = url;
        Q_EMIT sourceChanged();
    }
    setFileOptions(fileOptions);
    if (m_errorString.size()) {
        m_errorString.clear();
        Q_EMIT errorStringChanged();
    }
    resetPlaybackState();
    if (url.isEmpty()) {
        m_openPending = false;
        stop();
        return;
    }
    m_openPending = true;
    m_resumeAt = -1;
    setStatus(Loading);
    if (m_rendererReady)
        startPendingOpen();
    else
        update(); // a renderer is made at the next synchronisation
}

void VideoPlayer::resetPlaybackState()
{
    const bool wasPlaying = playing();
    m_atEnd = false;
    setVideoSize(0, 0);
    if (m_position != 0) {
        m_position = 0;
        Q_EMIT positionChanged();
    }
    if (m_duration != 0) {
        m_duration = 0;
        Q_EMIT durationChanged();
    }
    if (wasPlaying != playing())
        Q_EMIT playingChanged();
}

void VideoPlayer::startPendingOpen()
{
    if (!m_openPending || !m_core || isReleased())
        return;
    m_openPending = false;
    if (!isAllowedScheme(m_source)) {
        qCDebug(lcVideo) << "refused to open a URL with the scheme" << m_source.scheme();
        fail(text("videoOpenFailed"));
        return;
    }
    restoreFileOptions();
    applyFileOptions();
    const QString target =
        m_source.isLocalFile() ? m_source.toLocalFile() : m_source.toString(QUrl::FullyEncoded);
    ++m_startsAwaited;
    m_currentEntry = -1;
    QStringList load = {QStringLiteral("loadfile"), target, QStringLiteral("replace")};
    const bool resuming = m_resumeAt >= 0;
    if (resuming && m_resumeAt > 0)
        load.append(QStringLiteral("start=") + QString::number(m_resumeAt, 'f', 3));
    command(load, LoadCommand);
    setPaused(resuming && m_resumePaused);
    m_resumeAt = -1;
}

void VideoPlayer::applyFileOptions()
{
    mpv_handle *handle = m_core->handle();
    const MpvOptions::List options = MpvOptions::adapt(m_fileOptions, m_creationLavf);
    for (const auto &[name, value] : options) {
        if (name == QLatin1String("profile")) {
            // Profiles are applied, not set; what they change stays.
            const QByteArray profile = value.toUtf8();
            const char *arguments[] = {"apply-profile", profile.constData(), nullptr};
            const int result = mpv_command(handle, arguments);
            if (result < 0) {
                qCDebug(lcVideo).noquote()
                    << "profile left out:" << value << "-" << mpv_error_string(result);
            }
            continue;
        }
        const QByteArray property = "options/" + name.toUtf8();
        char *previous = mpv_get_property_string(handle, property.constData());
        if (!previous) {
            qCDebug(lcVideo).noquote()
                << "option left out:" << name << "= " + value << "- no such option";
            continue;
        }
        const QString old = QString::fromUtf8(previous);
        mpv_free(previous);
        if (old == value)
            continue;
        const int result =
            mpv_set_property_string(handle, property.constData(), value.toUtf8().constData());
        if (result < 0) {
            qCDebug(lcVideo).noquote()
                << "option left out:" << name << "= " + value << "-" << mpv_error_string(result);
            continue;
        }
        m_restoreOptions.append({name, old});
    }
}

void VideoPlayer::restoreFileOptions()
{
    mpv_handle *handle = m_core->handle();
    for (const auto &[name, value] : std::as_const(m_restoreOptions)) {
        const QByteArray property = "options/" + name.toUtf8();
        mpv_set_property_string(handle, property.constData(), value.toUtf8().constData());
    }
    m_restoreOptions.clear();
}

void VideoPlayer::rendererReported(bool ready)
{
    if (isReleased())
        return;
    if (!ready) {
        m_rendererReady = false;
        fail(text("videoOutputFailed"));
        return;
    }
    m_rendererReady = true;
    startPendingOpen();
}

void VideoPlayer::rendererLost()
{
    m_rendererReady = false;
    if (isReleased() || m_openPending || (m_status != Ready && m_status != Ended))
        return;
    resumeLater();
}

void VideoPlayer::resumeLater()
{
    // mpv turns the picture off with the render context, and a file without
    // sound ends with it; the source is opened again, where it was, once the
    // next window's renderer is ready.
    m_resumeAt = isLive() ? 0 : m_position;
    m_resumePaused = m_paused || m_atEnd;
    m_currentEntry = -1;
    command({QStringLiteral("stop")});
    m_openPending = true;
    update();
}

void VideoPlayer::play()
{
    if (m_status == Ended || m_atEnd)
        seek(0);
    setPaused(false);
}

void VideoPlayer::pause()
{
    setPaused(true);
}

void VideoPlayer::togglePause()
{
    if (playing())
        pause();
    else
        play();
}

void VideoPlayer::setPaused(bool paused)
{
    if (!m_core || isReleased())
        return;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_core->handle(), 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void VideoPlayer::seek(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    command({QStringLiteral("seek"), QString::number(std::max(0.0, seconds), 'f', 3),
             QStringLiteral("absolute")});
}

void VideoPlayer::stop()
{
    m_openPending = false;
    m_resumeAt = -1;
    command({QStringLiteral("stop")});
    m_currentEntry = -1;
    resetPlaybackState();
    if (!isReleased() && m_status != Failed)
        setStatus(Idle);
}

void VideoPlayer::setVolume(int volume)
{
    if (!m_core || isReleased())
        return;
    double value = std::clamp(volume, 0, 100);
    mpv_set_property_async(m_core->handle(), 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void VideoPlayer::setMuted(bool muted)
{
    if (!m_core || isReleased())
        return;
    int flag = muted ? 1 : 0;
    mpv_set_property_async(m_core->handle(), 0, "mute", MPV_FORMAT_FLAG, &flag);
}

bool VideoPlayer::hasFrame() const
{
    return m_core && !isReleased() && m_videoWidth > 0 && (m_status == Ready || m_status == Ended);
}

void VideoPlayer::finishSnapshot(SnapshotError error, const QString &reason)
{
    m_snapshotError = error;
    m_snapshotErrorString = reason;
    Q_EMIT snapshotFinished();
}

bool VideoPlayer::snapshot(const QString &filePath)
{
    // Asking mpv while nothing is decoded would only wait for it.
    if (!hasFrame()) {
        finishSnapshot(NoFrame, {});
        return false;
    }
    const char *arguments[] = {"screenshot-raw", "video", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_core->handle(), arguments, &result) < 0) {
        finishSnapshot(NoFrame, {});
        return false;
    }
    const QImage frame = frameOf(result);
    mpv_free_node_contents(&result);
    if (frame.isNull()) {
        finishSnapshot(NoFrame, {});
        return false;
    }
    const QString reason = writeJpeg(frame, filePath);
    finishSnapshot(reason.isEmpty() ? NoSnapshotError : WriteFailed, reason);
    return reason.isEmpty();
}

bool VideoPlayer::requestSnapshot(const QString &filePath)
{
    if (!m_snapshotPath.isEmpty())
        return false;
    if (!hasFrame()) {
        finishSnapshot(NoFrame, {});
        return false;
    }
    m_snapshotPath = filePath;
    command({QStringLiteral("screenshot-raw"), QStringLiteral("video")}, SnapshotCommand);
    return true;
}

void VideoPlayer::snapshotReplied(const mpv_event &event)
{
    const QString path = m_snapshotPath;
    if (path.isEmpty())
        return;
    QImage frame;
    if (event.error >= 0)
        frame = frameOf(static_cast<const mpv_event_command *>(event.data)->result);
    if (frame.isNull()) {
        m_snapshotPath.clear();
        finishSnapshot(NoFrame, {});
        Q_EMIT snapshotDone(path, false);
        return;
    }
    // Encoding a large frame takes a while; the window goes on drawing meanwhile.
    const QPointer<VideoPlayer> player(this);
    QThreadPool::globalInstance()->start([player, frame, path] {
        const QString reason = writeJpeg(frame, path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [player, path, reason] {
                if (!player)
                    return;
                player->m_snapshotPath.clear();
                player->finishSnapshot(reason.isEmpty() ? NoSnapshotError : WriteFailed, reason);
                Q_EMIT player->snapshotDone(path, reason.isEmpty());
            },
            Qt::QueuedConnection);
    });
}

void VideoPlayer::release()
{
    if (isReleased())
        return;
    m_openPending = false;
    if (m_core) {
        mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
        m_core->setFrameTarget(nullptr);
        command({QStringLiteral("stop")});
    }
    resetPlaybackState();
    setStatus(Released);
    // The picture's node lets go of its render context, then of the core, at the
    // next synchronisation; without one the core goes now.
    m_core.reset();
    m_rendererReady = false;
    update();
}

QString VideoPlayer::timeText(double seconds) const
{
    return PlaybackTime::text(seconds);
}

void VideoPlayer::fail(const QString &message)
{
    // Nothing more of the failed source is reported.
    m_currentEntry = -1;
    if (m_errorString != message) {
        m_errorString = message;
        Q_EMIT errorStringChanged();
    }
    setStatus(Failed);
    Q_EMIT failed(message);
}

void VideoPlayer::setStatus(Status status)
{
    if (status == m_status)
        return;
    const bool wasPlaying = playing();
    m_status = status;
    Q_EMIT statusChanged();
    if (playing() != wasPlaying)
        Q_EMIT playingChanged();
}

void VideoPlayer::command(const QStringList &arguments, quint64 replyTag)
{
    if (!m_core)
        return;
    QList<QByteArray> utf8;
    for (const QString &argument : arguments)
        utf8.append(argument.toUtf8());
    QList<const char *> pointers;
    for (const QByteArray &argument : std::as_const(utf8))
        pointers.append(argument.constData());
    pointers.append(nullptr);
    // Asynchronous: mpv may be busy opening a URL, and the window must not wait.
    mpv_command_async(m_core->handle(), replyTag, pointers.data());
}

bool VideoPlayer::sceneGraphIsOpenGL() const
{
    const QQuickWindow *shown = window();
    return shown && shown->rendererInterface() &&
           shown->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

QSGNode *VideoPlayer::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    Q_UNUSED(data);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (sceneGraphIsOpenGL()) {
        // The node drops its render context itself once the player is released.
        auto *gl = static_cast<MpvGlNode *>(node);
        if (!gl && (!m_core || isReleased() || width() <= 0 || height() <= 0))
            return nullptr;
        if (!gl)
            gl = new MpvGlNode(m_core, window());
        gl->sync(coreForRenderer(), (size() * ratio).toSize(), boundingRect());
        return gl;
    }
    auto *software = static_cast<MpvSoftwareNode *>(node);
    if (isReleased() || !m_core || width() <= 0 || height() <= 0) {
        delete software;
        return nullptr;
    }
    if (!software)
        software = new MpvSoftwareNode(m_core, window());
    software->renderFrame((size() * ratio).toSize(), boundingRect());
    return software;
}
