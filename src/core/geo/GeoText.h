#pragma once

#include <QString>

// How coordinates are written: for people on screen and for the Tianditu services in
// their requests. Every form is plain decimal (never an exponent) in the C locale.
namespace GeoText {

// The shortest decimal text that reads back as the same double: 116.391231, 114, 0.0000001.
// A value that is not finite gives the empty text; callers check positions first.
QString shortest(double value);
// The same with at least one digit after the point: 22.5, 114.0.
QString shortestWithPoint(double value);
// Exactly six digits after the point, rounded: 39.907334.
QString sixDecimals(double value);

// The settings page's location line: "22.5, 114.0".
QString positionLine(double latitude, double longitude);
// The location picker's coordinates line: "39.907334, 116.391231".
QString coordinatesLine(double latitude, double longitude);

} // namespace GeoText
