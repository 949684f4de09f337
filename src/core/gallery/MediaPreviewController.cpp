#include "MediaPreviewController.h"

#include "MediaFileName.h"
#include "MediaRecord.h"
#include "base/DebugLog.h"
#include "base/WebAddress.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/StringCatalogue.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"
#include "services/MediaCall.h"

#include <QTimer>

ZZ_LOGGING_CATEGORY(lcPreview, "zeroziz.gallery")

namespace {

void debugLog(const QString &line)
{
    qCDebug(lcPreview).noquote() << line;
}

} // namespace

MediaPreviewController::MediaPreviewController(QObject *parent)
    : QObject(parent), m_api(new ApiService(this)), m_localMedia(new LocalMediaService(this))
{}

MediaPreviewController::~MediaPreviewController() = default;

void MediaPreviewController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

void MediaPreviewController::setLocal(bool local)
{
    if (local == m_local)
        return;
    m_local = local;
    Q_EMIT localChanged();
}

bool MediaPreviewController::usesHdLink(const QVariantMap &record) const
{
    return !m_local && MediaRecord::hasHd(record);
}

QString MediaPreviewController::fixed(const char16_t *key)
{
    // The preview's own words are Chinese whatever the language.
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, key);
}

void MediaPreviewController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void MediaPreviewController::resolveUrl(const QVariantMap &record, const QString &logPrefix,
                                        const std::function<void(const QString &)> &done)
{
    const QString url = MediaRecord::filePath(record).value_or(QString());
    if (!usesHdLink(record)) {
        // On the next turn, like the answer of a call.
        QTimer::singleShot(0, this, [done, url] { done(url); });
        return;
    }
    ApiCall *call =
        m_api->getHdFile(m_imei, MediaRecord::mediaId(record), MediaRecord::fileTypeText(record));
    connect(call, &ApiCall::finished, this, [done, url](const QVariantMap &reply) {
        done(MediaRecord::hdLink(reply).value_or(url));
    });
    connect(call, &ApiCall::errorOccurred, this, [done, url, logPrefix](const QString &error) {
        debugLog(logPrefix + error);
        done(url);
    });
}

MediaCall *MediaPreviewController::playbackUrl(const QVariantMap &record)
{
    auto *call = new MediaCall(this);
    resolveUrl(record, QStringLiteral("获取HD视频链接失败: "), [call](const QString &url) {
        // The player opens web addresses only; anything else leaves the still picture.
        call->succeed({{QStringLiteral("url"), WebAddress::textFromCloud(url)}});
    });
    return call;
}

bool MediaPreviewController::requestHd(const QVariantMap &record)
{
    if (m_busy || MediaRecord::hasHd(record))
        return false;
    setBusy(true);
    ApiCall *call =
        m_api->reqHdFile(m_imei, MediaRecord::mediaId(record), MediaRecord::fileTypeText(record),
                         MediaRecord::dirNum(record), MediaRecord::mediaNum(record));
    connect(call, &ApiCall::finished, this, [this](const QVariantMap &reply) {
        if (CloudReply::isSuccess(reply))
            Q_EMIT message(fixed(u"previewHdRequestSent"), QLatin1String(Success));
        else
            Q_EMIT message(CloudReply::message(reply, fixed(u"previewRequestFailed")),
                           QLatin1String(Error));
        setBusy(false);
    });
    connect(call, &ApiCall::errorOccurred, this, [this](const QString &error) {
        Q_EMIT message(fixed(u"previewRequestFailed") + QStringLiteral(": ") + error,
                       QLatin1String(Error));
        setBusy(false);
    });
    return true;
}

bool MediaPreviewController::download(const QVariantMap &record)
{
    if (m_busy)
        return false;
    // The link may come from the cloud, so whether there is one shows only then; the busy
    // flag covers the wait.
    if (!MediaRecord::filePath(record) && !usesHdLink(record))
        return false;
    PhotoGallery gallery;
    if (!gallery.hasAccess())
        (void)gallery.requestAccess(); // the download goes on whatever the answer
    setBusy(true);
    resolveUrl(record, QStringLiteral("获取HD链接失败: "), [this, record](const QString &url) {
        if (url.isEmpty()) {
            setBusy(false);
            return;
        }
        MediaCall *call =
            m_localMedia->downloadMedia(MediaFileName::fromUrl(url), m_imei, record, url);
        connect(call, &ApiCall::finished, this, [this] {
            Q_EMIT message(fixed(u"previewSaved"), QLatin1String(Success));
            setBusy(false);
        });
        connect(call, &ApiCall::errorOccurred, this, [this](const QString &error) {
            Q_EMIT message(fixed(u"previewSaveFailed") + error, QLatin1String(Error));
            setBusy(false);
        });
    });
    return true;
}

MediaCall *MediaPreviewController::prepareShare(const QVariantMap &record)
{
    const std::optional<QString> url = MediaRecord::filePath(record);
    if (!url) {
        auto *call = new MediaCall(this);
        QTimer::singleShot(0, call,
                           [call] { call->fail(QStringLiteral("The item has no file address")); });
        return call;
    }
    auto *result = new MediaCall(this);
    MediaCall *download =
        m_localMedia->downloadMedia(MediaFileName::fromUrl(*url), m_imei, record, *url);
    connect(download, &ApiCall::finished, result, [result](const QVariantMap &reply) {
        result->succeed({{QStringLiteral("localPath"), reply.value(QStringLiteral("localPath"))}});
    });
    connect(download, &ApiCall::errorOccurred, result,
            [result](const QString &error) { result->fail(error); });
    return result;
}

bool MediaPreviewController::deleteItem(const QVariantMap &record)
{
    if (m_busy)
        return false;
    setBusy(true);
    ApiCall *call = m_api->deleteSDMedias(m_imei, false, {MediaRecord::id(record)});
    connect(call, &ApiCall::finished, this, [this](const QVariantMap &reply) {
        if (CloudReply::isSuccess(reply)) {
            // The page closes; busy stays raised until it has.
            Q_EMIT deleted();
            return;
        }
        Q_EMIT message(fixed(u"previewDeleteFailed") + QStringLiteral("Exception: ") +
                           CloudReply::message(reply, CloudReply::codeText(reply)),
                       QLatin1String(Error));
        setBusy(false);
    });
    connect(call, &ApiCall::errorOccurred, this, [this](const QString &error) {
        Q_EMIT message(fixed(u"previewDeleteFailed") + error, QLatin1String(Error));
        setBusy(false);
    });
    return true;
}
