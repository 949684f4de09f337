#include "MaterialDynamicColors.h"

#include "DynamicColor.h"
#include "DynamicScheme.h"

namespace MaterialColor {

using P = ToneDeltaPair::Polarity;

namespace {

const TonalPalette &primaryPalette(const DynamicScheme &s)
{
    return s.primaryPalette();
}

const TonalPalette &secondaryPalette(const DynamicScheme &s)
{
    return s.secondaryPalette();
}

const TonalPalette &tertiaryPalette(const DynamicScheme &s)
{
    return s.tertiaryPalette();
}

const TonalPalette &neutralPalette(const DynamicScheme &s)
{
    return s.neutralPalette();
}

const TonalPalette &neutralVariantPalette(const DynamicScheme &s)
{
    return s.neutralVariantPalette();
}

const TonalPalette &errorPalette(const DynamicScheme &s)
{
    return s.errorPalette();
}

const DynamicColor *highestSurface(const DynamicScheme &s)
{
    return &MaterialDynamicColors::highestSurface(s);
}

} // namespace

const DynamicColor &MaterialDynamicColors::highestSurface(const DynamicScheme &s)
{
    return s.isDark() ? surfaceBright() : surfaceDim();
}

const DynamicColor &MaterialDynamicColors::primaryPaletteKeyColor()
{
    static const DynamicColor c({
        .name = QStringLiteral("primary_palette_key_color"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.primaryPalette().keyColor().tone(); },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::secondaryPaletteKeyColor()
{
    static const DynamicColor c({
        .name = QStringLiteral("secondary_palette_key_color"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.secondaryPalette().keyColor().tone(); },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::tertiaryPaletteKeyColor()
{
    static const DynamicColor c({
        .name = QStringLiteral("tertiary_palette_key_color"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.tertiaryPalette().keyColor().tone(); },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::neutralPaletteKeyColor()
{
    static const DynamicColor c({
        .name = QStringLiteral("neutral_palette_key_color"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.neutralPalette().keyColor().tone(); },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::neutralVariantPaletteKeyColor()
{
    static const DynamicColor c({
        .name = QStringLiteral("neutral_variant_palette_key_color"),
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.neutralVariantPalette().keyColor().tone(); },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::background()
{
    static const DynamicColor c({
        .name = QStringLiteral("background"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 6.0 : 98.0; },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onBackground()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_background"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 10.0; },
        .background = [](const DynamicScheme &) { return &background(); },
        .contrastCurve = ContrastCurve(3, 3, 4.5, 7),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surface()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 6.0 : 98.0; },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceDim()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_dim"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? 6.0 : ContrastCurve(87, 87, 80, 75).get(s.contrastLevel());
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceBright()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_bright"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(24, 24, 29, 34).get(s.contrastLevel()) : 98.0;
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceContainerLowest()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_container_lowest"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(4, 4, 2, 0).get(s.contrastLevel()) : 100.0;
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceContainerLow()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_container_low"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(10, 10, 11, 12).get(s.contrastLevel())
                                  : ContrastCurve(96, 96, 96, 95).get(s.contrastLevel());
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_container"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(12, 12, 16, 20).get(s.contrastLevel())
                                  : ContrastCurve(94, 94, 92, 90).get(s.contrastLevel());
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceContainerHigh()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_container_high"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(17, 17, 21, 25).get(s.contrastLevel())
                                  : ContrastCurve(92, 92, 88, 85).get(s.contrastLevel());
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceContainerHighest()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_container_highest"),
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.isDark() ? ContrastCurve(22, 22, 26, 30).get(s.contrastLevel())
                                  : ContrastCurve(90, 90, 84, 80).get(s.contrastLevel());
            },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSurface()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_surface"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 10.0; },
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_variant"),
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 90.0; },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSurfaceVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_surface_variant"),
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 30.0; },
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::inverseSurface()
{
    static const DynamicColor c({
        .name = QStringLiteral("inverse_surface"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 20.0; },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::inverseOnSurface()
{
    static const DynamicColor c({
        .name = QStringLiteral("inverse_on_surface"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 20.0 : 95.0; },
        .background = [](const DynamicScheme &) { return &inverseSurface(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::outline()
{
    static const DynamicColor c({
        .name = QStringLiteral("outline"),
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 60.0 : 50.0; },
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1.5, 3, 4.5, 7),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::outlineVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("outline_variant"),
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 80.0; },
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::shadow()
{
    static const DynamicColor c({
        .name = QStringLiteral("shadow"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &) { return 0.0; },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::scrim()
{
    static const DynamicColor c({
        .name = QStringLiteral("scrim"),
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &) { return 0.0; },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::surfaceTint()
{
    static const DynamicColor c({
        .name = QStringLiteral("surface_tint"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 40.0; },
        .isBackground = true,
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::primary()
{
    static const DynamicColor c({
        .name = QStringLiteral("primary"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 40.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(3, 4.5, 7, 7),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&primaryContainer(), &primary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onPrimary()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_primary"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &primary(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::primaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("primary_container"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&primaryContainer(), &primary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onPrimaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_primary_container"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &primaryContainer(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::inversePrimary()
{
    static const DynamicColor c({
        .name = QStringLiteral("inverse_primary"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 40.0 : 80.0; },
        .background = [](const DynamicScheme &) { return &inverseSurface(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 7),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::secondary()
{
    static const DynamicColor c({
        .name = QStringLiteral("secondary"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 40.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(3, 4.5, 7, 7),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&secondaryContainer(), &secondary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSecondary()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_secondary"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &secondary(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::secondaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("secondary_container"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&secondaryContainer(), &secondary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSecondaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_secondary_container"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &secondaryContainer(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::tertiary()
{
    static const DynamicColor c({
        .name = QStringLiteral("tertiary"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 40.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(3, 4.5, 7, 7),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&tertiaryContainer(), &tertiary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onTertiary()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_tertiary"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &tertiary(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::tertiaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("tertiary_container"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&tertiaryContainer(), &tertiary(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onTertiaryContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_tertiary_container"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &tertiaryContainer(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::error()
{
    static const DynamicColor c({
        .name = QStringLiteral("error"),
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 80.0 : 40.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(3, 4.5, 7, 7),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&errorContainer(), &error(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onError()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_error"),
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &error(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::errorContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("error_container"),
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 30.0 : 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&errorContainer(), &error(), 10, P::Nearer, false};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onErrorContainer()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_error_container"),
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.isDark() ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &errorContainer(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::primaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("primary_fixed"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &) { return 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&primaryFixed(), &primaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::primaryFixedDim()
{
    static const DynamicColor c({
        .name = QStringLiteral("primary_fixed_dim"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &) { return 80.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&primaryFixed(), &primaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onPrimaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_primary_fixed"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &) { return 10.0; },
        .background = [](const DynamicScheme &) { return &primaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &primaryFixed(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onPrimaryFixedVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_primary_fixed_variant"),
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &) { return 30.0; },
        .background = [](const DynamicScheme &) { return &primaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &primaryFixed(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::secondaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("secondary_fixed"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &) { return 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&secondaryFixed(), &secondaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::secondaryFixedDim()
{
    static const DynamicColor c({
        .name = QStringLiteral("secondary_fixed_dim"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &) { return 80.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&secondaryFixed(), &secondaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSecondaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_secondary_fixed"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &) { return 10.0; },
        .background = [](const DynamicScheme &) { return &secondaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &secondaryFixed(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onSecondaryFixedVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_secondary_fixed_variant"),
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &) { return 30.0; },
        .background = [](const DynamicScheme &) { return &secondaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &secondaryFixed(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::tertiaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("tertiary_fixed"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &) { return 90.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&tertiaryFixed(), &tertiaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::tertiaryFixedDim()
{
    static const DynamicColor c({
        .name = QStringLiteral("tertiary_fixed_dim"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &) { return 80.0; },
        .isBackground = true,
        .background = MaterialColor::highestSurface,
        .contrastCurve = ContrastCurve(1, 1, 3, 4.5),
        .toneDeltaPair =
            [](const DynamicScheme &) {
                return ToneDeltaPair{&tertiaryFixed(), &tertiaryFixedDim(), 10, P::Lighter, true};
            },
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onTertiaryFixed()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_tertiary_fixed"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &) { return 10.0; },
        .background = [](const DynamicScheme &) { return &tertiaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &tertiaryFixed(); },
        .contrastCurve = ContrastCurve(4.5, 7, 11, 21),
    });
    return c;
}

const DynamicColor &MaterialDynamicColors::onTertiaryFixedVariant()
{
    static const DynamicColor c({
        .name = QStringLiteral("on_tertiary_fixed_variant"),
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &) { return 30.0; },
        .background = [](const DynamicScheme &) { return &tertiaryFixedDim(); },
        .secondBackground = [](const DynamicScheme &) { return &tertiaryFixed(); },
        .contrastCurve = ContrastCurve(3, 4.5, 7, 11),
    });
    return c;
}

QList<const DynamicColor *> MaterialDynamicColors::all()
{
    return {
        &primaryPaletteKeyColor(),
        &secondaryPaletteKeyColor(),
        &tertiaryPaletteKeyColor(),
        &neutralPaletteKeyColor(),
        &neutralVariantPaletteKeyColor(),
        &background(),
        &onBackground(),
        &surface(),
        &surfaceDim(),
        &surfaceBright(),
        &surfaceContainerLowest(),
        &surfaceContainerLow(),
        &surfaceContainer(),
        &surfaceContainerHigh(),
        &surfaceContainerHighest(),
        &onSurface(),
        &surfaceVariant(),
        &onSurfaceVariant(),
        &inverseSurface(),
        &inverseOnSurface(),
        &outline(),
        &outlineVariant(),
        &shadow(),
        &scrim(),
        &surfaceTint(),
        &primary(),
        &onPrimary(),
        &primaryContainer(),
        &onPrimaryContainer(),
        &inversePrimary(),
        &secondary(),
        &onSecondary(),
        &secondaryContainer(),
        &onSecondaryContainer(),
        &tertiary(),
        &onTertiary(),
        &tertiaryContainer(),
        &onTertiaryContainer(),
        &error(),
        &onError(),
        &errorContainer(),
        &onErrorContainer(),
        &primaryFixed(),
        &primaryFixedDim(),
        &onPrimaryFixed(),
        &onPrimaryFixedVariant(),
        &secondaryFixed(),
        &secondaryFixedDim(),
        &onSecondaryFixed(),
        &onSecondaryFixedVariant(),
        &tertiaryFixed(),
        &tertiaryFixedDim(),
        &onTertiaryFixed(),
        &onTertiaryFixedVariant(),
    };
}

} // namespace MaterialColor
