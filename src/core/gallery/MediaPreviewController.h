#pragma once

#include "services/MediaCall.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ApiCall;
class ApiService;
class LocalMediaService;

// The work behind the media preview: the address a video plays from, the HD request, the
// download into the photo gallery, the file a share hands over, and the deletion in the
// cloud. Its cloud client and local media store are its children, so a reply that arrives
// after the page (and this object) went goes nowhere.
//
// An item has an HD link only when the list is the cloud's (`local` off) and its `hasHd` is
// 1; the cloud then names the HD file's address, and a failure to ask falls back to the
// item's `filePath` with a line in the debug log only.
//
// `busy` is raised while an HD request, a download or a deletion runs, and each of them is
// refused (false) while it is: the title bar's actions and the HD button cannot start twice.
// What the user is told comes as `message` in the page's fixed words; a deletion the cloud
// accepted comes as `deleted`, after which the page closes.
class MediaPreviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The list is the downloaded list: no HD link is asked for.
    Q_PROPERTY(bool local READ isLocal WRITE setLocal NOTIFY localChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    // Snack-message kinds, as SnackQueue names them.
    static constexpr const char *Success = "success";
    static constexpr const char *Error = "error";

    explicit MediaPreviewController(QObject *parent = nullptr);
    ~MediaPreviewController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    bool isLocal() const { return m_local; }
    void setLocal(bool local);
    bool isBusy() const { return m_busy; }

    // Whether `record` is one whose download and playback use the cloud's HD link.
    bool usesHdLink(const QVariantMap &record) const;

    // Settles with { url }: the HD link where one applies, else the record's `filePath`;
    // "" when the record has neither or the address is no web address. It never fails.
    Q_INVOKABLE MediaCall *playbackUrl(const QVariantMap &record);
    // Asks the camera for an HD copy of an item that has none.
    Q_INVOKABLE bool requestHd(const QVariantMap &record);
    // Downloads the item (from its HD link where one applies) into the local store and the
    // photo gallery. False, and nothing happens, when there is no address.
    Q_INVOKABLE bool download(const QVariantMap &record);
    // Downloads the item from its `filePath` (never the HD link) as download() does and
    // settles with { localPath } for the share sheet, or fails with the error's text. Not
    // held back by `busy`.
    Q_INVOKABLE MediaCall *prepareShare(const QVariantMap &record);
    // Deletes the item in the cloud (also one of the downloaded list; its local record and
    // file stay).
    Q_INVOKABLE bool deleteItem(const QVariantMap &record);

Q_SIGNALS:
    void imeiChanged();
    void localChanged();
    void busyChanged();
    // `kind` is Success (green) or Error (red).
    void message(const QString &text, const QString &kind);
    void deleted();

private:
    // The address to fetch: the HD link, or `filePath`; `logPrefix` begins the debug line
    // of a failed HD call. `done` gets "" when there is no address.
    void resolveUrl(const QVariantMap &record, const QString &logPrefix,
                    const std::function<void(const QString &)> &done);
    void setBusy(bool busy);
    static QString fixed(const char16_t *key);

    ApiService *m_api;
    LocalMediaService *m_localMedia;
    QString m_imei;
    bool m_local = false;
    bool m_busy = false;
};
