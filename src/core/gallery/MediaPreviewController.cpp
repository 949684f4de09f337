#include "MediaPreviewController.h"

#include "AbstractShareSheet.h"
#include "GalleryController.h"
#include "MediaListModel.h"
#include "LocalMediaService.h"
#include "MediaFileName.h"
#include "MediaRecord.h"
#include "PhotoGallery.h"
#include "base/DebugLog.h"
#include "base/WebAddress.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "review/ReviewBook.h"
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
    : PageController(parent), m_localMedia(new LocalMediaService(this))
{
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &MediaPreviewController::locationLineChanged);
    m_seenTimer.setSingleShot(true);
    connect(&m_seenTimer, &QTimer::timeout, this, [this] {
        const QVariantMap item = record(m_shownIndex);
        if (isOpen() && m_review && !item.isEmpty())
            m_review->markSeen(m_imei, {item});
    });
    setReview(ReviewBook::instance());
}

ReviewBook *MediaPreviewController::review() const
{
    return m_review;
}

GalleryController *MediaPreviewController::gallery() const
{
    return m_gallery;
}

void MediaPreviewController::setReview(ReviewBook *review)
{
    if (review == m_review)
        return;
    if (m_review)
        disconnect(m_review, nullptr, this, nullptr);
    m_review = review;
    if (m_review) {
        connect(m_review, &ReviewBook::revisionChanged, this, [this] {
            ++m_marksRevision;
            Q_EMIT marksChanged();
        });
        connect(m_review, &ReviewBook::availableChanged, this,
                &MediaPreviewController::reviewChanged);
        connect(m_review, &ReviewBook::failed, this,
                [this](const QString &why) { say(why, QString::fromLatin1(Error)); });
    }
    ++m_marksRevision;
    Q_EMIT reviewChanged();
    Q_EMIT marksChanged();
}

bool MediaPreviewController::marksAvailable() const
{
    return m_review && m_review->isAvailable();
}

void MediaPreviewController::setGallery(GalleryController *gallery)
{
    if (gallery == m_gallery)
        return;
    if (m_gallery)
        disconnect(m_gallery, nullptr, this, nullptr);
    m_gallery = gallery;
    if (m_gallery) {
        connect(m_gallery, &GalleryController::pagingChanged, this,
                &MediaPreviewController::moreChanged);
        connect(m_gallery, &GalleryController::pageLoaded, this,
                &MediaPreviewController::takeMore);
    }
    Q_EMIT galleryChanged();
    Q_EMIT moreChanged();
}

bool MediaPreviewController::canLoadMore() const
{
    return m_gallery && m_gallery->hasMore();
}

bool MediaPreviewController::isLoadingMore() const
{
    return m_gallery && m_gallery->isLoading();
}

void MediaPreviewController::takeMore()
{
    if (!isOpen() || !m_gallery)
        return;
    // The gallery's list as it shows it now, less what this list has: what the page brought.
    // (Items the gallery no longer shows, seen ones under an unseen filter, stay here.)
    QSet<QString> have;
    QList<QVariantMap> anonymous;
    for (const QVariant &value : std::as_const(m_records)) {
        const QVariantMap item = value.toMap();
        const QString id = MediaRecord::id(item);
        if (id.isEmpty())
            anonymous.append(item);
        else
            have.insert(id);
    }
    int added = 0;
    for (const QVariant &value : m_gallery->cloudModel()->shownRecords()) {
        const QVariantMap item = value.toMap();
        const QString id = MediaRecord::id(item);
        if (id.isEmpty() ? anonymous.contains(item) : have.contains(id))
            continue;
        m_records.append(item);
        ++added;
    }
    if (added == 0)
        return;
    regroup();
    Q_EMIT recordsChanged();
    Q_EMIT moreArrived(added);
}

void MediaPreviewController::setVisitMinutes(int minutes)
{
    minutes = qMax(0, minutes);
    if (minutes == m_visitMinutes)
        return;
    m_visitMinutes = minutes;
    regroup();
    Q_EMIT visitMinutesChanged();
}

