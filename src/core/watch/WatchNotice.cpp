#include "WatchNotice.h"

QString WatchNotice::key() const
{
    return kindName(kind) + QLatin1Char(':') + imei;
}

QString WatchNotice::kindName(Kind kind)
{
    switch (kind) {
    case Kind::NewCaptures:
        return QStringLiteral("captures");
    case Kind::Stale:
        return QStringLiteral("stale");
    case Kind::BatteryLow:
        return QStringLiteral("battery");
    }
    return QString();
}
