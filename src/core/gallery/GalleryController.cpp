#include "GalleryController.h"

#include "AbstractShareSheet.h"
#include "DownloadBatch.h"
#include "LocalMediaService.h"
#include "MediaListModel.h"
#include "MediaRecord.h"
#include "MediaDays.h"
#include "MediaSelection.h"
#include "MediaShare.h"
#include "ShareStaging.h"
#include "cameras/CameraRecord.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "platform/AppSettings.h"
#include "providers/CameraProvider.h"
#include "review/OfflineCopy.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"
#include "services/MediaCall.h"

namespace {

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

} // namespace

GalleryController::GalleryController(QObject *parent)
    : PageController(parent), m_cloudModel(new MediaListModel(this)),
      m_localModel(new MediaListModel(this)), m_selection(new MediaSelection(this)),
      m_batch(new DownloadBatch(this)), m_localMedia(new LocalMediaService(this)),
      m_staging(new ShareStaging(this)), m_filter(new GalleryFilter(this))
{
    connect(m_filter, &GalleryFilter::changed, this, &GalleryController::applyFilter);
    setReview(ReviewBook::instance());
    m_localModel->setGrouped(false);
    m_batch->setApi(api());
    connect(m_batch, &DownloadBatch::finished, this, [this](bool cancelled) {
        if (cancelled)
            say(StringCatalogue::fixedText(language(), u"downloadCancelled"));
        else
            say(text(u"downloadTaskAdded"), QString::fromLatin1(Success));
        reloadLocal();
    });
}

GalleryController::~GalleryController()
{
    leave();
}

void GalleryController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    m_batch->setImei(imei);
    // Another camera's list starts empty, at page 1, shown as that camera's was last time.
    restartPaging();
    m_total = -1;
    m_loadingFilter = true;
    m_filter->fromJson(AppSettings().galleryView(imei));
    m_loadingFilter = false;
    installMarks();
    applyFilter();
    Q_EMIT imeiChanged();
    Q_EMIT pagingChanged();
}

void GalleryController::setCameras(CameraProvider *cameras)
{
    if (cameras == m_cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
}

void GalleryController::setShareSheet(AbstractShareSheet *sheet)
{
    if (sheet == m_shareSheet)
        return;
    m_shareSheet = sheet;
    Q_EMIT shareSheetChanged();
}

QString GalleryController::text(const char16_t *key) const
{
    return StringCatalogue::value(language(), key);
}

void GalleryController::setReview(ReviewBook *review)
{
    if (review == m_review)
        return;
    if (m_review)
        disconnect(m_review, nullptr, this, nullptr);
    m_review = review;
    if (m_review) {
        connect(m_review, &ReviewBook::revisionChanged, this, &GalleryController::marksChanged);
        connect(m_review, &ReviewBook::availableChanged, this, [this] {
            installMarks();
            Q_EMIT reviewChanged();
        });
        connect(m_review, &ReviewBook::failed, this,
                [this](const QString &why) { say(why, QString::fromLatin1(Error)); });
    }
    installMarks();
    Q_EMIT reviewChanged();
}

void GalleryController::installMarks()
{
    if (!marksAvailable()) {
        m_cloudModel->setMarks(nullptr);
        m_localModel->setMarks(nullptr);
        return;
    }
    const auto marks = [this](const QVariantMap &record) {
        MediaListModel::Marks found;
        if (!m_review)
            return found;
        found.seen = m_review->isSeen(m_imei, record);
        found.favourite = m_review->isFavourite(m_imei, record);
        return found;
    };
    m_cloudModel->setMarks(marks);
    m_localModel->setMarks(marks);
}

void GalleryController::marksChanged()
{
    if (!isOpen())
        return;
    m_cloudModel->relayout();
    m_localModel->relayout();
    fill();
}

void GalleryController::applyFilter()
{
    m_cloudModel->setVisitMinutes(m_filter->gapMinutes());
    if (m_filter->isActive()) {
        m_cloudModel->setFilter([this](const QVariantMap &record) {
            return m_filter->accepts(record, [this](const QVariantMap &item) {
                GalleryFilter::Marks marks;
                if (m_review && m_review->isAvailable()) {
                    marks.seen = m_review->isSeen(m_imei, item);
                    marks.favourite = m_review->isFavourite(m_imei, item);
                }
                return marks;
            });
        });
    } else {
        m_cloudModel->setFilter(nullptr);
    }
    if (!m_loadingFilter && !m_imei.isEmpty()) {
        AppSettings settings;
        settings.setGalleryView(m_imei, m_filter->toJson());
        settings.sync();
    }
    m_fillStopped = false;
    fill();
}

void GalleryController::setScreenful(int tiles)
{
    tiles = qMax(0, tiles);
    if (tiles == m_screenful)
        return;
    m_screenful = tiles;
    Q_EMIT screenfulChanged();
    fill();
}

void GalleryController::setFilling(bool filling)
{
    if (filling == m_filling)
        return;
    m_filling = filling;
    Q_EMIT fillingChanged();
}

QDate GalleryController::oldestFetchedDay() const
{
    const QVariantList records = m_cloudModel->records();
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        const std::optional<QString> text = MediaRecord::captureTime(it->toMap());
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (time)
            return time->date();
    }
    return QDate();
}

