#include "CameraRecords.h"

#include "CameraRecord.h"
#include "l10n/AppLocalizations.h"

CameraRecords::CameraRecords(QObject *parent) : QObject(parent)
{}

QString CameraRecords::defaultAvatarUrl() const
{
    return CameraRecord::defaultAvatarUrl();
}

QString CameraRecords::bindImei(const QVariantMap &record) const
{
    return CameraRecord::bindImei(record);
}

QVariant CameraRecords::cameraName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::cameraName(record));
}

QVariant CameraRecords::modelName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::modelName(record));
}

QVariant CameraRecords::locationName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::locationName(record));
}

QVariant CameraRecords::reportTime(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::reportTime(record));
}

QString CameraRecords::avatarSource(const QVariantMap &record) const
{
    return CameraRecord::avatarSource(record);
}

QString CameraRecords::panelRowName(const QVariantMap &record) const
{
    return CameraRecord::panelRowName(record);
}

QString CameraRecords::listRowName(const QVariantMap &record) const
{
    return CameraRecord::listRowName(record);
}

QString CameraRecords::desktopCardTitle(const QVariantMap &record) const
{
    return CameraRecord::desktopCardTitle(record, AppLocalizations::instance()->currentLanguage());
}

QString CameraRecords::mobileCardTitle(const QVariantMap &record) const
{
    return CameraRecord::mobileCardTitle(record);
}

QString CameraRecords::screenName(const QVariantMap &record) const
{
    return CameraRecord::screenName(record);
}

QVariant CameraRecords::mobileLiveName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::mobileLiveName(record));
}

QString CameraRecords::settingsName(const QVariantMap &record) const
{
    return CameraRecord::settingsName(record);
}

QString CameraRecords::markerLabel(const QVariantMap &record) const
{
    return CameraRecord::markerLabel(record);
}

bool CameraRecords::showsOnlineBadge(const QVariantMap &record) const
{
    return CameraRecord::reportsOnlineState(record);
}

bool CameraRecords::hasLiveView(const QVariantMap &record) const
{
    return CameraRecord::hasLiveView(record);
}

bool CameraRecords::isOnline(const QVariantMap &record) const
{
    return CameraRecord::isOnline(record);
}

QString CameraRecords::onlineKey(const QVariantMap &record) const
{
    return CameraRecord::onlineStatus(record).key;
}

int CameraRecords::onlineLevel(const QVariantMap &record) const
{
    return CameraRecord::onlineStatus(record).level;
}

QString CameraRecords::signalText(const QVariantMap &record) const
{
    return CameraRecord::signalStatus(record).text;
}

int CameraRecords::signalLevel(const QVariantMap &record) const
{
    return CameraRecord::signalStatus(record).level;
}

QString CameraRecords::batteryText(const QVariantMap &record) const
{
    return CameraRecord::batteryStatus(record).text;
}

int CameraRecords::batteryLevel(const QVariantMap &record) const
{
    return CameraRecord::batteryStatus(record).level;
}

QString CameraRecords::memoryCardKey(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).key;
}

QString CameraRecords::memoryCardText(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).text;
}

int CameraRecords::memoryCardLevel(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).level;
}

QVariant CameraRecords::latitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::latitude(record));
}

QVariant CameraRecords::longitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::longitude(record));
}

bool CameraRecords::hasPosition(const QVariantMap &record) const
{
    return CameraRecord::position(record).has_value();
}
