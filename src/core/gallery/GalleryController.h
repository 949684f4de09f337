#pragma once

#include "AbstractShareSheet.h"
#include "DownloadBatch.h"
#include "GalleryFilter.h"
#include "MediaListModel.h"
#include "MediaPaging.h"
#include "MediaSelection.h"
#include "providers/CameraProvider.h"
#include "review/ReviewBook.h"
#include "services/PageController.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ApiCall;
class LocalMediaService;
class ShareStaging;

// The work behind a camera's gallery: the cloud tab's pages (60 at a time, newest first,
// grouped by day), its refresh, the downloaded tab's list from the local media store, the
// selection shared by both tabs and what it leads to (the download batch, sharing photos,
// deleting in the cloud or locally), and the camera's installation location for the preview.
//
// The page binds its tabs to `cloudModel` and `localModel`, its progress pane to `batch`, its
// tiles to `selection`, and turns `message` into snack messages. A reply that comes after the
// page was left changes nothing and shows nothing; leaving stops the download batch.
//
// Going through the captures: the cloud tab shows visits or single captures and applies the
// camera's `filter` (saved per camera) to what was fetched; while the filter or the visits
// leave fewer tiles than `screenful`, the next pages are fetched by themselves (`filling`)
// until the screen is full, the list ends, or no older capture can pass the filter. The
// marks (seen, starred) come from `review`, the account's ReviewBook; without one, or when
// it is unavailable, the gallery is the plain one.
class GalleryController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera's `bindImei`: sent as `imei` in every call, and the local store's key.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The camera list the installation location is read from; nothing is fetched.
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // The operating system's share sheet the photos are handed to.
    Q_PROPERTY(
        AbstractShareSheet *shareSheet READ shareSheet WRITE setShareSheet NOTIFY shareSheetChanged)
    // 0 the cloud tab, 1 the downloaded tab.
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(MediaListModel *cloudModel READ cloudModel CONSTANT)
    Q_PROPERTY(MediaListModel *localModel READ localModel CONSTANT)
    Q_PROPERTY(MediaSelection *selection READ selection CONSTANT)
    Q_PROPERTY(DownloadBatch *batch READ batch CONSTANT)
    // A page of the cloud list is on its way.
    Q_PROPERTY(bool loading READ isLoading NOTIFY pagingChanged)
    // While on, the cloud list ends with the "Load More" button.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged)
    // The last page load failed: an empty list then offers to try again.
    Q_PROPERTY(bool loadFailed READ hasLoadFailed NOTIFY pagingChanged)
    // The cloud could not be reached: the list is the camera's pages as last fetched (kept
    // on disk for the account) or as shown before; what needs the cloud says so.
    Q_PROPERTY(bool offline READ isOffline NOTIFY offlineChanged)
    // When the list shown was fetched ("18:42", with the date when not today).
    Q_PROPERTY(QString offlineFetchedText READ offlineFetchedText NOTIFY offlineChanged)
    // A share or a cloud deletion is under way: its button waits.
    Q_PROPERTY(bool sharing READ isSharing NOTIFY sharingChanged)
    Q_PROPERTY(bool deleting READ isDeleting NOTIFY deletingChanged)
    // The account's seen and favourite marks; none leaves them off.
    Q_PROPERTY(ReviewBook *review READ review WRITE setReview NOTIFY reviewChanged)
    Q_PROPERTY(bool marksAvailable READ marksAvailable NOTIFY reviewChanged)
    Q_PROPERTY(GalleryFilter *filter READ filter CONSTANT)
    // Tiles that fill the page: the view says, and the gallery fetches on until it has them.
    Q_PROPERTY(int screenful READ screenful WRITE setScreenful NOTIFY screenfulChanged)
    // Pages are being fetched by themselves to fill the screen.
    Q_PROPERTY(bool filling READ isFilling NOTIFY fillingChanged)
    // The camera's `locationName` from the camera list; empty when there is none.
    Q_PROPERTY(
        QString installationLocation READ installationLocation NOTIFY installationLocationChanged)
