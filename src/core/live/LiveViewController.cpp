#include "LiveViewController.h"

#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "live/LiveStream.h"
#include "services/ApiService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace {

QString fixedText(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}

// The stop call on a service that goes when the call has ended.
void sendStop(ApiService *service, const QString &imei)
{
    ApiCall *stop = service->stopLiveCamera(imei);
    QObject::connect(stop, &ApiCall::settled, service, &QObject::deleteLater);
}

} // namespace

LiveViewController::LiveViewController(QObject *parent)
    : PageController(parent), m_snapshotFolder(LocalMediaService::defaultFolder()),
      m_stream(new ApiService(this))
{
    // A child by name, so that whether a deadline is running can be seen from outside.
    m_pictureDeadline.setParent(this);
    m_pictureDeadline.setObjectName(QStringLiteral("pictureDeadline"));
    m_pictureDeadline.setSingleShot(true);
    connect(&m_pictureDeadline, &QTimer::timeout, this, [this] {
        if (m_started || !isOpen())
            return;
        fail(fixedText("liveNoPicture"));
        Q_EMIT stopRequested();
    });
}

LiveViewController::~LiveViewController()
{
    leave();
}

void LiveViewController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

void LiveViewController::setPictureDeadlineMs(int ms)
{
    if (ms == m_pictureDeadlineMs)
        return;
    m_pictureDeadlineMs = ms;
    Q_EMIT pictureDeadlineMsChanged();
}

void LiveViewController::setSnapshotFolder(const QString &folder)
{
    if (folder == m_snapshotFolder)
        return;
    m_snapshotFolder = folder;
    Q_EMIT snapshotFolderChanged();
}

QString LiveViewController::playerTitle() const
{
    return LiveStream::playerTitle();
}

QString LiveViewController::playerLogLevel() const
{
    return LiveStream::playerLogLevel();
}

int LiveViewController::playerBufferSize() const
{
    return LiveStream::PlayerBufferBytes;
}

QStringList LiveViewController::allowedProtocols() const
{
    return LiveStream::allowedProtocols();
}

void LiveViewController::initStream()
{
    if (!isOpen() || m_asked)
        return;
    m_asked = true;
    ApiCall *call = m_stream->getLiveCamera(m_imei);
    m_startCall = call;
    follow(
        call, [this](const QVariantMap &reply) { streamAnswered(reply); },
        [this](const QString &error) { fail(error); });
}

void LiveViewController::streamAnswered(const QVariantMap &reply)
{
    const QString playUrl = LiveStream::playUrl(reply);
    if (playUrl.isEmpty()) {
        fail(fixedText("liveNoStreamUrl"));
        return;
    }
    if (!LiveStream::isStreamAddress(playUrl)) {
        fail(fixedText("liveNotStreamAddress"));
        return;
    }
    const QUrl url(LiveStream::streamUrl(playUrl, QDateTime::currentMSecsSinceEpoch()));
    if (m_pictureDeadlineMs > 0)
        m_pictureDeadline.start(m_pictureDeadlineMs);
    Q_EMIT openRequested(url, LiveStream::streamOptions());
}

void LiveViewController::videoWidthReported(int width)
{
    if (width <= 0 || m_started || !isOpen())
        return;
    m_pictureDeadline.stop();
    m_started = true;
    Q_EMIT startedChanged();
    setConnecting(false);
}

void LiveViewController::playbackFailed(const QString &message)
{
    if (isOpen())
        fail(message);
}

void LiveViewController::fail(const QString &message)
{
    m_pictureDeadline.stop();
    // The first failure is the cause; what follows from it says less.
    if (m_errorText.isEmpty()) {
        m_errorText = message.isEmpty() ? fixedText("videoOpenFailed") : message;
        Q_EMIT errorTextChanged();
    }
    setConnecting(false);
}

void LiveViewController::setConnecting(bool connecting)
{
    if (connecting == m_connecting)
        return;
    m_connecting = connecting;
    Q_EMIT connectingChanged();
}

void LiveViewController::leaving()
{
    m_pictureDeadline.stop();
    // The stream's client leaves this object, which is about to go with its page.
    ApiService *service = m_stream;
    m_stream = nullptr;
    service->setParent(QCoreApplication::instance());
    const QString imei = m_imei;
    if (imei.isEmpty()) {
        // No camera, no stream to stop.
        service->deleteLater();
        return;
    }
    if (m_startCall && !m_startCall->isDone()) {
        connect(m_startCall, &ApiCall::settled, service,
                [service, imei] { sendStop(service, imei); });
        return;
    }
    sendStop(service, imei);
}

QString LiveViewController::beginSnapshot()
{
    PhotoGallery gallery;
    // On a system that asks, the answer does not matter: adding the picture says.
    if (!gallery.hasAccess())
        gallery.requestAccess();
    QString error;
    const QString folder = LocalMediaService::prepareFolder(m_snapshotFolder, &error);
    if (folder.isEmpty()) {
        snapshotFailed(error);
        return QString();
    }
    return QDir(folder).filePath(LiveStream::snapshotFileName(QDateTime::currentMSecsSinceEpoch()));
}

void LiveViewController::finishSnapshot(const QString &path)
{
    // The file stays in the temporary folder; the gallery gets a copy.
    PhotoGallery::add(
        PhotoGallery::Kind::Image, path, this, [this](const QString &, const QString &error) {
            if (error.isEmpty())
                say(snapshotSavedText(), QString::fromLatin1(Success), SnapshotSavedMs);
            else
                snapshotFailed(error);
        });
}

void LiveViewController::snapshotNotTaken(bool noFrame, const QString &reason)
{
    snapshotFailed(noFrame || reason.isEmpty() ? noFrameReason() : reason);
}

void LiveViewController::snapshotFailed(const QString &reason)
{
    say(snapshotFailedText(reason), QString::fromLatin1(Error));
}

QString LiveViewController::snapshotSavedText()
{
    return fixedText("snapshotSaved");
}

QString LiveViewController::snapshotFailedText(const QString &reason)
{
    return fixedText("snapshotFailed") + reason;
}

QString LiveViewController::noFrameReason()
{
    // Raised as an exception with this text, and shown as such.
    return QStringLiteral("Exception: ") + fixedText("snapshotNoImageData");
}
