#pragma once

#include "l10n/StringCatalogue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The rules of a camera's settings record: the `data` object of the settings reply, kept
// as decoded so that keys this client does not know travel back untouched. These readers
// decide what the settings page shows for a record and what its Save sends.
//
// Unexpected types, decided once:
// - switches (`recordAudio`, `workTimeOnOff`, `loopRecord`) are on only for the JSON
//   boolean true; 1 and the text "true" are off.
// - the sync notice shows for the number 1 or true only; the text "1" shows none.
// - `timelapseIntervalS` must be a whole number (8 and 8.0 are; 8.5 and "300" are not):
//   a record with any other non-null value there is refused on load.
// - hours and minutes are written as text padded to two digits, whatever JSON type they
//   came in; a null one counts as absent.
class SettingsRecord {
public:
    static constexpr qint64 DefaultIntervalS = 300;
    static constexpr qint64 MinimumIntervalS = 300;
    // The capture-interval wheels: hours 0 to 23, minutes and seconds 0 to 59.
    static constexpr qint64 LongestIntervalS = 23 * 3600 + 59 * 60 + 59;

    // The keys only the working copy holds: derived on load or written by the pickers,
    // never sent.
    static QStringList localKeys();

    struct Load {
        enum class Kind {
            Record, // `record` becomes the working copy
            NoData, // the reply has no `data`: nothing changes, nothing is shown
            Failed, // `error` goes after the "Failed to get settings: " prefix
        };
        Kind kind = Kind::NoData;
        QVariantMap record;
        QString error;
    };
    // Reads a reply of the settings request, `code` unexamined, and derives the two time
    // texts `workTimeStart` and `workTimeEnd` from the hour and minute keys.
    static Load read(const QVariantMap &reply);

    // A whole number in a JSON number; nullopt for any other value or a fraction.
    static std::optional<qint64> wholeNumber(const QVariant &value);
    // "07:05".
    static QString clockText(int hour, int minute);

    static bool isOn(const QVariantMap &record, const QString &key);
    static bool showsSyncNotice(const QVariantMap &record);
    // Detection sensitivity and interval show for the work mode "motionDetection" exactly;
    // the capture interval shows for any other work mode, none included.
    static bool showsDetectionControls(const QVariantMap &record);
    static bool showsCaptureInterval(const QVariantMap &record);
    // Photo controls show unless the capture mode is exactly "video", video controls unless
    // it is exactly "photo".
    static bool showsPhotoControls(const QVariantMap &record);
    static bool showsVideoControls(const QVariantMap &record);
    static bool showsWorkTimes(const QVariantMap &record);
    // The controls the page shows for `record`, top to bottom, each named by the record key
    // it edits, or by "syncNotice", "cameraName", "location"; the maintenance controls
    // below them always show.
    static QStringList visibleControls(const QVariantMap &record);

    // `workTimeStart` or `workTimeEnd` as the time field shows it: "00:00" when absent.
    static QString workTimeText(const QVariantMap &record, const QString &key);

    // The capture interval in seconds: `timelapseIntervalS`, 300 when absent.
    static qint64 captureInterval(const QVariantMap &record);
    struct Interval {
        qint64 seconds = DefaultIntervalS;
        // True when a shorter interval was raised to the minimum (the page says so).
        bool raised = false;
    };
    // The 5-minute rule of the capture-interval picker's Confirm.
    static Interval confirmInterval(qint64 seconds);
    struct Wheels {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    // Where the capture-interval wheels start; an interval the wheels cannot show is
    // clamped to 0 .. 23:59:59.
    static Wheels wheelsFor(qint64 seconds);
    static qint64 secondsOf(int hours, int minutes, int seconds);

    // "5 minutes", "1h 1m 1s", "1m 30s", "1 hours" or their Chinese forms.
    static QString formatDuration(qint64 seconds, StringCatalogue::Language language);

    // A loaded record with `edits` on top: each key of `edits` takes its value and every
    // other key stays as the record has it. The settings page puts the user's edits on a
    // reloaded record this way, and the same settings applied to many cameras go onto each
    // camera's own record this way before its body is made (saveBody).
    static QVariantMap withEdits(const QVariantMap &loaded, const QVariantMap &edits);

    // What Save sends: the working copy with `imei` set, the local keys removed, the work
    // times split into hour and minute texts when the work time is on, and an interval that
    // is not a whole number replaced by its text read as one, or by 300.
    static QVariantMap saveBody(const QVariantMap &workingCopy, const QString &imei);
};
