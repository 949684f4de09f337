#include "WatchSchedule.h"

#include <algorithm>

QList<int> WatchSchedule::intervalChoices()
{
    return {5, 10, 30, 60};
}

int WatchSchedule::usableInterval(int minutes)
{
    return minutes >= 1 && minutes <= MaxIntervalMinutes ? minutes : DefaultIntervalMinutes;
}

WatchSchedule::WatchSchedule(int intervalMinutes) : m_intervalMinutes(usableInterval(intervalMinutes))
{}

void WatchSchedule::setIntervalMinutes(int minutes)
{
    m_intervalMinutes = usableInterval(minutes);
}

qint64 WatchSchedule::succeeded()
{
    m_failures = 0;
    return nextDelayMs();
}

qint64 WatchSchedule::failed()
{
    // Bounded, so a cloud down for days cannot overflow the count.
    m_failures = std::min(m_failures + 1, 64);
    return nextDelayMs();
}

qint64 WatchSchedule::nextDelayMs() const
{
    if (m_failures == 0)
        return m_intervalMinutes * MinuteMs;
    return backoffMinutes(m_failures) * MinuteMs;
}

int WatchSchedule::backoffMinutes(int failures)
{
    if (failures < 1)
        return FirstBackoffMinutes;
    // 1, 2, 4, 8, 16, 32, then the cap; the shift stays small.
    const int doublings = std::min(failures - 1, 7);
    return std::min(FirstBackoffMinutes << doublings, MaxBackoffMinutes);
}
