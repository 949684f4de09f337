#include "MediaActivity.h"

#include "MediaDays.h"
#include "MediaRecord.h"
#include "MediaVisits.h"

#include <QMap>

#include <optional>

MediaActivity::Counts MediaActivity::count(const QList<QVariantMap> &records, int visitMinutes)
{
    Counts counts;
    QList<QVariantMap> timed;
    QList<QDateTime> times;
    for (const QVariantMap &record : records) {
        const std::optional<QString> text = MediaRecord::captureTime(record);
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (!time)
            continue;
        timed.append(record);
        times.append(*time);
    }
    counts.captures = int(timed.size());

    QList<QDateTime> moments;
    if (visitMinutes > 0) {
        // A visit is counted once, when it starts; `now` is not needed: every time parses.
        for (const MediaVisits::Visit &visit :
             MediaVisits::group(timed, visitMinutes, QDateTime::currentDateTime()))
            moments.append(visit.first);
    } else {
        moments = times;
    }

    QMap<QDate, int> byDay;
    for (const QDateTime &moment : moments) {
        ++counts.hours[moment.time().hour()];
        ++byDay[moment.date()];
    }
    counts.total = int(moments.size());
    if (!byDay.isEmpty()) {
        for (QDate day = byDay.firstKey(); day <= byDay.lastKey(); day = day.addDays(1))
            counts.days.append({day, byDay.value(day)});
    }
    return counts;
}
