#pragma once

#include "cameras/StatusLevel.h"

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Whether a camera needs a trip, and how each of its state values reads at a glance. One
// set of rules for every place that judges a camera: the camera rows' colours (through
// CameraRecord and LastUpdateLine), the fleet health table and its badge, and the watch
// that tells the owner when a camera went stale or its battery ran low. Only the theme
// turns a level into a colour.
//
// A camera needs attention when its last report is more than 48 whole hours old, its
// battery is below 20 %, its memory card is anything but "normal", or one of these three
// cannot be read from the record: a value that is missing is never taken for a good one.
// Being offline is not a fault (trail cameras sleep between reports), nor is a weak
// signal.
class CameraHealth {
public:
    enum Problem : unsigned {
        NoProblem = 0,
        Stale = 1u << 0,
        BatteryLow = 1u << 1,
        CardFault = 1u << 2,
        // The record has no readable report time, battery level or card state.
        ReportUnknown = 1u << 3,
        BatteryUnknown = 1u << 4,
        CardUnknown = 1u << 5,
    };
    Q_DECLARE_FLAGS(Problems, Problem)

    // Up to this many whole hours a report counts as fresh.
    static constexpr qint64 FreshUpToHours = 48;
    // Levels from these percentages up are good.
    static constexpr double BatteryGoodFrom = 20.0;
    static constexpr double SignalGoodFrom = 50.0;

    // The rules on bare values.
    static StatusLevel::Level batteryLevel(double percent);
    static StatusLevel::Level signalLevel(double percent);
    // A report `ageMs` old (negative: from the future, which counts as fresh).
    static StatusLevel::Level reportLevel(qint64 ageMs);
    static bool isStaleAge(qint64 ageMs);
    // A card state as it came (absent: nullopt); compared without regard to case.
    static StatusLevel::Level memoryCardLevel(const std::optional<QString> &word);

    // One camera's values as the health rules read them, at `now`.
    struct Reading {
        // The percentages, when the record has a number for them.
        std::optional<double> battery;
        std::optional<double> signal;
        // The report time's text when present, and its moment when it reads.
        std::optional<QString> reportText;
        std::optional<QDateTime> reportTime;
        // How old the report is at `now`, when it reads.
        std::optional<qint64> reportAgeMs;
        std::optional<QString> memoryCard;
        Problems problems;

        bool needsAttention() const { return problems != NoProblem; }
    };

    static Reading read(const QVariantMap &record, const QDateTime &now);
    static Problems problems(const QVariantMap &record, const QDateTime &now);
    static bool needsAttention(const QVariantMap &record, const QDateTime &now);
    static int countNeedingAttention(const QList<QVariantMap> &records, const QDateTime &now);
    // The string-table keys of the reasons, in the order the flags are declared.
    static QStringList reasonKeys(Problems problems);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CameraHealth::Problems)
