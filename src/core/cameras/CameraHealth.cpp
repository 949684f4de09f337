#include "CameraHealth.h"

#include "cameras/CameraRecord.h"
#include "cameras/LastUpdateLine.h"

namespace {

constexpr qint64 MsPerHour = 60 * 60 * 1000;

} // namespace

StatusLevel::Level CameraHealth::batteryLevel(double percent)
{
    return percent < BatteryGoodFrom ? StatusLevel::Attention : StatusLevel::Good;
}

StatusLevel::Level CameraHealth::signalLevel(double percent)
{
    return percent < SignalGoodFrom ? StatusLevel::Attention : StatusLevel::Good;
}

bool CameraHealth::isStaleAge(qint64 ageMs)
{
    return ageMs / MsPerHour > FreshUpToHours;
}

StatusLevel::Level CameraHealth::reportLevel(qint64 ageMs)
{
    return isStaleAge(ageMs) ? StatusLevel::Attention : StatusLevel::Good;
}

StatusLevel::Level CameraHealth::memoryCardLevel(const std::optional<QString> &word)
{
    return word && word->compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0
               ? StatusLevel::Good
               : StatusLevel::Attention;
}

CameraHealth::Reading CameraHealth::read(const QVariantMap &record, const QDateTime &now)
{
    Reading reading;
    reading.battery = CameraRecord::numberOf(record.value(QStringLiteral("mainBatPercent")));
    reading.signal = CameraRecord::numberOf(record.value(QStringLiteral("signalPercent")));
    reading.memoryCard = CameraRecord::textField(record, QStringLiteral("memoryCardStatus"));
    reading.reportText = CameraRecord::reportTime(record);
    if (reading.reportText) {
        if (const auto moment = LastUpdateLine::parse(*reading.reportText)) {
            reading.reportTime = LastUpdateLine::instant(*moment, now);
            reading.reportAgeMs = reading.reportTime->msecsTo(now);
        }
    }

    if (!reading.reportAgeMs)
        reading.problems |= ReportUnknown;
    else if (isStaleAge(*reading.reportAgeMs))
        reading.problems |= Stale;
    if (!reading.battery)
        reading.problems |= BatteryUnknown;
    else if (batteryLevel(*reading.battery) != StatusLevel::Good)
        reading.problems |= BatteryLow;
    if (!reading.memoryCard)
        reading.problems |= CardUnknown;
    else if (memoryCardLevel(reading.memoryCard) != StatusLevel::Good)
        reading.problems |= CardFault;
    return reading;
}

CameraHealth::Problems CameraHealth::problems(const QVariantMap &record, const QDateTime &now)
{
    return read(record, now).problems;
}

bool CameraHealth::needsAttention(const QVariantMap &record, const QDateTime &now)
{
    return problems(record, now) != NoProblem;
}

int CameraHealth::countNeedingAttention(const QList<QVariantMap> &records, const QDateTime &now)
{
    int count = 0;
    for (const QVariantMap &record : records)
        count += needsAttention(record, now) ? 1 : 0;
    return count;
}

QStringList CameraHealth::reasonKeys(Problems problems)
{
    static const std::pair<Problem, const char *> Keys[] = {
        {Stale, "healthStale"},
        {BatteryLow, "healthBatteryLow"},
        {CardFault, "healthCardFault"},
        {ReportUnknown, "healthReportUnknown"},
        {BatteryUnknown, "healthBatteryUnknown"},
        {CardUnknown, "healthCardUnknown"},
    };
    QStringList keys;
    for (const auto &[problem, key] : Keys) {
        if (problems.testFlag(problem))
            keys.append(QString::fromLatin1(key));
    }
    return keys;
}
