#include "CameraReaders.h"

#include "CameraRecord.h"
#include "LastUpdateLine.h"
#include "l10n/AppLocalizations.h"

#include <QDateTime>

CameraReaders::CameraReaders(QObject *parent) : QObject(parent)
{}

QString CameraReaders::defaultAvatarUrl() const
{
    return CameraRecord::defaultAvatarUrl();
}

QString CameraReaders::bindImei(const QVariantMap &record) const
{
    return CameraRecord::bindImei(record);
}

bool CameraReaders::hasBindImei(const QVariantMap &record) const
{
    return CameraRecord::hasBindImei(record);
}

QVariant CameraReaders::cameraName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::cameraName(record));
}

QVariant CameraReaders::modelName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::modelName(record));
}

QVariant CameraReaders::locationName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::locationName(record));
}

QVariant CameraReaders::reportTime(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::reportTime(record));
}

QString CameraReaders::avatarSource(const QVariantMap &record) const
{
    return CameraRecord::avatarSource(record);
}

QString CameraReaders::panelRowName(const QVariantMap &record) const
{
    return CameraRecord::panelRowName(record);
}

QString CameraReaders::listRowName(const QVariantMap &record) const
{
    return CameraRecord::listRowName(record);
}

QString CameraReaders::desktopCardTitle(const QVariantMap &record) const
{
    return CameraRecord::desktopCardTitle(record, AppLocalizations::instance()->currentLanguage());
}

QString CameraReaders::mobileCardTitle(const QVariantMap &record) const
{
    return CameraRecord::mobileCardTitle(record);
}

QString CameraReaders::screenName(const QVariantMap &record) const
{
    return CameraRecord::screenName(record);
}

QVariant CameraReaders::mobileLiveName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::mobileLiveName(record));
}

QString CameraReaders::settingsName(const QVariantMap &record) const
{
    return CameraRecord::settingsName(record);
}

QString CameraReaders::markerLabel(const QVariantMap &record) const
{
    return CameraRecord::markerLabel(record);
}

QString CameraReaders::placeholderLetter(const QVariantMap &record) const
{
    return CameraRecord::placeholderLetter(record);
}

bool CameraReaders::showsOnlineBadge(const QVariantMap &record) const
{
    return CameraRecord::reportsOnlineState(record);
}

bool CameraReaders::hasLiveView(const QVariantMap &record) const
{
    return CameraRecord::hasLiveView(record);
}

bool CameraReaders::isOnline(const QVariantMap &record) const
{
    return CameraRecord::isOnline(record);
}

QString CameraReaders::onlineKey(const QVariantMap &record) const
{
    return CameraRecord::onlineStatus(record).key;
}

int CameraReaders::onlineLevel(const QVariantMap &record) const
{
    return CameraRecord::onlineStatus(record).level;
}

QString CameraReaders::signalText(const QVariantMap &record) const
{
    return CameraRecord::signalStatus(record).text;
}

int CameraReaders::signalLevel(const QVariantMap &record) const
{
    return CameraRecord::signalStatus(record).level;
}

QString CameraReaders::batteryText(const QVariantMap &record) const
{
    return CameraRecord::batteryStatus(record).text;
}

int CameraReaders::batteryLevel(const QVariantMap &record) const
{
    return CameraRecord::batteryStatus(record).level;
}

QString CameraReaders::memoryCardKey(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).key;
}

QString CameraReaders::memoryCardText(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).text;
}

int CameraReaders::memoryCardLevel(const QVariant &value) const
{
    return CameraRecord::memoryCardStatusOf(value).level;
}

QVariantMap CameraReaders::lastUpdate(const QVariantMap &record) const
{
    const LastUpdateLine::Line line = LastUpdateLine::build(
        record.value(QStringLiteral("reportTime")), QDateTime::currentDateTime(),
        AppLocalizations::instance()->currentLanguage());
    return {
        {QStringLiteral("shown"), line.shown},
        {QStringLiteral("text"), line.text},
        {QStringLiteral("level"), int(line.level)},
    };
}

QVariant CameraReaders::latitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::latitude(record));
}

QVariant CameraReaders::longitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::longitude(record));
}

bool CameraReaders::hasPosition(const QVariantMap &record) const
{
    return CameraRecord::position(record).has_value();
}