void MediaPreviewController::regroup()
{
    m_visits.clear();
    m_visitIndex.clear();
    if (m_visitMinutes <= 0)
        return;
    QList<QVariantMap> list;
    list.reserve(m_records.size());
    for (const QVariant &value : std::as_const(m_records))
        list.append(value.toMap());
    m_visitIndex.fill(-1, list.size());
    for (const MediaVisits::Visit &visit :
         MediaVisits::group(list, m_visitMinutes, QDateTime::currentDateTime())) {
        for (const int index : visit.indices)
            m_visitIndex[index] = int(m_visits.size());
        m_visits.append(visit.indices);
    }
}

QList<int> MediaPreviewController::visitOf(int index) const
{
    if (index < 0 || index >= m_records.size())
        return {};
    if (index >= m_visitIndex.size() || m_visitIndex.at(index) < 0)
        return {index};
    return m_visits.at(m_visitIndex.at(index));
}

int MediaPreviewController::step(int index, int delta)
{
    const int target = index + delta;
    if (target >= 0 && target < m_records.size())
        return target;
    if (delta > 0 && target >= m_records.size() && m_gallery && isOpen())
        m_gallery->loadNextPage();
    return -1;
}

void MediaPreviewController::shown(int index)
{
    m_shownIndex = index;
    m_seenTimer.stop();
    if (!m_review || !isMarkable(index) || isSeen(index))
        return;
    m_seenTimer.start(m_review->seenDelayMs());
}

bool MediaPreviewController::isSeen(int index) const
{
    return m_review && m_review->isSeen(m_imei, record(index));
}

bool MediaPreviewController::isFavourite(int index) const
{
    return m_review && m_review->isFavourite(m_imei, record(index));
}

bool MediaPreviewController::isMarkable(int index) const
{
    return marksAvailable() && !MediaRecord::id(record(index)).isEmpty();
}

bool MediaPreviewController::toggleFavourite(int index)
{
    if (!isOpen() || !isMarkable(index))
        return false;
    return m_review->setFavourite(m_imei, record(index), !isFavourite(index));
}

MediaPreviewController::~MediaPreviewController()
{
    leave();
}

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

void MediaPreviewController::setRecords(const QVariantList &records)
{
    if (records == m_records)
        return;
    m_records = records;
    regroup();
    Q_EMIT recordsChanged();
}

void MediaPreviewController::setInstallationLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    Q_EMIT installationLocationChanged();
    Q_EMIT locationLineChanged();
}

QString MediaPreviewController::locationLine() const
{
    if (m_location.isEmpty())
        return QString();
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(),
                                  u"installLocation") +
           QStringLiteral(": ") + m_location;
}

void MediaPreviewController::setShareSheet(AbstractShareSheet *sheet)
{
    if (sheet == m_shareSheet)
        return;
    m_shareSheet = sheet;
    Q_EMIT shareSheetChanged();
}

QVariantMap MediaPreviewController::record(int index) const
{
    if (index < 0 || index >= m_records.size())
        return QVariantMap();
    return m_records.at(index).toMap();
}

MediaView MediaPreviewController::media(int index) const
{
    return MediaView(record(index));
}

bool MediaPreviewController::usesHdLink(int index) const
{
    return !m_local && MediaRecord::hasHd(record(index));
}

QString MediaPreviewController::fixed(const char16_t *key)
{
    // The preview's own words are Chinese whatever the language.
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, key);
}

void MediaPreviewController::resolveUrl(const QVariantMap &record, const QString &logPrefix,
                                        const std::function<void(const QString &)> &done)
{
    const QString url = MediaRecord::filePath(record).value_or(QString());
    if (m_local || !MediaRecord::hasHd(record) || !api()) {
        // On the next turn, like the answer of a call.
        QTimer::singleShot(0, this, [this, done, url] {
            if (isOpen())
                done(url);
        });
        return;
    }
    follow(
        api()->getHdFile(m_imei, MediaRecord::mediaId(record), MediaRecord::fileTypeText(record)),
        [done, url](const QVariantMap &reply) { done(MediaRecord::hdLink(reply).value_or(url)); },
        [done, url, logPrefix](const QString &error) {
            debugLog(logPrefix + error);
            done(url);
        });
}

void MediaPreviewController::preparePlayback(int index)
{
    // A page turned meanwhile abandons the earlier preparation: its answer is not given. The
    // player opens web addresses only; anything else leaves the still picture.
    const int preparation = ++m_playback;
    resolveUrl(record(index), QStringLiteral("获取HD视频链接失败: "),
               [this, preparation, index](const QString &url) {
                   if (preparation == m_playback)
                       Q_EMIT playbackReady(index, WebAddress::textFromCloud(url));
               });
}