void GalleryController::fill()
{
    // Only a filter or the visits can leave the screen short; the plain gallery waits for
    // Load More, as it always has.
    const bool narrowed = m_filter->isActive() || m_filter->visits();
    if (!isOpen() || !narrowed || m_screenful <= 0 || m_fillStopped || m_loadFailed ||
        !m_paging.hasMore() || m_cloudModel->tileCount() >= m_screenful ||
        !m_filter->mayAcceptBefore(oldestFetchedDay())) {
        setFilling(false);
        return;
    }
    if (m_paging.isLoading()) {
        setFilling(true);
        return;
    }
    setFilling(loadNextPage());
}

void GalleryController::markAllSeen()
{
    if (!isOpen() || !marksAvailable())
        return;
    m_review->markAllSeen(m_imei, m_cloudModel->records(), m_total);
}

void GalleryController::markDaySeen(const QString &day)
{
    if (!isOpen() || !marksAvailable())
        return;
    m_review->markSeen(m_imei, m_cloudModel->dayRecords(day));
}

bool GalleryController::toggleFavourite(const MediaView &media)
{
    if (!isOpen() || !marksAvailable())
        return false;
    return m_review->setFavourite(m_imei, media.record(),
                                  !m_review->isFavourite(m_imei, media.record()));
}

bool GalleryController::isFavourite(const MediaView &media) const
{
    return marksAvailable() && m_review->isFavourite(m_imei, media.record());
}

void GalleryController::start()
{
    if (m_review) {
        // Another program may have marked items since this one last read them.
        m_review->reload(m_imei);
        const QString notice = m_review->takeRecoveryNotice();
        if (!notice.isEmpty())
            say(notice);
    }
    const QString location =
        m_cameras ? installationLocationOf(m_cameras->cameras(), m_imei) : QString();
    if (location != m_location) {
        m_location = location;
        Q_EMIT installationLocationChanged();
    }
    loadNextPage();
    reloadLocal();
}

QString GalleryController::installationLocationOf(const QVariantList &cameras, const QString &imei)
{
    if (imei.isEmpty())
        return QString();
    for (const QVariant &camera : cameras) {
        const QVariantMap record = camera.toMap();
        if (CameraRecord::bindImei(record) == imei)
            return CameraRecord::locationName(record).value_or(QString());
    }
    return QString();
}

bool GalleryController::loadNextPage()
{
    if (!api())
        return false;
    const std::optional<int> page = m_paging.begin();
    if (!page)
        return false;
    Q_EMIT pagingChanged();
    ApiCall *call = api()->getListSDMedias(m_imei, *page);
    m_pageCall = call;
    const int number = *page;
    follow(
        call, [this, call, number](const QVariantMap &reply) { onPage(call, number, reply); },
        [this, call](const QString &error) {
            if (call != m_pageCall)
                return;
            if (goOffline()) {
                m_pageCall.clear();
                m_paging.finish();
                setLoadFailed(false);
                setFilling(false);
                Q_EMIT pagingChanged();
                return;
            }
            pageFailed(error);
        });
    return true;
}

bool GalleryController::goOffline()
{
    // A list already shown stays with its Load More to try again; only an empty one turns to
    // the copy.
    if (m_cloudModel->recordCount() != 0)
        return false;
    const std::optional<OfflineCopy::Snapshot> kept = OfflineCopy(m_review).pages(m_imei);
    if (!kept)
        return false;
    m_cloudModel->setRecords(kept->rows);
    m_fetchedAt = kept->fetchedAt;
    setOffline(true);
    return true;
}

