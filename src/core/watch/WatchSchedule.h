#pragma once

#include <QList>

// When the tray watch refreshes next: every interval while the cloud answers, and after a
// failure sooner but less and less often (1, 2, 4 ... minutes up to an hour), so a cloud that
// is down is neither hammered nor left unasked for long. The interval is the user's setting.
class WatchSchedule {
public:
    static constexpr int DefaultIntervalMinutes = 10;
    static constexpr int FirstBackoffMinutes = 1;
    static constexpr int MaxBackoffMinutes = 60;
    // The longest interval a stored setting may give (a day); the profile page offers
    // IntervalChoices.
    static constexpr int MaxIntervalMinutes = 24 * 60;
    static constexpr qint64 MinuteMs = 60 * 1000;

    // What the profile page offers, in minutes.
    static QList<int> intervalChoices();
    // A stored interval as the watch uses it: whole minutes from 1 to MaxIntervalMinutes, else
    // the default.
    static int usableInterval(int minutes);

    explicit WatchSchedule(int intervalMinutes = DefaultIntervalMinutes);

    int intervalMinutes() const { return m_intervalMinutes; }
    void setIntervalMinutes(int minutes);
    // Failed refreshes since the last one that succeeded.
    int failures() const { return m_failures; }

    // The delay before the next refresh after one that succeeded, or failed.
    qint64 succeeded();
    qint64 failed();
    // The delay the last outcome set (the interval before any).
    qint64 nextDelayMs() const;
    // Back to the start: no failures (a sign-in, a change of interval).
    void reset() { m_failures = 0; }

    // The back-off after `failures` failures in a row (1 or more), in minutes.
    static int backoffMinutes(int failures);

private:
    int m_intervalMinutes;
    int m_failures = 0;
};
