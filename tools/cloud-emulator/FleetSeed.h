#pragma once

#include <QJsonObject>
#include <QString>

// Grows a seed to a large fleet: the devices of `owner` are made up to `count` with cameras
// that vary as a real fleet does (online or asleep, charged or nearly flat, cards that are
// fine, full or missing, reports from minutes to weeks ago, a few fields missing), the same
// ones on every run. They bring no settings, status or media of their own: the seed's
// defaults serve them.
namespace FleetSeed {

// False, with `error` set, when `owner` has no account in the seed.
bool grow(QJsonObject &seed, const QString &owner, int count, QString &error);

} // namespace FleetSeed
