#pragma once

#include "ui/DevicePosition.h"

#include <QByteArray>
#include <QString>

// Device positions for tests, from Qt Positioning's NMEA source reading a log file as a GPS
// receiver's output: a log with a fix, a log that never gets one, and NMEA sources that
// answer as a platform does when its location service is off or access is refused.
namespace PositionSources {

// A few seconds of a receiver's output, GGA and RMC sentences with their checksums, the
// last ones with a fix at the position.
QByteArray nmeaLog(double latitude, double longitude);
// The same receiver still searching: sentences without a fix.
QByteArray nmeaLogWithoutFix();

// Writes `log` to `path` and gives a source that replays it.
DevicePosition::SourceFactory replaying(const QString &path, const QByteArray &log);

enum class Refusal {
    NoSource,           // no position source on the system at all
    ServiceOff,         // a source that offers no positioning method
    DeniedBeforeAsking, // access refused before anything was asked
    DeniedWhenAsked,    // access refused in answer to the request
    Closed,             // the platform closed the source
};
DevicePosition::SourceFactory refusing(Refusal refusal);

} // namespace PositionSources