void GalleryController::setOffline(bool offline)
{
    m_offline = offline;
    Q_EMIT offlineChanged();
    Q_EMIT pagingChanged();
}

QString GalleryController::offlineFetchedText() const
{
    return CameraProvider::fetchedText(m_fetchedAt, QDateTime::currentDateTime());
}

bool GalleryController::refusedOffline()
{
    if (!m_offline)
        return false;
    say(text(u"needsConnection"), QString::fromLatin1(Error));
    return true;
}

void GalleryController::refresh()
{
    if (!isOpen())
        return;
    m_fillStopped = false;
    setLoadFailed(false);
    restartPaging();
    Q_EMIT pagingChanged();
    loadNextPage();
}

void GalleryController::restartPaging()
{
    // Its reply, when it comes, is no longer this list's.
    m_pageCall.clear();
    m_paging.reset();
    m_cloudModel->clear();
}

void GalleryController::onPage(ApiCall *call, int page, const QVariantMap &reply)
{
    if (call != m_pageCall)
        return;
    m_pageCall.clear();
    const MediaPaging::Page result = m_paging.accept(page, reply);
    m_paging.finish();
    switch (result.kind) {
    case MediaPaging::Page::Kind::Replace:
        // An offline list goes whole: the fresh page starts the list again.
        m_cloudModel->setRecords(result.rows);
        break;
    case MediaPaging::Page::Kind::Append:
        m_cloudModel->appendRecords(result.rows);
        break;
    case MediaPaging::Page::Kind::Unchanged:
    case MediaPaging::Page::Kind::Malformed:
        break;
    }
    Q_EMIT pagingChanged();
    if (result.kind == MediaPaging::Page::Kind::Malformed) {
        pageFailed(result.error);
    } else if (result.kind != MediaPaging::Page::Kind::Unchanged) {
        if (page == 1 || !m_offline)
            m_fetchedAt = QDateTime::currentDateTime();
        OfflineCopy(m_review).savePage(m_imei, page, result.rows, QDateTime::currentDateTime());
        if (m_offline)
            setOffline(false);
        setLoadFailed(false);
        noteTotal(reply);
        Q_EMIT pageLoaded(page, int(result.rows.size()));
    } else {
        m_fillStopped = true;
    }
    fill();
}

void GalleryController::noteTotal(const QVariantMap &reply)
{
    // The cloud's count of the camera's items gives its unseen count; without one, a list
    // fetched to its end is its own count.
    const QVariant total = reply.value(QStringLiteral("total"));
    bool isNumber = false;
    const double value = total.toDouble(&isNumber);
    if (total.typeId() != QMetaType::QString && isNumber && value >= 0 && value < 1e12)
        m_total = qint64(value);
    else if (!m_paging.hasMore())
        m_total = m_cloudModel->recordCount();
    else
        return;
    if (m_review)
        m_review->setTotal(m_imei, m_total);
}

void GalleryController::pageFailed(const QString &error)
{
    m_pageCall.clear();
    m_paging.finish();
    Q_EMIT pagingChanged();
    setLoadFailed(true);
    setFilling(false);
    say(StringCatalogue::value(language(), u"loadingFailed", error), QString::fromLatin1(Error));
}

void GalleryController::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    Q_EMIT pagingChanged();
}

void GalleryController::reloadLocal()
{
    if (isOpen())
        m_localModel->setRecords(m_localMedia->getLocalMedia(m_imei));
}

void GalleryController::changeTab(int index)
{
    if (index != m_tab) {
        m_tab = index;
        Q_EMIT tabChanged();
    }
    if (m_selection->changeTab(index))
        reloadLocal();
}

void GalleryController::downloadSelected()
{
    if (!isOpen() || refusedOffline())
        return;
    if (m_selection->count() == 0) {
        say(text(u"pleaseSelectFilesToDownload"), QString::fromLatin1(Error));
        return;
    }
    say(StringCatalogue::value(language(), u"downloadingFiles", m_selection->count()),
        QString::fromLatin1(Success));
    const QVariantList records = m_selection->selectedRecords(m_cloudModel->records());
    m_selection->leave();
    m_batch->start(records);
}

