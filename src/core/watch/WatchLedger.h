#pragma once

#include "watch/WatchNotice.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the tray watch has seen of each camera, and what of a refresh is worth telling: the
// captures that are new since the last look, a camera that has just gone stale, a battery that
// has just fallen low. The first look at a camera only learns how it is: nothing is told of
// what was so before the watch began. A condition is told once; it is told again only after
// it ended and came back. Captures add up until the user hears of them in the gallery
// (acknowledge()), and each notice about them replaces the one before.
class WatchLedger {
public:
    // How a camera stands by the health rules (CameraHealth), which the camera rows show.
    struct Condition {
        // Known to have reported too long ago. A record without a readable report time is
        // not known to be stale, so it raises nothing.
        bool stale = false;
        // The battery is known and needs attention.
        bool batteryLow = false;
        int batteryPercent = 0;
    };
    // The one place the watch reads a camera's state from the row's rules.
    static Condition conditionOf(const QVariantMap &record, const QDateTime &now);

    // A camera list as the cloud sent it: the notices of cameras whose condition turned.
    // Cameras gone from the list are forgotten.
    QList<WatchNotice> takeCameraList(const QVariantList &cameras, const QDateTime &now);
    // The first page of a camera's media (newest first): a notice when captures arrived
    // since the page before. The first page of a camera only sets where "new" begins.
    std::optional<WatchNotice> takeFirstPage(const QString &imei, const QVariantList &rows);

    // The user heard of the camera's captures (the notification was clicked or closed, the
    // gallery was opened): the next notice counts afresh.
    void acknowledge(const QString &imei);
    // The camera's count of captures not yet acknowledged.
    int pendingCaptures(const QString &imei) const;
    bool knows(const QString &imei) const { return m_cameras.contains(imei); }
    void clear() { m_cameras.clear(); }

private:
    struct Camera {
        QString name;
        bool listed = false;
        Condition condition;
        bool paged = false;
        // The ids of the last first page and the capture time of its newest item.
        QSet<QString> knownIds;
        QString newestCapture;
        int pendingCaptures = 0;
    };

    static int countNew(const Camera &camera, const QVariantList &rows);

    QHash<QString, Camera> m_cameras;
};
