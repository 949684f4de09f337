#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// When a camera's animals come: its captures (or its visits, counted at the moment they
// start) by hour of the day and by day, over the records given. Records whose time is
// missing or does not parse are left out.
class MediaActivity {
public:
    struct Day {
        QDate date;
        int count = 0;
    };
    struct Counts {
        // 24 counts, midnight first.
        QList<int> hours = QList<int>(24, 0);
        // Every day from the first counted to the last, empty ones too, oldest first.
        QList<Day> days;
        // What was counted: captures or visits.
        int total = 0;
        // The records that took part.
        int captures = 0;
    };

    // `visitMinutes` above 0 counts visits of that gap; 0 counts captures.
    static Counts count(const QList<QVariantMap> &records, int visitMinutes);
};
