#include "MediaRecord.h"

#include "base/WebAddress.h"
#include "cameras/CameraRecord.h"
#include "services/CloudReply.h"

namespace {

QString textForm(const QVariantMap &record, const QString &key)
{
    return CameraRecord::textField(record, key).value_or(QString());
}

std::optional<QString> nonEmptyText(const QVariant &value)
{
    std::optional<QString> text = CameraRecord::textOf(value);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

bool isExactText(const QVariant &value, QLatin1StringView text)
{
    return value.typeId() == QMetaType::QString && value.toString() == text;
}

} // namespace

QString MediaRecord::id(const QVariantMap &record)
{
    return textForm(record, QStringLiteral("id"));
}

QString MediaRecord::mediaId(const QVariantMap &record)
{
    return textForm(record, QStringLiteral("mediaId"));
}

QString MediaRecord::dirNum(const QVariantMap &record)
{
    return textForm(record, QStringLiteral("dirNum"));
}

QString MediaRecord::mediaNum(const QVariantMap &record)
{
    return textForm(record, QStringLiteral("mediaNum"));
}

QString MediaRecord::fileTypeText(const QVariantMap &record)
{
    return textForm(record, QStringLiteral("fileType"));
}

bool MediaRecord::isVideo(const QVariantMap &record)
{
    return isExactText(record.value(QStringLiteral("fileType")), QLatin1StringView("1"));
}

bool MediaRecord::isSharablePhoto(const QVariantMap &record)
{
    return isExactText(record.value(QStringLiteral("fileType")), QLatin1StringView("0"));
}

bool MediaRecord::hasHd(const QVariantMap &record)
{
    // A number, not a text that holds one.
    const QVariant value = record.value(QStringLiteral("hasHd"));
    return value.typeId() != QMetaType::QString && CameraRecord::numberOf(value) == 1.0;
}

std::optional<QString> MediaRecord::filePath(const QVariantMap &record)
{
    return nonEmptyText(record.value(QStringLiteral("filePath")));
}

std::optional<QString> MediaRecord::captureTime(const QVariantMap &record)
{
    return CameraRecord::textField(record, QStringLiteral("captureTime"));
}

QString MediaRecord::fileUrl(const QVariantMap &record)
{
    return WebAddress::textFromCloud(filePath(record).value_or(QString()));
}

QString MediaRecord::thumbnailUrl(const QVariantMap &record)
{
    const QString url = fileUrl(record);
    if (url.isEmpty())
        return QString();
    return isVideo(record) ? url + QLatin1String(VideoSnapshotSuffix) : url;
}

std::optional<QString> MediaRecord::hdLink(const QVariantMap &reply)
{
    if (!CloudReply::isSuccess(reply))
        return std::nullopt;
    const QVariant data = reply.value(QStringLiteral("data"));
    if (data.typeId() == QMetaType::QVariantMap)
        return filePath(data.toMap());
    if (data.typeId() == QMetaType::QString && !data.toString().isEmpty())
        return data.toString();
    return std::nullopt;
}
