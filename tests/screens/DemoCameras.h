#pragma once

#include <QString>

// The emulator's seed cameras of the demo account that the home layouts' tests use, and
// where the map starts before it moves to one.
namespace DemoCameras {

inline const QString RidgeTrail =
    QStringLiteral("861234056000101"); // online, first with a position
inline const QString BambooGrove = QStringLiteral("861234056000102");
inline const QString DeerCrossing = QStringLiteral("861234056000103"); // offline
inline const QString StreamBend = QStringLiteral("861234056000104");   // Q530
inline const QString Workshop = QStringLiteral("861234056000106");     // no position
inline const QString Unnamed = QStringLiteral("861234056000107");
inline const QString ValleyGate = QStringLiteral("861234056000108"); // latitude as text
// A camera of the emulator that nobody has bound yet.
inline const QString Unbound = QStringLiteral("861234056000301");

constexpr double InitialLatitude = 39.907334;
constexpr double InitialLongitude = 116.391231;
// Ridge Trail North's position.
constexpr double FirstLatitude = 30.3456;
constexpr double FirstLongitude = 119.4421;

} // namespace DemoCameras
