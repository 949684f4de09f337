#pragma once

#include "AbstractShareSheet.h"
#include "MediaView.h"
#include "MediaVisits.h"
#include "services/PageController.h"

#include <QPointer>
#include <QTimer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class GalleryController;
class LocalMediaService;
class ReviewBook;

// The work behind the media preview: the records it pages through (as MediaView values for
// the page), the address a video plays from, the HD request, the download into the photo
// gallery, the share of one item, and the deletion in the cloud. What arrives after the page
// was left goes nowhere.
//
// An item has an HD link only when the list is the cloud's (`local` off) and its `hasHd` is
// 1; the cloud then names the HD file's address, and a failure to ask falls back to the
// item's `filePath` with a line in the debug log only.
//
// `busy` is raised while an HD request, a download or a deletion runs, and each of them is
// refused (false) while it is: the title bar's actions and the HD button cannot start twice.
// What the user is told comes as `message` in the page's fixed Chinese words; a deletion the
// cloud accepted comes as `deleted`, after which the page closes.
//
// Going through the captures: an item shown for the book's delay (`shown()`) is marked seen;
// the current one can be starred; with `visitMinutes` the visit of an item (for the strip)
// is known; and with the `gallery` it came from, the list goes on past its end: the next
// page is fetched and its records appended (`moreArrived`).
class MediaPreviewController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The list is the downloaded list: no HD link is asked for, no HD row is shown.
    Q_PROPERTY(bool local READ isLocal WRITE setLocal NOTIFY localChanged)
    // The records to page through, in display order, as the gallery hands them over.
    Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(int count READ count NOTIFY recordsChanged)
    // The camera's `locationName`; empty when there is none.
    Q_PROPERTY(QString installationLocation READ installationLocation WRITE setInstallationLocation
                   NOTIFY installationLocationChanged)
    // "Installation Location: …" in the user's language; empty without a location.
    Q_PROPERTY(QString locationLine READ locationLine NOTIFY locationLineChanged)
    // The operating system's share sheet the item is handed to.
    Q_PROPERTY(
        AbstractShareSheet *shareSheet READ shareSheet WRITE setShareSheet NOTIFY shareSheetChanged)
    Q_PROPERTY(ReviewBook *review READ review WRITE setReview NOTIFY reviewChanged)
    Q_PROPERTY(bool marksAvailable READ marksAvailable NOTIFY reviewChanged)
    // Changes with every mark: bindings that read the marks read it too.
    Q_PROPERTY(int marksRevision READ marksRevision NOTIFY marksChanged)
    // The gallery the list came from: its next pages continue the list. None: the list is all.
    Q_PROPERTY(GalleryController *gallery READ gallery WRITE setGallery NOTIFY galleryChanged)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY moreChanged)
    Q_PROPERTY(bool loadingMore READ isLoadingMore NOTIFY moreChanged)
    // The visits' gap of the list's order; 0: no visits (no strip).
    Q_PROPERTY(int visitMinutes READ visitMinutes WRITE setVisitMinutes NOTIFY visitMinutesChanged)
public:
    explicit MediaPreviewController(QObject *parent = nullptr);
    ~MediaPreviewController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    bool isLocal() const { return m_local; }
    void setLocal(bool local);
    QVariantList records() const { return m_records; }
    void setRecords(const QVariantList &records);
    int count() const { return int(m_records.size()); }
    QString installationLocation() const { return m_location; }
    void setInstallationLocation(const QString &location);
    QString locationLine() const;
    AbstractShareSheet *shareSheet() const { return m_shareSheet; }
    void setShareSheet(AbstractShareSheet *sheet);

    ReviewBook *review() const;
    void setReview(ReviewBook *review);
    bool marksAvailable() const;
    int marksRevision() const { return m_marksRevision; }
    GalleryController *gallery() const;
    void setGallery(GalleryController *gallery);
    bool canLoadMore() const;
    bool isLoadingMore() const;
    int visitMinutes() const { return m_visitMinutes; }
    void setVisitMinutes(int minutes);

    // The item at `index` is on screen from now on: after the book's delay it counts as seen,
    // unless another item was shown meanwhile.
    Q_INVOKABLE void shown(int index);
    Q_INVOKABLE bool isSeen(int index) const;
    Q_INVOKABLE bool isFavourite(int index) const;
    // False when the item cannot be starred (no id, no marks).
    Q_INVOKABLE bool toggleFavourite(int index);
    Q_INVOKABLE bool isMarkable(int index) const;
    // The positions of the captures of the visit `index` belongs to, earliest first; just
    // `index` without visits.
    Q_INVOKABLE QList<int> visitOf(int index) const;
    // Where a step of `delta` from `index` lands; -1 when there is nothing there yet. At the
    // end of the list with more to come, the next page is asked for and moreArrived follows.
    Q_INVOKABLE int step(int index, int delta);

    // The record at `index`; the empty view outside the list.
    Q_INVOKABLE MediaView media(int index) const;
    // Whether the record at `index` downloads and plays from the cloud's HD link.
    Q_INVOKABLE bool usesHdLink(int index) const;

    // Finds the address the video at `index` plays from: the HD link where one applies,
    // else its `filePath`. It comes as playbackReady (with "" when there is none), unless
    // another preparation started meanwhile: only the latest one is answered.
    Q_INVOKABLE void preparePlayback(int index);
    // Asks the camera for an HD copy of an item that has none.
    Q_INVOKABLE bool requestHd(int index);
    // Downloads the item (from its HD link where one applies) into the local store and the
    // photo gallery. False, and nothing happens, when there is no address.
    Q_INVOKABLE bool download(int index);
    // Downloads the item from its `filePath` (never the HD link) as download() does and hands
    // the file to the share sheet. Not held back by `busy`.
    Q_INVOKABLE bool share(int index);
    // Deletes the item in the cloud (also one of the downloaded list; its local record and
    // file stay).
    Q_INVOKABLE bool deleteItem(int index);

    LocalMediaService *localMedia() const { return m_localMedia; }

Q_SIGNALS:
    void imeiChanged();
    void localChanged();
    void recordsChanged();
    void installationLocationChanged();
    void locationLineChanged();
    void shareSheetChanged();
    void playbackReady(int index, const QString &url);
    void deleted();
    void reviewChanged();
    void marksChanged();
    void galleryChanged();
    void moreChanged();
    void visitMinutesChanged();
    // Records of the gallery's next page were appended.
    void moreArrived(int added);

protected:
    void leaving() override { m_seenTimer.stop(); }

private:
    QVariantMap record(int index) const;
    // The address to fetch: the HD link, or `filePath`; `logPrefix` begins the debug line
    // of a failed HD call. `done` gets "" when there is no address.
    void resolveUrl(const QVariantMap &record, const QString &logPrefix,
                    const std::function<void(const QString &)> &done);
    static QString fixed(const char16_t *key);
    void takeMore();
    void regroup();

    LocalMediaService *m_localMedia;
    QPointer<AbstractShareSheet> m_shareSheet;
    QString m_imei;
    QVariantList m_records;
    QString m_location;
    bool m_local = false;
    int m_playback = 0;
    QPointer<ReviewBook> m_review;
    QPointer<GalleryController> m_gallery;
    int m_marksRevision = 0;
    int m_visitMinutes = 0;
    // Per position, its visit's positions; empty without visits.
    QList<QList<int>> m_visits;
    QList<int> m_visitIndex;
    QTimer m_seenTimer;
    int m_shownIndex = -1;
};