void GalleryController::shareSelected()
{
    if (!isOpen() || m_sharing || refusedOffline())
        return;
    const MediaShare::Plan plan =
        MediaShare::plan(m_selection->selectedRecords(m_cloudModel->records()), language());
    for (const MediaShare::Message &message : plan.messages)
        say(message.text, message.level);
    if (!plan.proceeds)
        return;
    setSharing(true);
    follow(
        m_staging->stagePhotos(plan.urls),
        [this](const QVariant &value) {
            const QStringList files = value.toMap().value(QStringLiteral("files")).toStringList();
            if (files.isEmpty()) {
                setSharing(false);
                m_selection->leave();
                return;
            }
            if (!m_shareSheet) {
                shareFailed(QStringLiteral("There is no share sheet"));
                return;
            }
            follow(
                m_shareSheet->share(files, text(u"sharePhotos"), StringCatalogue::code(language())),
                [this](const QVariant &shared) {
                    setSharing(false);
                    say(shared.toMap().value(QStringLiteral("message")).toString());
                    m_selection->leave();
                },
                [this](const QString &error) { shareFailed(error); });
        },
        [this](const QString &error) { shareFailed(error); });
}

void GalleryController::shareFailed(const QString &error)
{
    setSharing(false);
    say(text(u"error") + QStringLiteral(": ") + error, QString::fromLatin1(Error));
}

QString GalleryController::deleteQuestion()
{
    if (m_tab != DownloadedTab && refusedOffline())
        return QString();
    if (m_selection->count() == 0) {
        say(text(u"pleaseSelectFiles"), QString::fromLatin1(Error));
        return QString();
    }
    return StringCatalogue::value(language(), u"confirmDelete", m_selection->count());
}

void GalleryController::deleteSelected()
{
    if (!isOpen() || m_deleting || m_selection->count() == 0)
        return;
    if (m_tab != DownloadedTab && refusedOffline())
        return;
    if (m_tab == DownloadedTab) {
        deleteLocally(m_selection->ids());
        return;
    }
    // In list order, as texts.
    QStringList ids;
    for (const QVariant &record : m_selection->selectedRecords(m_cloudModel->records()))
        ids.append(MediaRecord::id(record.toMap()));
    deleteInTheCloud(ids);
}

void GalleryController::deleteInTheCloud(const QStringList &ids)
{
    setDeleting(true);
    follow(
        api()->deleteSDMedias(m_imei, false, ids),
        [this, ids](const QVariantMap &reply) {
            setDeleting(false);
            if (CloudReply::isSuccess(reply)) {
                if (m_review)
                    m_review->forget(m_imei, ids);
                say(text(u"deleteSuccess"), QString::fromLatin1(Success));
                refresh();
            } else {
                // The service said no: nothing is refreshed, but the user hears why.
                say(StringCatalogue::value(language(), u"deleteFailed",
                                           CloudReply::message(reply, CloudReply::codeText(reply))),
                    QString::fromLatin1(Error));
            }
            m_selection->leave();
        },
        [this](const QString &error) {
            setDeleting(false);
            say(StringCatalogue::value(language(), u"deleteFailed", error),
                QString::fromLatin1(Error));
        });
}

void GalleryController::deleteLocally(const QStringList &ids)
{
    const QString error = m_localMedia->deleteMedias(m_imei, ids);
    if (!error.isEmpty()) {
        say(StringCatalogue::value(language(), u"deleteFailed", error), QString::fromLatin1(Error));
        return;
    }
    say(text(u"deleteSuccess"), QString::fromLatin1(Success));
    reloadLocal();
    m_selection->leave();
}

void GalleryController::setSharing(bool sharing)
{
    if (sharing == m_sharing)
        return;
    m_sharing = sharing;
    setBusy(m_sharing || m_deleting);
    Q_EMIT sharingChanged();
}

void GalleryController::setDeleting(bool deleting)
{
    if (deleting == m_deleting)
        return;
    m_deleting = deleting;
    setBusy(m_sharing || m_deleting);
    Q_EMIT deletingChanged();
}

void GalleryController::leaving()
{
    // The batch's files stop with the page, as its reloads and messages do.
    m_batch->cancel();
    m_pageCall.clear();
}
