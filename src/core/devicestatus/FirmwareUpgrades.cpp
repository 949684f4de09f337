#include "FirmwareUpgrades.h"

#include "FirmwareUpgrade.h"
#include "l10n/AppLocalizations.h"

namespace {

std::optional<QString> versionOf(const QVariant &version)
{
    if (version.typeId() != QMetaType::QString)
        return std::nullopt;
    return version.toString();
}

} // namespace

FirmwareUpgrades::FirmwareUpgrades(QObject *parent) : QObject(parent)
{}

QVariantMap FirmwareUpgrades::readVersion(const QVariantMap &reply, const QString &language) const
{
    const FirmwareUpgrade::Read read =
        FirmwareUpgrade::readVersion(reply, AppLocalizations::languageFor(language));
    if (read.version)
        return {{QStringLiteral("version"), *read.version}};
    return {{QStringLiteral("message"), read.message}};
}

QString FirmwareUpgrades::upgradeMessage(const QVariantMap &reply, const QString &language) const
{
    return FirmwareUpgrade::upgradeMessage(reply, AppLocalizations::languageFor(language));
}

QString FirmwareUpgrades::messageLevel(const QString &message) const
{
    return FirmwareUpgrade::messageLevel(message);
}

QString FirmwareUpgrades::fwVerName(const QVariant &version) const
{
    return FirmwareUpgrade::fwVerName(versionOf(version));
}

QString FirmwareUpgrades::versionLine(const QVariant &version, const QString &language) const
{
    return FirmwareUpgrade::versionLine(versionOf(version),
                                        AppLocalizations::languageFor(language));
}
