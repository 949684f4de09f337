#include "LastUpdateLine.h"

#include "base/DebugLog.h"
#include "cameras/CameraHealth.h"
#include "cameras/CameraRecord.h"

#include <QRegularExpression>
#include <QTimeZone>

ZZ_LOGGING_CATEGORY(lcCameras, "zeroziz.cameras")

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;
constexpr qint64 MsPerHour = 60 * MsPerMinute;
constexpr qint64 MsPerDay = 24 * MsPerHour;

const QRegularExpression &pattern()
{
    // Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction,
    // 8 zone, 9 offset sign, 10 offset hours, 11 offset minutes.
    static const QRegularExpression expression(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return expression;
}

int number(const QRegularExpressionMatch &match, int group)
{
    return match.captured(group).toInt();
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<LastUpdateLine::Moment> LastUpdateLine::parse(const QString &text, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<Moment> {
        if (error)
            *error = why + QStringLiteral(": \"") + text + QLatin1Char('"');
        return std::nullopt;
    };

    const QRegularExpressionMatch match = pattern().match(text);
    if (!match.hasMatch())
        return fail(QStringLiteral("Invalid date format"));

    const int year = number(match, 1);
    const int month = number(match, 2);
    const int day = number(match, 3);
    // QDate has no year 0 (the year before 1 is -1), so an ISO year 0000
    // would be a different year than it says.
    if (year == 0 || !QDate::isValid(year, month, day))
        return fail(QStringLiteral("Date out of range"));

    const int hour = match.hasCaptured(4) ? number(match, 4) : 0;
    const int minute = match.hasCaptured(5) ? number(match, 5) : 0;
    const int second = match.hasCaptured(6) ? number(match, 6) : 0;
    // Milliseconds from the first three digits of the fraction; finer digits are dropped.
    const int milliseconds =
        match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt()
                             : 0;
    if (!QTime::isValid(hour, minute, second, milliseconds))
        return fail(QStringLiteral("Time out of range"));

    Moment moment;
    moment.date = QDate(year, month, day);
    moment.time = QTime(hour, minute, second, milliseconds);
    if (match.hasCaptured(8)) {
        moment.hasZone = true;
        if (match.hasCaptured(9)) {
            const int offsetHours = number(match, 10);
            const int offsetMinutes = match.hasCaptured(11) ? number(match, 11) : 0;
            if (offsetMinutes > 59)
                return fail(QStringLiteral("Zone offset out of range"));
            const int sign = match.captured(9) == QLatin1String("-") ? -1 : 1;
            moment.offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
        }
    }
    return moment;
}

QDateTime LastUpdateLine::instant(const Moment &moment, const QDateTime &now)
{
    if (moment.hasZone)
        return QDateTime(moment.date, moment.time, Qt::UTC).addSecs(-moment.offsetSeconds);
    if (now.timeSpec() == Qt::LocalTime)
        return QDateTime(moment.date, moment.time);
    return QDateTime(moment.date, moment.time, now.timeZone());
}

QString LastUpdateLine::dateText(const Moment &moment)
{
    QDate date = moment.date;
    QTime time = moment.time;
    if (moment.hasZone) {
        const QDateTime utc =
            QDateTime(moment.date, moment.time, Qt::UTC).addSecs(-moment.offsetSeconds);
        date = utc.date();
        time = utc.time();
    }
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) +
           QLatin1Char('-') + twoDigits(date.day()) + QLatin1Char(' ') + twoDigits(time.hour()) +
           QLatin1Char(':') + twoDigits(time.minute());
}

LastUpdateLine::Line LastUpdateLine::build(const QVariant &reportTime, const QDateTime &now,
                                           StringCatalogue::Language language)
{
    Line line;
    const std::optional<QString> text = CameraRecord::textOf(reportTime);
    if (!text)
        return line;
    line.shown = true;
    const QString label = StringCatalogue::value(language, u"lastUpdate") + QStringLiteral(": ");

    QString error;
    const std::optional<Moment> moment = parse(*text, &error);
    if (!moment) {
        qCDebug(lcCameras).noquote() << QStringLiteral("Error parsing time: ") + error;
        line.text = label + *text;
        return line;
    }
    line.parsed = true;
    line.dateText = dateText(*moment);

    // A moment in the future has a negative age: fresh, and "just now".
    const qint64 age = instant(*moment, now).msecsTo(now);
    const qint64 hours = age / MsPerHour;
    const qint64 days = age / MsPerDay;
    const qint64 minutes = age / MsPerMinute;
    line.level = CameraHealth::reportLevel(age);
    QString relative;
    if (days >= 1) {
        line.relativeKey = QStringLiteral("daysAgo");
        line.relativeCount = days;
    } else if (hours >= 1) {
        line.relativeKey = QStringLiteral("hoursAgo");
        line.relativeCount = hours;
    } else if (minutes >= 1) {
        line.relativeKey = QStringLiteral("minutesAgo");
        line.relativeCount = minutes;
    } else {
        line.relativeKey = QStringLiteral("justNow");
    }
    relative = line.relativeKey == QLatin1String("justNow")
                   ? StringCatalogue::value(language, line.relativeKey)
                   : StringCatalogue::value(language, line.relativeKey, line.relativeCount);
    line.text = label + line.dateText + QStringLiteral(" (") + relative + QLatin1Char(')');
    return line;
}
