#pragma once

#include "Cam16.h"

namespace MaterialColor {

// Finds the sRGB colour with a wanted HCT hue, chroma and tone. When the chroma is out of
// gamut it returns the colour of that hue and tone with the most chroma sRGB can show.
class HctSolver {
public:
    static ColorUtils::Argb solveToInt(double hueDegrees, double chroma, double lstar);
    static Cam16 solveToCam(double hueDegrees, double chroma, double lstar);
};

} // namespace MaterialColor
