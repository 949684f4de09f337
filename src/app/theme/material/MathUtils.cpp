#include "MathUtils.h"

#include <cmath>

namespace MaterialColor {

namespace MathUtils {

int signum(double value)
{
    if (value < 0)
        return -1;
    if (value == 0)
        return 0;
    return 1;
}

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

int clampInt(int min, int max, int input)
{
    if (input < min)
        return min;
    if (input > max)
        return max;
    return input;
}

double clampDouble(double min, double max, double input)
{
    if (input < min)
        return min;
    if (input > max)
        return max;
    return input;
}

double roundHalfUp(double value)
{
    const double down = std::floor(value);
    return value - down >= 0.5 ? down + 1.0 : down;
}

double sanitizeDegreesDouble(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

double rotationDirection(double from, double to)
{
    return sanitizeDegreesDouble(to - from) <= 180.0 ? 1.0 : -1.0;
}

double differenceDegrees(double a, double b)
{
    return 180.0 - std::abs(std::abs(a - b) - 180.0);
}

Vec3 matrixMultiply(const Vec3 &row, const Matrix3 &matrix)
{
    return {
        row[0] * matrix[0][0] + row[1] * matrix[0][1] + row[2] * matrix[0][2],
        row[0] * matrix[1][0] + row[1] * matrix[1][1] + row[2] * matrix[1][2],
        row[0] * matrix[2][0] + row[1] * matrix[2][1] + row[2] * matrix[2][2],
    };
}

} // namespace MathUtils

} // namespace MaterialColor
