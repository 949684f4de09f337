#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The cloud tab's day grouping.
class MediaDays {
public:
    struct Group {
        // "2025-03-08": the year as a plain number, the month and the day in two digits.
        QString key;
        // Positions in the list that was grouped, in list order.
        QList<int> indices;
    };

    // A capture time in one of the ISO-8601 forms (a "T" or a space between date and time,
    // optional seconds, fraction and zone); text that does not parse is taken as `now`.
    // The value keeps the zone it was written in: nothing is converted; a text without a
    // zone is its wall-clock time, given as UTC.
    static QDateTime parseDate(const QString &text, const QDateTime &now);
    // The same reading, with nothing for a text that does not parse.
    static std::optional<QDateTime> parseExact(const QString &text);

    static QString key(const QDate &date);

    // The group key of a record: nothing for a record without `captureTime`, which is shown
    // in no group; today's key (from `now`) for one whose time does not parse.
    static std::optional<QString> keyOf(const QVariantMap &record, const QDateTime &now);

    // Groups in the order they are shown: descending by key compared as text, so the newest
    // day comes first; within a group, the records keep the order of the list.
    static QList<Group> group(const QList<QVariantMap> &records, const QDateTime &now);
    static QList<Group> group(const QVariantList &records, const QDateTime &now);
};
