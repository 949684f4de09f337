#include "SettingsRecord.h"

#include "cameras/CameraRecord.h"

#include <algorithm>
#include <cmath>

namespace {

const QString WorkTimeStart = QStringLiteral("workTimeStart");
const QString WorkTimeEnd = QStringLiteral("workTimeEnd");
const QString IntervalKey = QStringLiteral("timelapseIntervalS");
const QString WorkTimeOnOff = QStringLiteral("workTimeOnOff");

bool isPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A value's text padded on the left with "0" to two characters; nullopt when the value is
// absent, null or has no text.
std::optional<QString> twoDigits(const QVariant &value)
{
    if (!isPresent(value))
        return std::nullopt;
    const std::optional<QString> text = CameraRecord::textOf(value);
    if (!text)
        return std::nullopt;
    return text->rightJustified(2, QLatin1Char('0'));
}

void deriveTime(QVariantMap &record, const QString &target, const char *hourKey,
                const char *minuteKey)
{
    const std::optional<QString> hour = twoDigits(record.value(QString::fromLatin1(hourKey)));
    const std::optional<QString> minute = twoDigits(record.value(QString::fromLatin1(minuteKey)));
    if (hour && minute)
        record.insert(target, *hour + QLatin1Char(':') + *minute);
}

void splitTime(QVariantMap &body, const QVariantMap &copy, const QString &source,
               const char *hourKey, const char *minuteKey)
{
    const std::optional<QString> text = CameraRecord::textOf(copy.value(source));
    if (!text)
        return;
    const QStringList pieces = text->split(QLatin1Char(':'));
    if (pieces.size() != 2)
        return;
    body.insert(QString::fromLatin1(hourKey), pieces.at(0));
    body.insert(QString::fromLatin1(minuteKey), pieces.at(1));
}

bool textEquals(const QVariantMap &record, const QString &key, const char *expected)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String(expected);
}

} // namespace

QStringList SettingsRecord::localKeys()
{
    return {QStringLiteral("timelapseIntervalTime"), WorkTimeStart, WorkTimeEnd};
}

SettingsRecord::Load SettingsRecord::read(const QVariantMap &reply)
{
    Load load;
    const QVariant data = reply.value(QStringLiteral("data"));
    if (!isPresent(data))
        return load;
    load.kind = Load::Kind::Failed;
    if (data.typeId() != QMetaType::QVariantMap) {
        load.error = QStringLiteral("The settings record is not a JSON object");
        return load;
    }
    QVariantMap record = data.toMap();
    const QVariant interval = record.value(IntervalKey);
    if (isPresent(interval) && !wholeNumber(interval)) {
        load.error = QStringLiteral("The capture interval is not a whole number: %1")
                         .arg(CameraRecord::textOf(interval).value_or(QStringLiteral("?")));
        return load;
    }
    deriveTime(record, WorkTimeStart, "workTimeStartHour", "workTimeStartMinute");
    deriveTime(record, WorkTimeEnd, "workTimeEndHour", "workTimeEndMinute");
    load.kind = Load::Kind::Record;
    load.record = record;
    return load;
}

