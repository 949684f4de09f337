#pragma once

#include "cameras/StatusLevel.h"
#include "l10n/StringCatalogue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The last-update line of a camera row: when the camera last reported, as the
// time it gives and how long ago that is, green while the report is fresh and red
// once it is stale (CameraHealth: fresh up to 48 whole hours). A report time that
// cannot be read is shown as it came, in green, without the "ago" part; it is
// never an error for the user.
//
// Report times are date-time texts of the ISO 8601 family: a date
// ("2026-12-20" or "20261220"), optionally a time after a blank or a "T"
// ("06:30", "06:30:00", "06:30:00.250", also without colons, or the hour
// alone), optionally a zone after the time ("Z", "+08:00", "+0800", "+08",
// also after a blank). A text without a zone is local time. Values out of
// range (month 13, 30 February, hour 24) make the text unreadable rather than
// being carried into the next day or month.
class LastUpdateLine {
public:
    // A report time as its text gives it.
    struct Moment {
        // The date and time as written; midnight when the text has no time.
        QDate date;
        QTime time;
        bool hasZone = false;
        // Seconds ahead of UTC, when the text has a zone.
        int offsetSeconds = 0;
    };

    struct Line {
        // False when the record has no report time: the row shows no line.
        bool shown = false;
        // False when the report time could not be read (the raw fallback).
        bool parsed = false;
        // "2026-12-20 06:30"; empty when not parsed.
        QString dateText;
        // "justNow", "minutesAgo", "hoursAgo" or "daysAgo"; empty when not parsed.
        QString relativeKey;
        // The minutes, hours or days of the relative part.
        qint64 relativeCount = 0;
        StatusLevel::Level level = StatusLevel::Good;
        // The whole line in the language asked for.
        QString text;
    };

    // Reads a report time; nullopt, with the reason in `error`, when the text
    // is none of the forms above.
    static std::optional<Moment> parse(const QString &text, QString *error = nullptr);

    // The moment a report time stands for. A time without zone is read in the
    // time zone of `now` (local time for QDateTime::currentDateTime()).
    static QDateTime instant(const Moment &moment, const QDateTime &now);

    // "2026-12-20 06:30": the year unpadded, the rest in two digits; the time
    // as written, or in UTC for a text with a zone.
    static QString dateText(const Moment &moment);

    // The line for a record's `reportTime` value (a text, or a value that
    // CameraRecord turns into one; anything else counts as absent). `now` is
    // the current local time, given so that tests can fix the clock.
    static Line build(const QVariant &reportTime, const QDateTime &now,
                      StringCatalogue::Language language);
};
