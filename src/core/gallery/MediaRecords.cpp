#include "MediaRecords.h"

#include "MediaFileName.h"
#include "MediaRecord.h"
#include "MediaShare.h"
#include "base/DebugLog.h"
#include "cameras/CameraRecord.h"
#include "l10n/AppLocalizations.h"

MediaRecords::MediaRecords(QObject *parent) : QObject(parent)
{}

QString MediaRecords::videoSnapshotSuffix() const
{
    return QString::fromLatin1(MediaRecord::VideoSnapshotSuffix);
}

int MediaRecords::maxSharedPhotos() const
{
    return MediaShare::MaxPhotos;
}

QString MediaRecords::id(const QVariantMap &record) const
{
    return MediaRecord::id(record);
}

QString MediaRecords::mediaId(const QVariantMap &record) const
{
    return MediaRecord::mediaId(record);
}

QString MediaRecords::fileTypeText(const QVariantMap &record) const
{
    return MediaRecord::fileTypeText(record);
}

QString MediaRecords::dirNum(const QVariantMap &record) const
{
    return MediaRecord::dirNum(record);
}

QString MediaRecords::mediaNum(const QVariantMap &record) const
{
    return MediaRecord::mediaNum(record);
}

bool MediaRecords::isVideo(const QVariantMap &record) const
{
    return MediaRecord::isVideo(record);
}

bool MediaRecords::isSharablePhoto(const QVariantMap &record) const
{
    return MediaRecord::isSharablePhoto(record);
}

bool MediaRecords::hasHd(const QVariantMap &record) const
{
    return MediaRecord::hasHd(record);
}

QVariant MediaRecords::filePath(const QVariantMap &record) const
{
    return CameraRecord::variantOf(MediaRecord::filePath(record));
}

QVariant MediaRecords::captureTime(const QVariantMap &record) const
{
    return CameraRecord::variantOf(MediaRecord::captureTime(record));
}

QString MediaRecords::thumbnailUrl(const QVariantMap &record) const
{
    return MediaRecord::thumbnailUrl(record);
}

QString MediaRecords::fileUrl(const QVariantMap &record) const
{
    return MediaRecord::fileUrl(record);
}

QVariant MediaRecords::hdLink(const QVariantMap &reply) const
{
    return CameraRecord::variantOf(MediaRecord::hdLink(reply));
}

QString MediaRecords::downloadFileName(const QString &url) const
{
    return MediaFileName::fromUrl(url);
}

QString MediaRecords::shareFileName(const QString &url) const
{
    return MediaFileName::forSharing(url);
}

QVariantMap MediaRecords::sharePlan(const QVariantList &selected, const QString &language) const
{
    const MediaShare::Plan plan =
        MediaShare::plan(selected, AppLocalizations::languageFor(language));
    QVariantList messages;
    for (const MediaShare::Message &message : plan.messages) {
        messages.append(QVariantMap{{QStringLiteral("key"), message.key},
                                    {QStringLiteral("text"), message.text},
                                    {QStringLiteral("level"), message.level}});
    }
    return {
        {QStringLiteral("proceeds"), plan.proceeds}, {QStringLiteral("photos"), plan.photos},
        {QStringLiteral("urls"), plan.urls},         {QStringLiteral("skipped"), plan.skipped},
        {QStringLiteral("limited"), plan.limited},   {QStringLiteral("messages"), messages},
    };
}

QVariant MediaRecords::installationLocation(const QVariantList &cameras, const QString &imei) const
{
    if (imei.isEmpty())
        return QVariant();
    for (const QVariant &camera : cameras) {
        const QVariantMap record = camera.toMap();
        if (CameraRecord::bindImei(record) == imei)
            return CameraRecord::variantOf(CameraRecord::locationName(record));
    }
    return QVariant();
}

QString MediaRecords::locationLine(const QVariant &location, const QString &language) const
{
    const std::optional<QString> text = CameraRecord::textOf(location);
    if (!text || text->isEmpty())
        return QString();
    return StringCatalogue::value(AppLocalizations::languageFor(language), u"installLocation") +
           QStringLiteral(": ") + *text;
}

ZZ_LOGGING_CATEGORY(lcGalleryPages, "zeroziz.gallery")

QString MediaRecords::previewTitle(const QVariantMap &record) const
{
    const std::optional<QString> time = MediaRecord::captureTime(record);
    if (time && !time->trimmed().isEmpty())
        return *time;
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, u"previewTitle");
}

void MediaRecords::writeDebugLog(const QString &line) const
{
    qCDebug(lcGalleryPages).noquote() << line;
}
