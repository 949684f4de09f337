#include "FirmwareUpgrade.h"

#include "StatusRecord.h"
#include "cameras/CameraRecord.h"
#include "services/CloudReply.h"

QString FirmwareUpgrade::currentVersion(const QVariantMap &status)
{
    if (const auto version = CameraRecord::textField(status, QStringLiteral("firmwareVersion")))
        return *version;
    return CameraRecord::textField(status, QStringLiteral("fwVer"))
        .value_or(StringCatalogue::fixedText(StringCatalogue::Language::English, u"valueUnknown"));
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
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, u"upgradeRequestSent");
}

QString FirmwareUpgrade::messageLevel(const QString &message)
{
    const auto mark = [](QStringView key) {
        return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, key);
    };
    if (message.contains(mark(u"upgradeMarkSucceeded")) ||
        message.contains(mark(u"upgradeMarkSent")))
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
