#pragma once

#include <QJsonObject>
#include <QString>

// Long media lists described in a few lines of the seed. A device entry may
// hold, beside its explicit "media", a "mediaSeries" object:
//
//   "mediaSeries": {"count": 210, "firstId": 3001, "firstMediaId": 20001,
//                   "last": "2026-12-23 21:40:12", "days": 10,
//                   "videoEvery": 7, "hdEvery": 3, "firstDir": 100, "perDir": 100}
//
// which stands for `count` records spread over `days` calendar days up to
// `last` (the newest capture time), numbered from the oldest as a camera
// numbers its files: ids and media ids ascend with capture time, every
// `videoEvery`th item is a video, every `hdEvery`th already has its HD copy,
// and files go `perDir` to a directory from `firstDir` on. Everything but
// `count` and `last` is optional: `firstId` and `firstMediaId` default to 1,
// the others to the values shown.
//
// With "burstMax": N (and "burstSpacingS", default 12) the captures come as a trail
// camera's do: in bursts of 1 to N captures about that many seconds apart, at the hours
// animals pass (dawn, dusk, now and then at night), with empty stretches between.
class MediaSeries {
public:
    // The seed with every series turned into records appended to the device's
    // "media" (in the seed's form, so "{origin}" is still to be expanded).
    // Empty, with `error` set, when a series is malformed.
    static QJsonObject expand(const QJsonObject &seed, QString &error);
};
