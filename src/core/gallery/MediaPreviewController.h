#pragma once

#include "AbstractShareSheet.h"
#include "MediaView.h"
#include "services/PageController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class LocalMediaService;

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

private:
    QVariantMap record(int index) const;
    // The address to fetch: the HD link, or `filePath`; `logPrefix` begins the debug line
    // of a failed HD call. `done` gets "" when there is no address.
    void resolveUrl(const QVariantMap &record, const QString &logPrefix,
                    const std::function<void(const QString &)> &done);
    static QString fixed(const char16_t *key);

    LocalMediaService *m_localMedia;
    QPointer<AbstractShareSheet> m_shareSheet;
    QString m_imei;
    QVariantList m_records;
    QString m_location;
    bool m_local = false;
    int m_playback = 0;
};
