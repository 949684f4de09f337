#include "ColorUtils.h"

#include <cmath>

namespace MaterialColor {

namespace ColorUtils {

namespace {

constexpr MathUtils::Matrix3 SrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

constexpr MathUtils::Matrix3 XyzToSrgb{{
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
}};

constexpr MathUtils::Vec3 WhitePointD65{95.047, 100.0, 108.883};

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    if (t > e)
        return std::pow(t, 1.0 / 3.0);
    return (kappa * t + 16) / 116;
}

double labInvf(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    if (ft3 > e)
        return ft3;
    return (116 * ft - 16) / kappa;
}

} // namespace

Argb argbFromRgb(int red, int green, int blue)
{
    return 0xff000000u | (Argb(red & 255) << 16) | (Argb(green & 255) << 8) | Argb(blue & 255);
}

Argb argbFromLinrgb(const MathUtils::Vec3 &linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

int alphaFromArgb(Argb argb)
{
    return int((argb >> 24) & 255);
}

int redFromArgb(Argb argb)
{
    return int((argb >> 16) & 255);
}

int greenFromArgb(Argb argb)
{
    return int((argb >> 8) & 255);
}

int blueFromArgb(Argb argb)
{
    return int(argb & 255);
}

bool isOpaque(Argb argb)
{
    return alphaFromArgb(argb) >= 255;
}

Argb argbFromXyz(double x, double y, double z)
{
    const auto &m = XyzToSrgb;
    const double linearR = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    const double linearG = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    const double linearB = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    return argbFromRgb(delinearized(linearR), delinearized(linearG), delinearized(linearB));
}

MathUtils::Vec3 xyzFromArgb(Argb argb)
{
    const double r = linearized(redFromArgb(argb));
    const double g = linearized(greenFromArgb(argb));
    const double b = linearized(blueFromArgb(argb));
    return MathUtils::matrixMultiply({r, g, b}, SrgbToXyz);
}

Argb argbFromLab(double l, double a, double b)
{
    const double fy = (l + 16.0) / 116.0;
    const double fx = a / 500.0 + fy;
    const double fz = fy - b / 200.0;
    return argbFromXyz(labInvf(fx) * WhitePointD65[0], labInvf(fy) * WhitePointD65[1],
                       labInvf(fz) * WhitePointD65[2]);
}

MathUtils::Vec3 labFromArgb(Argb argb)
{
    const double linearR = linearized(redFromArgb(argb));
    const double linearG = linearized(greenFromArgb(argb));
    const double linearB = linearized(blueFromArgb(argb));
    const auto &m = SrgbToXyz;
    const double x = m[0][0] * linearR + m[0][1] * linearG + m[0][2] * linearB;
    const double y = m[1][0] * linearR + m[1][1] * linearG + m[1][2] * linearB;
    const double z = m[2][0] * linearR + m[2][1] * linearG + m[2][2] * linearB;
    const double fx = labF(x / WhitePointD65[0]);
    const double fy = labF(y / WhitePointD65[1]);
    const double fz = labF(z / WhitePointD65[2]);
    return {116.0 * fy - 16, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Argb argbFromLstar(double lstar)
{
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double lstarFromArgb(Argb argb)
{
    const double y = xyzFromArgb(argb)[1];
    return 116.0 * labF(y / 100.0) - 16.0;
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double linearized(int rgbComponent)
{
    const double normalized = rgbComponent / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double rgbComponent)
{
    const double normalized = rgbComponent / 100.0;
    double value = 0.0;
    if (normalized <= 0.0031308)
        value = normalized * 12.92;
    else
        value = 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    const double rounded = MathUtils::roundHalfUp(value * 255.0);
    // NaN becomes 0 as it does in the reference's bit arithmetic; the clamp happens on the
    // double so that a wild input cannot overflow the int.
    if (std::isnan(rounded))
        return 0;
    return MathUtils::clampInt(0, 255, int(MathUtils::clampDouble(-1.0, 256.0, rounded)));
}

MathUtils::Vec3 whitePointD65()
{
    return WhitePointD65;
}

} // namespace ColorUtils

} // namespace MaterialColor
