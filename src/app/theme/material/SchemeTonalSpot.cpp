#include "SchemeTonalSpot.h"

#include "MathUtils.h"

namespace MaterialColor {

SchemeTonalSpot::SchemeTonalSpot(const Hct &sourceColorHct, bool isDark, double contrastLevel)
    : DynamicScheme(sourceColorHct, isDark, contrastLevel,
                    Palettes{
                        .primary = TonalPalette::fromHueAndChroma(sourceColorHct.hue(), 36.0),
                        .secondary = TonalPalette::fromHueAndChroma(sourceColorHct.hue(), 16.0),
                        .tertiary = TonalPalette::fromHueAndChroma(
                            MathUtils::sanitizeDegreesDouble(sourceColorHct.hue() + 60.0), 24.0),
                        .neutral = TonalPalette::fromHueAndChroma(sourceColorHct.hue(), 6.0),
                        .neutralVariant = TonalPalette::fromHueAndChroma(sourceColorHct.hue(), 8.0),
                    })
{}

} // namespace MaterialColor
