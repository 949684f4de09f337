#pragma once

#include <QMetaType>
#include <QString>

// One thing the tray watch tells the user about a camera.
struct WatchNotice {
    enum class Kind {
        // `count` captures arrived since the user last heard of (or looked at) them.
        NewCaptures,
        // The camera has not reported for longer than a report counts as fresh.
        Stale,
        // The battery fell to the level where it needs attention; `count` is its percentage.
        BatteryLow,
    };

    QString imei;
    // The camera's name as its list row shows it.
    QString cameraName;
    Kind kind = Kind::NewCaptures;
    int count = 0;

    // A key per camera and kind: a later notice of the same key replaces the earlier one.
    QString key() const;
    static QString kindName(Kind kind);

    bool operator==(const WatchNotice &other) const = default;
};

Q_DECLARE_METATYPE(WatchNotice)
