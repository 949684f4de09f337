#pragma once

#include <array>

namespace MaterialColor {

// Numeric helpers of the HCT colour space. Rounding and modulo follow the
// JavaScript reference implementation exactly, because a colour scheme that
// differs from it by one unit in one channel is a different scheme.
namespace MathUtils {

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

int signum(double value);
double lerp(double start, double stop, double amount);
int clampInt(int min, int max, int input);
double clampDouble(double min, double max, double input);
// Half-way cases go up, as JavaScript's Math.round (std::round goes away from zero).
double roundHalfUp(double value);
double sanitizeDegreesDouble(double degrees);
double rotationDirection(double from, double to);
double differenceDegrees(double a, double b);
Vec3 matrixMultiply(const Vec3 &row, const Matrix3 &matrix);

} // namespace MathUtils

} // namespace MaterialColor