public:
    static constexpr int CloudTab = 0;
    static constexpr int DownloadedTab = 1;

    explicit GalleryController(QObject *parent = nullptr);
    ~GalleryController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    AbstractShareSheet *shareSheet() const { return m_shareSheet; }
    void setShareSheet(AbstractShareSheet *sheet);
    int tab() const { return m_tab; }
    MediaListModel *cloudModel() const { return m_cloudModel; }
    MediaListModel *localModel() const { return m_localModel; }
    MediaSelection *selection() const { return m_selection; }
    DownloadBatch *batch() const { return m_batch; }
    LocalMediaService *localMedia() const { return m_localMedia; }
    ShareStaging *staging() const { return m_staging; }
    bool isLoading() const { return m_paging.isLoading(); }
    // Nothing more can be fetched while offline.
    bool hasMore() const { return !m_offline && m_paging.hasMore(); }
    bool isOffline() const { return m_offline; }
    QString offlineFetchedText() const;
    int nextPage() const { return m_paging.nextPage(); }
    bool hasLoadFailed() const { return m_loadFailed; }
    bool isSharing() const { return m_sharing; }
    bool isDeleting() const { return m_deleting; }
    QString installationLocation() const { return m_location; }
    ReviewBook *review() const { return m_review; }
    void setReview(ReviewBook *review);
    bool marksAvailable() const { return m_review && m_review->isAvailable(); }
    GalleryFilter *filter() const { return m_filter; }
    int screenful() const { return m_screenful; }
    void setScreenful(int tiles);
    bool isFilling() const { return m_filling; }
    // The camera's item count as the cloud last told it; -1 when it did not.
    qint64 total() const { return m_total; }

    // The page has opened: the installation location, the first cloud page and the local
    // list, in this order, without waiting for one another.
    Q_INVOKABLE void start();
    // Fetches the next cloud page; does nothing (false) while a page loads, when there are
    // no more pages, or once the page was left.
    Q_INVOKABLE bool loadNextPage();
    // Starts the cloud list again from page 1, empty. A page still on its way is forgotten,
    // so its late reply cannot land in the fresh list.
    Q_INVOKABLE void refresh();
    // Reads the downloaded list again from the local media store.
    Q_INVOKABLE void reloadLocal();
    // The tab selector moved: selection mode ends; arriving at the downloaded tab reloads
    // its list.
    Q_INVOKABLE void changeTab(int index);

    // Downloads the selected records of the cloud list, in list order, one after another.
    Q_INVOKABLE void downloadSelected();
    // Shares the selected photos (at most nine) through the share sheet.
    Q_INVOKABLE void shareSelected();
    // The question the confirmation dialog asks before deleting the selection; with nothing
    // selected, "" and the user is told to select something.
    Q_INVOKABLE QString deleteQuestion();
    // Deletes the selection of the current tab: in the cloud on the cloud tab (which then
    // reloads), from the local store on the downloaded tab (the files stay).
    Q_INVOKABLE void deleteSelected();

    // "Mark all as seen": every capture of the camera up to the newest one fetched.
    Q_INVOKABLE void markAllSeen();
    // The captures shown under the day `day`.
    Q_INVOKABLE void markDaySeen(const QString &day);
    // Stars the item, or takes its star away; false when it cannot be (no id, no marks).
    Q_INVOKABLE bool toggleFavourite(const MediaView &media);
    Q_INVOKABLE bool isFavourite(const MediaView &media) const;

    // The `locationName` of the first camera of `cameras` whose `bindImei` is `imei`; empty
    // when there is none.
    static QString installationLocationOf(const QVariantList &cameras, const QString &imei);

Q_SIGNALS:
    void offlineChanged();
    void imeiChanged();
    void camerasChanged();
    void shareSheetChanged();
    void tabChanged();
    void pagingChanged();
    void sharingChanged();
    void deletingChanged();
    void installationLocationChanged();
    void reviewChanged();
    void screenfulChanged();
    void fillingChanged();
    // A cloud page was taken into the list.
    void pageLoaded(int page, int rows);

protected:
    void leaving() override;

private:
    void onPage(ApiCall *call, int page, const QVariantMap &reply);
    void pageFailed(const QString &error);
    // A page did not reach the cloud: the offline copy when nothing is shown yet and one is
    // kept; true when it is shown.
    bool goOffline();
    void setOffline(bool offline);
    // Says so and is true while offline: for what needs the cloud.
    bool refusedOffline();
    void noteTotal(const QVariantMap &reply);
    void restartPaging();
    void setLoadFailed(bool failed);
    void setSharing(bool sharing);
    void setDeleting(bool deleting);
    void shareFailed(const QString &error);
    void deleteInTheCloud(const QStringList &ids);
    void deleteLocally(const QStringList &ids);
    QString text(const char16_t *key) const;
    void applyFilter();
    void installMarks();
    void marksChanged();
    void fill();
    void setFilling(bool filling);
    QDate oldestFetchedDay() const;

    QString m_imei;
    QPointer<CameraProvider> m_cameras;
    QPointer<AbstractShareSheet> m_shareSheet;
    MediaListModel *m_cloudModel;
    MediaListModel *m_localModel;
    MediaSelection *m_selection;
    DownloadBatch *m_batch;
    LocalMediaService *m_localMedia;
    ShareStaging *m_staging;
    MediaPaging m_paging;
    QPointer<ApiCall> m_pageCall;
    QString m_location;
    int m_tab = CloudTab;
    bool m_loadFailed = false;
    bool m_offline = false;
    QDateTime m_fetchedAt;
    bool m_sharing = false;
    bool m_deleting = false;
    QPointer<ReviewBook> m_review;
    GalleryFilter *m_filter;
    bool m_loadingFilter = false;
    int m_screenful = 0;
    bool m_filling = false;
    // A refusal stops the filling until something changes: it would only be refused again.
    bool m_fillStopped = false;
    qint64 m_total = -1;
};
