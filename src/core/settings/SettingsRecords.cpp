#include "SettingsRecords.h"

#include "SettingsChoice.h"
#include "SettingsRecord.h"
#include "cameras/CameraRecord.h"
#include "geo/GeoText.h"
#include "l10n/AppLocalizations.h"

#include <QTime>
#include <QVariantList>

namespace {

StringCatalogue::Language languageOf(const QString &code)
{
    return AppLocalizations::languageFor(code);
}

} // namespace

SettingsRecords::SettingsRecords(QObject *parent) : QObject(parent)
{}

QStringList SettingsRecords::choiceKeys() const
{
    return SettingsChoice::keys();
}

int SettingsRecords::minimumIntervalS() const
{
    return int(SettingsRecord::MinimumIntervalS);
}

QVariantMap SettingsRecords::dropdown(const QString &key, const QVariantMap &record,
                                      const QString &language) const
{
    const SettingsChoice::List list = SettingsChoice::build(key, record, languageOf(language));
    QVariantList options;
    for (const SettingsChoice::Option &option : list.options)
        options.append(QVariantMap{{QStringLiteral("value"), option.value},
                                   {QStringLiteral("label"), option.label}});
    return {{QStringLiteral("key"), key},
            {QStringLiteral("titleKey"), list.titleKey},
            {QStringLiteral("title"), list.title},
            {QStringLiteral("options"), options},
            {QStringLiteral("currentIndex"), list.current}};
}

bool SettingsRecords::isOn(const QVariantMap &record, const QString &key) const
{
    return SettingsRecord::isOn(record, key);
}

bool SettingsRecords::showsSyncNotice(const QVariantMap &record) const
{
    return SettingsRecord::showsSyncNotice(record);
}

bool SettingsRecords::showsDetectionControls(const QVariantMap &record) const
{
    return SettingsRecord::showsDetectionControls(record);
}

bool SettingsRecords::showsCaptureInterval(const QVariantMap &record) const
{
    return SettingsRecord::showsCaptureInterval(record);
}

bool SettingsRecords::showsPhotoControls(const QVariantMap &record) const
{
    return SettingsRecord::showsPhotoControls(record);
}

bool SettingsRecords::showsVideoControls(const QVariantMap &record) const
{
    return SettingsRecord::showsVideoControls(record);
}

bool SettingsRecords::showsWorkTimes(const QVariantMap &record) const
{
    return SettingsRecord::showsWorkTimes(record);
}

QStringList SettingsRecords::visibleControls(const QVariantMap &record) const
{
    return SettingsRecord::visibleControls(record);
}

QString SettingsRecords::workTimeText(const QVariantMap &record, const QString &key) const
{
    return SettingsRecord::workTimeText(record, key);
}

QVariantMap SettingsRecords::timePickerStart() const
{
    const QTime now = QTime::currentTime();
    return {{QStringLiteral("hour"), now.hour()}, {QStringLiteral("minute"), now.minute()}};
}

qint64 SettingsRecords::captureInterval(const QVariantMap &record) const
{
    return SettingsRecord::captureInterval(record);
}

QString SettingsRecords::captureIntervalText(const QVariantMap &record,
                                             const QString &language) const
{
    return SettingsRecord::formatDuration(SettingsRecord::captureInterval(record),
                                          languageOf(language));
}

QString SettingsRecords::formatDuration(qint64 seconds, const QString &language) const
{
    return SettingsRecord::formatDuration(seconds, languageOf(language));
}

QVariantMap SettingsRecords::intervalWheels(qint64 seconds) const
{
    const SettingsRecord::Wheels wheels = SettingsRecord::wheelsFor(seconds);
    return {{QStringLiteral("hours"), wheels.hours},
            {QStringLiteral("minutes"), wheels.minutes},
            {QStringLiteral("seconds"), wheels.seconds}};
}

qint64 SettingsRecords::secondsOf(int hours, int minutes, int seconds) const
{
    return SettingsRecord::secondsOf(hours, minutes, seconds);
}

QString SettingsRecords::positionLine(const QVariant &latitude, const QVariant &longitude) const
{
    const std::optional<double> lat = CameraRecord::numberOf(latitude);
    const std::optional<double> lon = CameraRecord::numberOf(longitude);
    if (!lat || !lon)
        return QString();
    return GeoText::positionLine(*lat, *lon);
}

QVariantMap SettingsRecords::saveBody(const QVariantMap &record, const QString &imei) const
{
    return SettingsRecord::saveBody(record, imei);
}
