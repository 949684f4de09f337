#pragma once

#include "ColorUtils.h"

namespace MaterialColor {

class ViewingConditions;

// Hue, chroma and tone: CAM16 hue and chroma with L* as the tone. Always holds a real
// sRGB colour; setting a coordinate solves for the nearest one that sRGB can show.
class Hct {
public:
    static Hct from(double hue, double chroma, double tone);
    static Hct fromInt(ColorUtils::Argb argb);

    ColorUtils::Argb toInt() const { return m_argb; }
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    void setHue(double hue);
    void setChroma(double chroma);
    void setTone(double tone);

    // This colour as it looks in other viewing conditions, expressed in the default ones.
    Hct inViewingConditions(const ViewingConditions &vc) const;

private:
    explicit Hct(ColorUtils::Argb argb);
    void setInternalState(ColorUtils::Argb argb);

    ColorUtils::Argb m_argb = 0;
    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
};

} // namespace MaterialColor
