#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// MediaRecord, the file-name rules and the share rules for QML. A value that is absent is
// undefined in QML. Functions that produce words take the language code ("en" or "zh",
// i.e. `AppLocalizations.language`), so a binding that passes it follows a change of
// language.
class MediaRecords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString videoSnapshotSuffix READ videoSnapshotSuffix CONSTANT)
    Q_PROPERTY(int maxSharedPhotos READ maxSharedPhotos CONSTANT)
public:
    explicit MediaRecords(QObject *parent = nullptr);

    QString videoSnapshotSuffix() const;
    int maxSharedPhotos() const;

    // The text form of `id` (the selection's and the local store's key); "" when absent.
    Q_INVOKABLE QString id(const QVariantMap &record) const;
    Q_INVOKABLE QString mediaId(const QVariantMap &record) const;
    Q_INVOKABLE QString fileTypeText(const QVariantMap &record) const;
    Q_INVOKABLE QString dirNum(const QVariantMap &record) const;
    Q_INVOKABLE QString mediaNum(const QVariantMap &record) const;
    Q_INVOKABLE bool isVideo(const QVariantMap &record) const;
    Q_INVOKABLE bool isSharablePhoto(const QVariantMap &record) const;
    Q_INVOKABLE bool hasHd(const QVariantMap &record) const;
    Q_INVOKABLE QVariant filePath(const QVariantMap &record) const;
    Q_INVOKABLE QVariant captureTime(const QVariantMap &record) const;
    // "" for a record without `filePath` (a plain grey tile).
    Q_INVOKABLE QString thumbnailUrl(const QVariantMap &record) const;
    // The photo itself, for the full-screen view; "" when `filePath` is no web address.
    Q_INVOKABLE QString fileUrl(const QVariantMap &record) const;
    // The address of an HD-link reply (`data.filePath`, or `data` as text), or undefined.
    Q_INVOKABLE QVariant hdLink(const QVariantMap &reply) const;
    // The download name: the address after its last "/", made safe.
    Q_INVOKABLE QString downloadFileName(const QString &url) const;
    Q_INVOKABLE QString shareFileName(const QString &url) const;

    // { proceeds, photos, urls, skipped, limited, messages: [{ key, text, level }] } with
    // `level` "success" (green) or "error" (red); `selected` in list order.
    Q_INVOKABLE QVariantMap sharePlan(const QVariantList &selected, const QString &language) const;

    // The `locationName` of the first camera of `cameras` whose `bindImei` is `imei`, or
    // undefined.
    Q_INVOKABLE QVariant installationLocation(const QVariantList &cameras,
                                              const QString &imei) const;
    // "Installation Location: …", or "" when there is no location or it is empty.
    Q_INVOKABLE QString locationLine(const QVariant &location, const QString &language) const;
    // The preview's title: the record's `captureTime`, else "媒体预览" in every language.
    Q_INVOKABLE QString previewTitle(const QVariantMap &record) const;

    // A line of the gallery's debug log ("zeroziz.gallery"), for what the pages note there
    // and never show.
    Q_INVOKABLE void writeDebugLog(const QString &line) const;
};
