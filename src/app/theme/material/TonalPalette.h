#pragma once

#include "Hct.h"

namespace MaterialColor {

// All tones of one hue and chroma. The key colour is the tone nearest 50 that still
// reaches the requested chroma.
class TonalPalette {
public:
    static TonalPalette fromInt(ColorUtils::Argb argb);
    static TonalPalette fromHct(const Hct &hct);
    static TonalPalette fromHueAndChroma(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    const Hct &keyColor() const { return m_keyColor; }

    ColorUtils::Argb tone(double tone) const;
    Hct getHct(double tone) const;

private:
    TonalPalette(double hue, double chroma, const Hct &keyColor);

    double m_hue;
    double m_chroma;
    Hct m_keyColor;
};

} // namespace MaterialColor
