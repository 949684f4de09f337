#include "FirmwareUpgrade.h"

#include "StatusRecord.h"
#include "cameras/CameraRecord.h"
#include "services/CloudReply.h"

QString FirmwareUpgrade::currentVersion(const QVariantMap &status)
{
    if (const auto version = CameraRecord::textField(status, QStringLiteral("firmwareVersion")))
        return *version;
    return CameraRecord::textField(status, QStringLiteral("fwVer"))
        .value_or(QStringLiteral("Unknown"));
}

FirmwareUpgrade::Read FirmwareUpgrade::readVersion(const QVariantMap &reply,
                                                   StringCatalogue::Language language)
{
    const QVariant data = reply.value(QStringLiteral("data"));
    if (CloudReply::isSuccess(reply) && data.isValid() && !data.isNull()) {
        if (data.typeId() == QMetaType::QVariantMap)
            return {currentVersion(data.toMap()), QString()};
        return {std::nullopt, StringCatalogue::value(language, u"getVersionFailed",
                                                     StatusRecord::notAnObjectError())};
    }
    return {std::nullopt,
            CloudReply::message(reply, StringCatalogue::value(language, u"getStatusFailed"))};
}

QString FirmwareUpgrade::upgradeMessage(const QVariantMap &reply,
                                        StringCatalogue::Language language)
{
    if (CloudReply::isSuccess(reply))
        return requestSentMessage();
    return CloudReply::message(reply, StringCatalogue::value(language, u"upgradeFailed"));
}

QString FirmwareUpgrade::requestSentMessage()
{
    return QStringLiteral("升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级");
}

QString FirmwareUpgrade::messageLevel(const QString &message)
{
    if (message.contains(QStringLiteral("成功")) || message.contains(QStringLiteral("已发送")))
        return QString::fromLatin1(SuccessLevel);
    return QString::fromLatin1(WarningLevel);
}

QString FirmwareUpgrade::fwVerName(const std::optional<QString> &version)
{
    return version.value_or(QString());
}

QString FirmwareUpgrade::versionLine(const std::optional<QString> &version,
                                     StringCatalogue::Language language)
{
    return version.value_or(StringCatalogue::value(language, u"loading"));
}