std::optional<qint64> SettingsRecord::wholeNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    const std::optional<double> number = CameraRecord::numberOf(value);
    // Beyond 2^53 a double no longer tells whole numbers apart; no interval is that long.
    if (!number || *number != std::trunc(*number) || std::fabs(*number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(*number);
}

QString SettingsRecord::clockText(int hour, int minute)
{
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

bool SettingsRecord::isOn(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool SettingsRecord::showsSyncNotice(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("waitSynced"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return wholeNumber(value) == 1;
}

bool SettingsRecord::showsDetectionControls(const QVariantMap &record)
{
    return textEquals(record, QStringLiteral("workMode"), "motionDetection");
}

bool SettingsRecord::showsCaptureInterval(const QVariantMap &record)
{
    return !showsDetectionControls(record);
}

bool SettingsRecord::showsPhotoControls(const QVariantMap &record)
{
    return !textEquals(record, QStringLiteral("shootMode"), "video");
}

bool SettingsRecord::showsVideoControls(const QVariantMap &record)
{
    return !textEquals(record, QStringLiteral("shootMode"), "photo");
}

bool SettingsRecord::showsWorkTimes(const QVariantMap &record)
{
    return isOn(record, WorkTimeOnOff);
}

QStringList SettingsRecord::visibleControls(const QVariantMap &record)
{
    QStringList controls;
    if (showsSyncNotice(record))
        controls << QStringLiteral("syncNotice");
    controls << QStringLiteral("cameraName") << QStringLiteral("location")
             << QStringLiteral("workMode");
    if (showsDetectionControls(record))
        controls << QStringLiteral("pirSensitivity") << QStringLiteral("pirDetDelay");
    else
        controls << IntervalKey;
    controls << QStringLiteral("shootMode");
    if (showsPhotoControls(record))
        controls << QStringLiteral("photoResolution") << QStringLiteral("photoBurst");
    if (showsVideoControls(record))
        controls << QStringLiteral("videoResolution") << QStringLiteral("recordDurationS")
                 << QStringLiteral("recordAudio");
    controls << WorkTimeOnOff;
    if (showsWorkTimes(record))
        controls << WorkTimeStart << WorkTimeEnd;
    controls << QStringLiteral("timeFormat") << QStringLiteral("dateFormat")
             << QStringLiteral("loopRecord") << QStringLiteral("fillLightDistance");
    return controls;
}

QString SettingsRecord::workTimeText(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    if (!isPresent(value))
        return QStringLiteral("00:00");
    return CameraRecord::textOf(value).value_or(QStringLiteral("00:00"));
}

qint64 SettingsRecord::captureInterval(const QVariantMap &record)
{
    return wholeNumber(record.value(IntervalKey)).value_or(DefaultIntervalS);
}

SettingsRecord::Interval SettingsRecord::confirmInterval(qint64 seconds)
{
    if (seconds >= MinimumIntervalS)
        return {seconds, false};
    return {MinimumIntervalS, true};
}

SettingsRecord::Wheels SettingsRecord::wheelsFor(qint64 seconds)
{
    const qint64 shown = std::clamp<qint64>(seconds, 0, LongestIntervalS);
    return {int(shown / 3600), int(shown % 3600 / 60), int(shown % 60)};
}

qint64 SettingsRecord::secondsOf(int hours, int minutes, int seconds)
{
    return qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
}

QString SettingsRecord::formatDuration(qint64 seconds, StringCatalogue::Language language)
{
    const qint64 h = seconds / 3600;
    const qint64 m = seconds % 3600 / 60;
    const qint64 s = seconds % 60;
    const auto n = [](qint64 value) { return QString::number(value); };
    const auto word = [language](QStringView key) {
        return StringCatalogue::fixedText(language, key);
    };
    const QString space = QStringLiteral(" ");
    if (h == 0 && m == 0)
        return n(s) + word(u"durationSeconds");
    if (h == 0 && s == 0)
        return n(m) + word(u"durationMinutes");
    if (h == 0)
        return n(m) + word(u"durationMinutesShort") + space + n(s) + word(u"durationSecondsShort");
    if (m == 0 && s == 0)
        return n(h) + word(u"durationHours");
    return n(h) + word(u"durationHoursShort") + space + n(m) + word(u"durationMinutesShort") +
           space + n(s) + word(u"durationSecondsShort");
}

QVariantMap SettingsRecord::withEdits(const QVariantMap &loaded, const QVariantMap &edits)
{
    QVariantMap merged = loaded;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

QVariantMap SettingsRecord::saveBody(const QVariantMap &workingCopy, const QString &imei)
{
    QVariantMap body = workingCopy;
    body.insert(QStringLiteral("imei"), imei);
    for (const QString &key : localKeys())
        body.remove(key);
    if (isOn(workingCopy, WorkTimeOnOff)) {
        splitTime(body, workingCopy, WorkTimeStart, "workTimeStartHour", "workTimeStartMinute");
        splitTime(body, workingCopy, WorkTimeEnd, "workTimeEndHour", "workTimeEndMinute");
    }
    const QVariant interval = body.value(IntervalKey);
    if (isPresent(interval) && !wholeNumber(interval)) {
        bool ok = false;
        const qint64 parsed =
            CameraRecord::textOf(interval).value_or(QString()).trimmed().toLongLong(&ok, 10);
        body.insert(IntervalKey, ok ? parsed : DefaultIntervalS);
    }
    return body;
}
