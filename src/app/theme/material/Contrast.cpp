#include "Contrast.h"

#include "ColorUtils.h"
#include "MathUtils.h"

#include <cmath>

namespace MaterialColor {

namespace Contrast {

double ratioOfTones(double toneA, double toneB)
{
    toneA = MathUtils::clampDouble(0.0, 100.0, toneA);
    toneB = MathUtils::clampDouble(0.0, 100.0, toneB);
    return ratioOfYs(ColorUtils::yFromLstar(toneA), ColorUtils::yFromLstar(toneB));
}

double ratioOfYs(double y1, double y2)
{
    const double lighter = y1 > y2 ? y1 : y2;
    const double darker = (lighter == y2) ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}

double lighter(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = ColorUtils::yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    // The tone is nudged past the ratio so that rounding to a colour cannot fall short.
    const double returnValue = ColorUtils::lstarFromY(lightY) + 0.4;
    if (returnValue < 0 || returnValue > 100)
        return -1;
    return returnValue;
}

double darker(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = ColorUtils::yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    const double returnValue = ColorUtils::lstarFromY(darkY) - 0.4;
    if (returnValue < 0 || returnValue > 100)
        return -1;
    return returnValue;
}

double lighterUnsafe(double tone, double ratio)
{
    const double lighterSafe = lighter(tone, ratio);
    return lighterSafe < 0.0 ? 100.0 : lighterSafe;
}

double darkerUnsafe(double tone, double ratio)
{
    const double darkerSafe = darker(tone, ratio);
    return darkerSafe < 0.0 ? 0.0 : darkerSafe;
}

} // namespace Contrast

} // namespace MaterialColor
