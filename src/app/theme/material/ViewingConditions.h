#pragma once

#include "MathUtils.h"

namespace MaterialColor {

// The surroundings a colour is seen in, as CAM16 needs them. Every Material colour uses
// the default: D65 white, 200/pi lux, a background of L* 50, average surround.
class ViewingConditions {
public:
    static ViewingConditions make(const MathUtils::Vec3 &whitePoint, double adaptingLuminance,
                                  double backgroundLstar, double surround,
                                  bool discountingIlluminant);
    static ViewingConditions make();
    static const ViewingConditions &standard();

    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    MathUtils::Vec3 rgbD{};
    double fl = 0;
    double fLRoot = 0;
    double z = 0;
};

} // namespace MaterialColor
