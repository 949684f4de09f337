#include "Cam16.h"

#include "ViewingConditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MaterialColor {

namespace {

constexpr double Pi = std::numbers::pi;

// The reference computes M* in two algebraically equal ways that round differently: one
// when starting from sRGB, one when starting from XYZ. Both are kept so that J*, a* and b*
// agree with it bit for bit.
enum class MstarForm { FromArgb, FromXyz };

Cam16 fromXyz(double x, double y, double z, const ViewingConditions &vc, MstarForm form)
{
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;

    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;

    const double rAF = std::pow((vc.fl * std::abs(rD)) / 100.0, 0.42);
    const double gAF = std::pow((vc.fl * std::abs(gD)) / 100.0, 0.42);
    const double bAF = std::pow((vc.fl * std::abs(bD)) / 100.0, 0.42);
    const double rA = (MathUtils::signum(rD) * 400.0 * rAF) / (rAF + 27.13);
    const double gA = (MathUtils::signum(gD) * 400.0 * gAF) / (gAF + 27.13);
    const double bA = (MathUtils::signum(bD) * 400.0 * bAF) / (bAF + 27.13);

    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = (std::atan2(b, a) * 180.0) / Pi;
    const double hue = atanDegrees < 0      ? atanDegrees + 360.0
                       : atanDegrees >= 360 ? atanDegrees - 360.0
                                            : atanDegrees;
    const double hueRadians = (hue * Pi) / 180.0;

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double q = (4.0 / vc.c) * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.fLRoot;

    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos((huePrime * Pi) / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double c = alpha * std::sqrt(j / 100.0);
    const double m = c * vc.fLRoot;
    const double s = 50.0 * std::sqrt((alpha * vc.c) / (vc.aw + 4.0));
    const double jstar = ((1.0 + 100.0 * 0.007) * j) / (1.0 + 0.007 * j);
    const double mstar = form == MstarForm::FromArgb ? (1.0 / 0.0228) * std::log(1.0 + 0.0228 * m)
                                                     : std::log(1.0 + 0.0228 * m) / 0.0228;
    return Cam16{
        hue, c, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

} // namespace

Cam16 Cam16::fromInt(ColorUtils::Argb argb)
{
    return fromIntInViewingConditions(argb, ViewingConditions::standard());
}

Cam16 Cam16::fromIntInViewingConditions(ColorUtils::Argb argb, const ViewingConditions &vc)
{
    const double redL = ColorUtils::linearized(ColorUtils::redFromArgb(argb));
    const double greenL = ColorUtils::linearized(ColorUtils::greenFromArgb(argb));
    const double blueL = ColorUtils::linearized(ColorUtils::blueFromArgb(argb));
    const double x = 0.41233895 * redL + 0.35762064 * greenL + 0.18051042 * blueL;
    const double y = 0.2126 * redL + 0.7152 * greenL + 0.0722 * blueL;
    const double z = 0.01932141 * redL + 0.11916382 * greenL + 0.95034478 * blueL;
    return fromXyz(x, y, z, vc, MstarForm::FromArgb);
}

Cam16 Cam16::fromXyzInViewingConditions(double x, double y, double z, const ViewingConditions &vc)
{
    return fromXyz(x, y, z, vc, MstarForm::FromXyz);
}

Cam16 Cam16::fromJch(double j, double c, double h)
{
    return fromJchInViewingConditions(j, c, h, ViewingConditions::standard());
}

Cam16 Cam16::fromJchInViewingConditions(double j, double c, double h, const ViewingConditions &vc)
{
    const double q = (4.0 / vc.c) * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.fLRoot;
    const double m = c * vc.fLRoot;
    const double alpha = c / std::sqrt(j / 100.0);
    const double s = 50.0 * std::sqrt((alpha * vc.c) / (vc.aw + 4.0));
    const double hueRadians = (h * Pi) / 180.0;
    const double jstar = ((1.0 + 100.0 * 0.007) * j) / (1.0 + 0.007 * j);
    const double mstar = (1.0 / 0.0228) * std::log(1.0 + 0.0228 * m);
    return Cam16{
        h, c, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

Cam16 Cam16::fromUcs(double jstar, double astar, double bstar)
{
    return fromUcsInViewingConditions(jstar, astar, bstar, ViewingConditions::standard());
}

Cam16 Cam16::fromUcsInViewingConditions(double jstar, double astar, double bstar,
                                        const ViewingConditions &vc)
{
    const double m = std::sqrt(astar * astar + bstar * bstar);
    const double bigM = (std::exp(m * 0.0228) - 1.0) / 0.0228;
    const double c = bigM / vc.fLRoot;
    double h = std::atan2(bstar, astar) * (180.0 / Pi);
    if (h < 0.0)
        h += 360.0;
    const double j = jstar / (1 - (jstar - 100) * 0.007);
    return fromJchInViewingConditions(j, c, h, vc);
}

double Cam16::distance(const Cam16 &other) const
{
    const double dJ = jstar - other.jstar;
    const double dA = astar - other.astar;
    const double dB = bstar - other.bstar;
    const double dEPrime = std::sqrt(dJ * dJ + dA * dA + dB * dB);
    return 1.41 * std::pow(dEPrime, 0.63);
}

ColorUtils::Argb Cam16::toInt() const
{
    return viewed(ViewingConditions::standard());
}

ColorUtils::Argb Cam16::viewed(const ViewingConditions &vc) const
{
    const MathUtils::Vec3 xyz = xyzInViewingConditions(vc);
    return ColorUtils::argbFromXyz(xyz[0], xyz[1], xyz[2]);
}

MathUtils::Vec3 Cam16::xyzInViewingConditions(const ViewingConditions &vc) const
{
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = (hue * Pi) / 180.0;

    const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;

    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);

    const double gamma =
        (23.0 * (p2 + 0.305) * t) / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;

    const auto unadapt = [&vc](double adapted) {
        const double base =
            std::max(0.0, (27.13 * std::abs(adapted)) / (400.0 - std::abs(adapted)));
        return MathUtils::signum(adapted) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
    };
    const double rF = unadapt(rA) / vc.rgbD[0];
    const double gF = unadapt(gA) / vc.rgbD[1];
    const double bF = unadapt(bA) / vc.rgbD[2];

    return {
        1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF,
        0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
        -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF,
    };
}

} // namespace MaterialColor
