#include "DynamicScheme.h"

#include "DynamicColor.h"

namespace MaterialColor {

DynamicScheme::DynamicScheme(const Hct &sourceColorHct, bool isDark, double contrastLevel,
                             const Palettes &palettes)
    : m_sourceColorHct(sourceColorHct), m_isDark(isDark), m_contrastLevel(contrastLevel),
      m_palettes(palettes), m_errorPalette(TonalPalette::fromHueAndChroma(25.0, 84.0))
{}

ColorUtils::Argb DynamicScheme::argb(const DynamicColor &color) const
{
    return color.getArgb(*this);
}

Hct DynamicScheme::hct(const DynamicColor &color) const
{
    return color.getHct(*this);
}

} // namespace MaterialColor
