#include "MediaDays.h"

#include "MediaRecord.h"

#include <QHash>

#include <algorithm>

QDateTime MediaDays::parseDate(const QString &text, const QDateTime &now)
{
    return parseExact(text).value_or(now);
}

std::optional<QDateTime> MediaDays::parseExact(const QString &text)
{
    // Qt's ISO reading takes both separators, and keeps a written zone as an offset
    // rather than moving the moment into local time.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime)
        return parsed;
    // A text without a zone is the wall-clock time it shows. Read as local time it would
    // be invalid in the hour a clock change skips, which at midnight would move the item
    // to today's group.
    if (parsed.date().isValid() && parsed.time().isValid())
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    return std::nullopt;
}

QString MediaDays::key(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> MediaDays::keyOf(const QVariantMap &record, const QDateTime &now)
{
    const std::optional<QString> time = MediaRecord::captureTime(record);
    if (!time)
        return std::nullopt;
    return key(parseDate(*time, now).date());
}

QList<MediaDays::Group> MediaDays::group(const QList<QVariantMap> &records, const QDateTime &now)
{
    QList<Group> groups;
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::optional<QString> day = keyOf(records.at(i), now);
        if (!day)
            continue;
        auto found = byKey.constFind(*day);
        if (found == byKey.cend()) {
            found = byKey.insert(*day, groups.size());
            groups.append({*day, {}});
        }
        groups[*found].indices.append(int(i));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.key > b.key; });
    return groups;
}

QList<MediaDays::Group> MediaDays::group(const QVariantList &records, const QDateTime &now)
{
    QList<QVariantMap> maps;
    maps.reserve(records.size());
    for (const QVariant &record : records)
        maps.append(record.toMap());
    return group(maps, now);
}
