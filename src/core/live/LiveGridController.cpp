#include "LiveGridController.h"

#include "LiveStream.h"
#include "LiveViewController.h"
#include "cameras/CameraRecord.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <memory>

namespace {

QString fixedText(const char16_t *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(), key);
}

} // namespace

LiveGridController::LiveGridController(QObject *parent)
    : PageController(parent), m_snapshotFolder(LocalMediaService::defaultFolder()),
      m_stream(new ApiService(this))
{
    m_timing.pictureDeadlineMs = LiveViewController::DefaultPictureDeadlineMs;
}

LiveGridController::~LiveGridController()
{
    leave();
}

void LiveGridController::setCameras(const QVariantList &cameras)
{
    if (cameras == m_cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
    rebuild();
}

void LiveGridController::setGridSize(int size)
{
    const int fitted = size <= 2 ? 2 : size <= 4 ? 4 : 9;
    if (fitted == m_gridSize)
        return;
    m_gridSize = fitted;
    Q_EMIT gridSizeChanged();
    rebuild();
}

int LiveGridController::sizeFor(int count)
{
    return count <= 2 ? 2 : count <= 4 ? 4 : 9;
}

QVariantList LiveGridController::liveCameras(const QVariantList &cameras)
{
    QVariantList live;
    for (const QVariant &camera : cameras) {
        const QVariantMap record = camera.toMap();
        if (CameraRecord::hasBindImei(record) && CameraRecord::hasLiveView(record))
            live.append(record);
    }
    return live;
}

void LiveGridController::rebuild()
{
    // The views are made once, when the page starts; before that they follow the choice.
    if (m_started)
        return;
    qDeleteAll(m_views);
    m_views.clear();
    QStringList taken;
    for (const QVariant &camera : liveCameras(m_cameras)) {
        if (m_views.size() >= m_gridSize)
            break;
        const QVariantMap record = camera.toMap();
        const QString imei = CameraRecord::bindImei(record);
        if (taken.contains(imei))
            continue;
        taken.append(imei);
        auto *view = new LiveGridView(imei, CameraRecord::listRowName(record), m_timing, this);
        connect(view, &LiveGridView::retryDue, this, [this, view] { ask(view); });
        m_views.append(view);
    }
    if (m_largeIndex >= m_views.size()) {
        m_largeIndex = -1;
        Q_EMIT largeIndexChanged();
    }
    Q_EMIT viewsChanged();
}

QQmlListProperty<LiveGridView> LiveGridController::views()
{
    return QQmlListProperty<LiveGridView>(this, &m_views);
}

void LiveGridController::setBackoffBaseMs(int ms)
{
    if (ms == m_timing.backoffBaseMs)
        return;
    m_timing.backoffBaseMs = ms;
    Q_EMIT timingChanged();
    rebuild();
}

void LiveGridController::setBackoffMaxMs(int ms)
{
    if (ms == m_timing.backoffMaxMs)
        return;
    m_timing.backoffMaxMs = ms;
    Q_EMIT timingChanged();
    rebuild();
}

void LiveGridController::setStaleAfterMs(int ms)
{
    if (ms == m_timing.staleAfterMs)
        return;
    m_timing.staleAfterMs = ms;
    Q_EMIT timingChanged();
    rebuild();
}

void LiveGridController::setPictureDeadlineMs(int ms)
{
    if (ms == m_timing.pictureDeadlineMs)
        return;
    m_timing.pictureDeadlineMs = ms;
    Q_EMIT timingChanged();
    rebuild();
}

void LiveGridController::setSnapshotFolder(const QString &folder)
{
    if (folder == m_snapshotFolder)
        return;
    m_snapshotFolder = folder;
    Q_EMIT snapshotFolderChanged();
}

QString LiveGridController::playerTitle() const
{
    return LiveStream::playerTitle();
}

QString LiveGridController::playerLogLevel() const
{
    return LiveStream::playerLogLevel();
}

int LiveGridController::playerBufferSize() const
{
    return LiveStream::PlayerBufferBytes;
}

QStringList LiveGridController::allowedProtocols() const
{
    return LiveStream::allowedProtocols();
}

void LiveGridController::start()
{
    if (!isOpen() || m_started)
        return;
    m_started = true;
    for (LiveGridView *view : std::as_const(m_views))
        ask(view);
}

void LiveGridController::ask(LiveGridView *view)
{
    if (!isOpen() || !m_stream)
        return;
    const QPointer<ApiCall> under = m_startCalls.value(view->imei());
    if (under && !under->isDone())
        return;
    view->beginTry();
    ApiCall *call = m_stream->getLiveCamera(view->imei());
    m_startCalls.insert(view->imei(), call);
    follow(
        call, [this, view](const QVariantMap &reply) { answered(view, reply); },
        [view](const QString &error) { view->fail(error); });
}

void LiveGridController::answered(LiveGridView *view, const QVariantMap &reply)
{
    const QString playUrl = LiveStream::playUrl(reply);
    if (playUrl.isEmpty()) {
        view->fail(fixedText(u"liveNoStreamUrl"));
        return;
    }
    if (!LiveStream::isStreamAddress(playUrl)) {
        view->fail(fixedText(u"liveNotStreamAddress"));
        return;
    }
    view->streamReady(QUrl(LiveStream::streamUrl(playUrl, QDateTime::currentMSecsSinceEpoch())),
                      LiveStream::streamOptions());
}

void LiveGridController::toggleLarge(int index)
{
    const int large = index < 0 || index >= m_views.size() || index == m_largeIndex ? -1 : index;
    if (large == m_largeIndex)
        return;
    m_largeIndex = large;
    Q_EMIT largeIndexChanged();
}

void LiveGridController::leaving()
{
    for (LiveGridView *view : std::as_const(m_views))
        view->stop();
    // The streams' client leaves this object, which is about to go with its page.
    ApiService *service = m_stream;
    m_stream = nullptr;
    service->setParent(QCoreApplication::instance());
    if (m_views.isEmpty()) {
        service->deleteLater();
        return;
    }
    // One stop per camera, each after its start when that is still on its way, so the stop
    // cannot reach the cloud first and leave the camera streaming. The client goes with the
    // last of them.
    const auto left = std::make_shared<int>(int(m_views.size()));
    const auto stopped = [service, left] {
        if (--*left == 0)
            service->deleteLater();
    };
    for (const LiveGridView *view : std::as_const(m_views)) {
        const QString imei = view->imei();
        const auto sendStop = [service, imei, stopped] {
            ApiCall *stop = service->stopLiveCamera(imei);
            QObject::connect(stop, &ApiCall::settled, service, stopped);
        };
        const QPointer<ApiCall> start = m_startCalls.value(imei);
        if (start && !start->isDone())
            connect(start, &ApiCall::settled, service, sendStop);
        else
            sendStop();
    }
}

QString LiveGridController::beginSnapshot(int index)
{
    LiveGridView *view = m_views.value(index);
    if (!view || !isOpen() || view->isSnapshotting())
        return QString();
    PhotoGallery gallery;
    // On a system that asks, the answer does not matter: adding the picture says.
    if (!gallery.hasAccess())
        gallery.requestAccess();
    QString error;
    const QString folder = LocalMediaService::prepareFolder(m_snapshotFolder, &error);
    if (folder.isEmpty()) {
        snapshotFailed(view, error);
        return QString();
    }
    view->setSnapshotting(true);
    return QDir(folder).filePath(LiveStream::snapshotFileName(QDateTime::currentMSecsSinceEpoch()));
}

void LiveGridController::finishSnapshot(int index, const QString &path)
{
    LiveGridView *view = m_views.value(index);
    if (!view)
        return;
    // The file stays in the temporary folder; the gallery gets a copy.
    PhotoGallery::add(PhotoGallery::Kind::Image, path, view,
                      [this, view](const QString &, const QString &error) {
                          view->setSnapshotting(false);
                          if (error.isEmpty())
                              say(LiveViewController::snapshotSavedText(),
                                  QString::fromLatin1(Success), SnapshotSavedMs);
                          else
                              snapshotFailed(view, error);
                      });
}

void LiveGridController::snapshotNotTaken(int index, bool noFrame, const QString &reason)
{
    LiveGridView *view = m_views.value(index);
    if (!view)
        return;
    snapshotFailed(view,
                   noFrame || reason.isEmpty() ? LiveViewController::noFrameReason() : reason);
}

void LiveGridController::snapshotFailed(LiveGridView *view, const QString &reason)
{
    view->setSnapshotting(false);
    say(view->name() + QStringLiteral(": ") + LiveViewController::snapshotFailedText(reason),
        QString::fromLatin1(Error));
}
