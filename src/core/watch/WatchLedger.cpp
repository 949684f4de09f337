#include "WatchLedger.h"

#include "cameras/CameraHealth.h"
#include "cameras/CameraRecord.h"
#include "gallery/MediaRecord.h"

#include <cmath>

WatchLedger::Condition WatchLedger::conditionOf(const QVariantMap &record, const QDateTime &now)
{
    // The health rules decide; a value the record lacks is not known to have turned bad, so
    // it raises nothing here (the health table counts it as needing attention).
    const CameraHealth::Reading reading = CameraHealth::read(record, now);
    Condition condition;
    condition.stale = reading.problems.testFlag(CameraHealth::Stale);
    condition.batteryLow = reading.problems.testFlag(CameraHealth::BatteryLow);
    if (reading.battery && std::isfinite(*reading.battery))
        condition.batteryPercent = int(std::lround(*reading.battery));
    return condition;
}

QList<WatchNotice> WatchLedger::takeCameraList(const QVariantList &cameras, const QDateTime &now)
{
    QList<WatchNotice> notices;
    QSet<QString> listed;
    for (const QVariant &row : cameras) {
        const QVariantMap record = row.toMap();
        const QString imei = CameraRecord::bindImei(record);
        // Two rows of one camera would only tell the same twice.
        if (imei.isEmpty() || listed.contains(imei))
            continue;
        listed.insert(imei);
        Camera &camera = m_cameras[imei];
        camera.name = CameraRecord::listRowName(record);
        const Condition was = camera.condition;
        const Condition is = conditionOf(record, now);
        if (camera.listed) {
            if (is.stale && !was.stale)
                notices.append({imei, camera.name, WatchNotice::Kind::Stale, 0});
            if (is.batteryLow && !was.batteryLow)
                notices.append({imei, camera.name, WatchNotice::Kind::BatteryLow,
                                is.batteryPercent});
        }
        camera.condition = is;
        camera.listed = true;
    }
    for (auto it = m_cameras.begin(); it != m_cameras.end();) {
        if (listed.contains(it.key()))
            ++it;
        else
            it = m_cameras.erase(it);
    }
    return notices;
}

std::optional<WatchNotice> WatchLedger::takeFirstPage(const QString &imei, const QVariantList &rows)
{
    auto found = m_cameras.find(imei);
    if (found == m_cameras.end())
        return std::nullopt;
    Camera &camera = *found;
    const int fresh = camera.paged ? countNew(camera, rows) : 0;
    camera.paged = true;
    camera.knownIds.clear();
    camera.newestCapture.clear();
    for (const QVariant &row : rows) {
        const QVariantMap record = row.toMap();
        const QString id = MediaRecord::id(record);
        if (!id.isEmpty())
            camera.knownIds.insert(id);
        const QString time = MediaRecord::captureTime(record).value_or(QString());
        if (time > camera.newestCapture)
            camera.newestCapture = time;
    }
    if (fresh == 0)
        return std::nullopt;
    camera.pendingCaptures += fresh;
    return WatchNotice{imei, camera.name, WatchNotice::Kind::NewCaptures,
                       camera.pendingCaptures};
}

int WatchLedger::countNew(const Camera &camera, const QVariantList &rows)
{
    // Newest first: what comes before the first item seen last time arrived since. Items
    // deleted meanwhile bring older ones up, which are known or older than the newest known.
    for (int i = 0; i < rows.size(); ++i) {
        if (camera.knownIds.contains(MediaRecord::id(rows.at(i).toMap())))
            return i;
    }
    if (camera.knownIds.isEmpty())
        return int(rows.size());
    // None of the last page is left (more arrived than a page holds, or the known ones went):
    // an item counts when it was captured after the newest known one.
    int count = 0;
    for (const QVariant &row : rows) {
        const std::optional<QString> time = MediaRecord::captureTime(row.toMap());
        if (time && *time > camera.newestCapture)
            ++count;
    }
    return count;
}

void WatchLedger::acknowledge(const QString &imei)
{
    auto found = m_cameras.find(imei);
    if (found != m_cameras.end())
        found->pendingCaptures = 0;
}

int WatchLedger::pendingCaptures(const QString &imei) const
{
    return m_cameras.value(imei).pendingCaptures;
}
