#pragma once

#include "Hct.h"
#include "TonalPalette.h"

namespace MaterialColor {

class DynamicColor;

// The palettes and settings every dynamic colour is resolved against: the source colour,
// light or dark, the contrast level (-1 to 1, 0 standard) and the five key palettes.
class DynamicScheme {
public:
    struct Palettes {
        TonalPalette primary;
        TonalPalette secondary;
        TonalPalette tertiary;
        TonalPalette neutral;
        TonalPalette neutralVariant;
    };

    DynamicScheme(const Hct &sourceColorHct, bool isDark, double contrastLevel,
                  const Palettes &palettes);

    const Hct &sourceColorHct() const { return m_sourceColorHct; }
    ColorUtils::Argb sourceColorArgb() const { return m_sourceColorHct.toInt(); }
    bool isDark() const { return m_isDark; }
    double contrastLevel() const { return m_contrastLevel; }
    const TonalPalette &primaryPalette() const { return m_palettes.primary; }
    const TonalPalette &secondaryPalette() const { return m_palettes.secondary; }
    const TonalPalette &tertiaryPalette() const { return m_palettes.tertiary; }
    const TonalPalette &neutralPalette() const { return m_palettes.neutral; }
    const TonalPalette &neutralVariantPalette() const { return m_palettes.neutralVariant; }
    const TonalPalette &errorPalette() const { return m_errorPalette; }

    ColorUtils::Argb argb(const DynamicColor &color) const;
    Hct hct(const DynamicColor &color) const;

private:
    Hct m_sourceColorHct;
    bool m_isDark;
    double m_contrastLevel;
    Palettes m_palettes;
    TonalPalette m_errorPalette;
};

} // namespace MaterialColor
