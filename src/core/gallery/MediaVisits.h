#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// Visits: a camera on a game trail sends its captures in bursts, and owners look at the
// burst, not at each photo. Captures of one camera that follow one another less than the gap
// apart form one visit, however long the chain; a visit belongs to the day it starts on.
//
// Only captures whose `captureTime` parses are chained. One without a time, or with one
// that does not parse, is a visit of its own and never joins another (nor breaks the chain
// of its neighbours); like the day view, the first is shown in no day and the second under
// today. Records of two cameras (their `imei` fields differ) never join.
//
// The grouping runs over the whole list fetched so far, so a visit that a page boundary cut
// in two is one visit again once the next page has arrived.
class MediaVisits {
public:
    // The gaps the gallery offers, in minutes; off is 0.
    static constexpr int DefaultGapMinutes = 5;
    static QList<int> gapChoices() { return {1, 2, 5, 10, 30}; }
    static bool isGapChoice(int minutes) { return gapChoices().contains(minutes); }

    struct Visit {
        // The group key of the day it starts on (MediaDays::key); empty for a record without
        // `captureTime`, which is shown in no day.
        QString day;
        // Positions in the grouped list, earliest capture first; captures of the same moment
        // keep the list's order.
        QList<int> indices;
        // The earliest and the latest capture; invalid for a visit without a time.
        QDateTime first;
        QDateTime last;

        bool isTimed() const { return first.isValid(); }
    };

    // The visits of `records`, in the order their first listed capture comes in the list (for
    // the cloud's newest-first list: the newest visit first). `gapMinutes` below 1 makes every
    // record a visit of its own. `now` is the day of a time that does not parse.
    static QList<Visit> group(const QList<QVariantMap> &records, int gapMinutes,
                              const QDateTime &now);

    // "21:40" for a visit of one moment, "21:40–21:44" for a longer one, as the capture
    // times read on the wall clock; "" without a time.
    static QString spanText(const Visit &visit);
};
