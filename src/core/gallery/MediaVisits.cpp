#include "MediaVisits.h"

#include "MediaDays.h"
#include "MediaRecord.h"

#include <algorithm>
#include <optional>

namespace {

QString imeiOf(const QVariantMap &record)
{
    return record.value(QStringLiteral("imei")).toString();
}

} // namespace

QList<MediaVisits::Visit> MediaVisits::group(const QList<QVariantMap> &records, int gapMinutes,
                                            const QDateTime &now)
{
    QList<Visit> visits;
    // The visit the chain is in, and the time of the capture last chained: a visit is a chain
    // of neighbours, each less than the gap from the one before.
    qsizetype open = -1;
    QDateTime chainEnd;
    QString chainCamera;
    const qint64 gapSeconds = qint64(gapMinutes) * 60;
    QList<QDateTime> times(records.size());

    for (qsizetype i = 0; i < records.size(); ++i) {
        const QVariantMap &record = records.at(i);
        const std::optional<QString> text = MediaRecord::captureTime(record);
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (!time) {
            Visit single;
            if (text)
                single.day = MediaDays::key(now.date());
            single.indices = {int(i)};
            visits.append(single);
            continue;
        }
        times[i] = *time;
        const QString camera = imeiOf(record);
        const bool joins = open >= 0 && gapSeconds > 0 && camera == chainCamera &&
                           qAbs(chainEnd.secsTo(*time)) < gapSeconds;
        if (joins) {
            visits[open].indices.append(int(i));
        } else {
            open = visits.size();
            visits.append(Visit{QString(), {int(i)}, {}, {}});
        }
        chainEnd = *time;
        chainCamera = camera;
    }

    for (Visit &visit : visits) {
        if (visit.indices.size() == 1 && !times.at(visit.indices.constFirst()).isValid())
            continue;
        std::stable_sort(visit.indices.begin(), visit.indices.end(),
                         [&times](int a, int b) { return times.at(a) < times.at(b); });
        visit.first = times.at(visit.indices.constFirst());
        visit.last = times.at(visit.indices.constLast());
        visit.day = MediaDays::key(visit.first.date());
    }
    return visits;
}

QString MediaVisits::spanText(const Visit &visit)
{
    if (!visit.isTimed())
        return QString();
    const QString first = visit.first.time().toString(QStringLiteral("HH:mm"));
    const QString last = visit.last.time().toString(QStringLiteral("HH:mm"));
    if (first == last && visit.first.date() == visit.last.date())
        return first;
    return first + QChar(0x2013) + last;
}