bool MediaPreviewController::requestHd(int index)
{
    const QVariantMap item = record(index);
    if (isBusy() || !api() || item.isEmpty() || MediaRecord::hasHd(item))
        return false;
    setBusy(true);
    follow(
        api()->reqHdFile(m_imei, MediaRecord::mediaId(item), MediaRecord::fileTypeText(item),
                         MediaRecord::dirNum(item), MediaRecord::mediaNum(item)),
        [this](const QVariantMap &reply) {
            if (CloudReply::isSuccess(reply))
                say(fixed(u"previewHdRequestSent"), QString::fromLatin1(Success));
            else
                say(CloudReply::message(reply, fixed(u"previewRequestFailed")),
                    QString::fromLatin1(Error));
            setBusy(false);
        },
        [this](const QString &error) {
            say(fixed(u"previewRequestFailed") + QStringLiteral(": ") + error,
                QString::fromLatin1(Error));
            setBusy(false);
        });
    return true;
}

bool MediaPreviewController::download(int index)
{
    const QVariantMap item = record(index);
    if (isBusy() || !isOpen())
        return false;
    // The link may come from the cloud, so whether there is one shows only then; the busy
    // flag covers the wait.
    if (!MediaRecord::filePath(item) && !usesHdLink(index))
        return false;
    PhotoGallery gallery;
    if (!gallery.hasAccess())
        (void)gallery.requestAccess(); // the download goes on whatever the answer
    setBusy(true);
    resolveUrl(item, QStringLiteral("获取HD链接失败: "), [this, item](const QString &url) {
        if (url.isEmpty()) {
            setBusy(false);
            return;
        }
        follow(
            m_localMedia->downloadMedia(MediaFileName::fromUrl(url), m_imei, item, url),
            [this](const QVariant &) {
                say(fixed(u"previewSaved"), QString::fromLatin1(Success));
                setBusy(false);
            },
            [this](const QString &error) {
                say(fixed(u"previewSaveFailed") + error, QString::fromLatin1(Error));
                setBusy(false);
            });
    });
    return true;
}

bool MediaPreviewController::share(int index)
{
    if (!isOpen())
        return false;
    const QVariantMap item = record(index);
    const auto failed = [this](const QString &error) {
        say(fixed(u"previewShareFailed") + error, QString::fromLatin1(Error));
    };
    const std::optional<QString> url = MediaRecord::filePath(item);
    if (!url) {
        failed(QStringLiteral("The item has no file address"));
        return false;
    }
    follow(
        m_localMedia->downloadMedia(MediaFileName::fromUrl(*url), m_imei, item, *url),
        [this, failed](const QVariant &value) {
            if (!m_shareSheet) {
                failed(QStringLiteral("There is no share sheet"));
                return;
            }
            const QString path = value.toMap().value(QStringLiteral("localPath")).toString();
            const QString language =
                StringCatalogue::code(AppLocalizations::instance()->currentLanguage());
            follow(
                m_shareSheet->share({path}, QString(), language),
                [this](const QVariant &shared) {
                    say(shared.toMap().value(QStringLiteral("message")).toString());
                },
                failed);
        },
        failed);
    return true;
}

bool MediaPreviewController::deleteItem(int index)
{
    const QVariantMap item = record(index);
    if (isBusy() || !api() || item.isEmpty())
        return false;
    setBusy(true);
    follow(
        api()->deleteSDMedias(m_imei, false, {MediaRecord::id(item)}),
        [this](const QVariantMap &reply) {
            if (CloudReply::isSuccess(reply)) {
                // The page closes on this, and leaving deletes the page's calls: not from
                // inside this call's own answer, then. Busy stays raised until it has.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (isOpen())
                            Q_EMIT deleted();
                    },
                    Qt::QueuedConnection);
                return;
            }
            say(fixed(u"previewDeleteFailed") + QStringLiteral("Exception: ") +
                    CloudReply::message(reply, CloudReply::codeText(reply)),
                QString::fromLatin1(Error));
            setBusy(false);
        },
        [this](const QString &error) {
            say(fixed(u"previewDeleteFailed") + error, QString::fromLatin1(Error));
            setBusy(false);
        });
    return true;
}
