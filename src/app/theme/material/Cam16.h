#pragma once

#include "ColorUtils.h"

namespace MaterialColor {

class ViewingConditions;

// A colour in the CAM16 appearance model: hue, chroma and lightness J as people see
// them, plus the CAM16-UCS coordinates (J*, a*, b*) that distances are measured in.
class Cam16 {
public:
    static Cam16 fromInt(ColorUtils::Argb argb);
    static Cam16 fromIntInViewingConditions(ColorUtils::Argb argb, const ViewingConditions &vc);
    static Cam16 fromJch(double j, double c, double h);
    static Cam16 fromJchInViewingConditions(double j, double c, double h,
                                            const ViewingConditions &vc);
    static Cam16 fromUcs(double jstar, double astar, double bstar);
    static Cam16 fromUcsInViewingConditions(double jstar, double astar, double bstar,
                                            const ViewingConditions &vc);
    static Cam16 fromXyzInViewingConditions(double x, double y, double z,
                                            const ViewingConditions &vc);

    double distance(const Cam16 &other) const;
    ColorUtils::Argb toInt() const;
    ColorUtils::Argb viewed(const ViewingConditions &vc) const;
    MathUtils::Vec3 xyzInViewingConditions(const ViewingConditions &vc) const;

    double hue = 0;
    double chroma = 0;
    double j = 0;
    double q = 0;
    double m = 0;
    double s = 0;
    double jstar = 0;
    double astar = 0;
    double bstar = 0;
};

} // namespace MaterialColor
