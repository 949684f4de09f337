#pragma once

#include "ContrastCurve.h"
#include "Hct.h"
#include "ToneDeltaPair.h"

#include <QString>

#include <optional>

namespace MaterialColor {

class DynamicScheme;
class TonalPalette;

// A colour role defined by rules rather than a value: a palette, a preferred tone, and the
// contrast it must keep with its background(s). Resolving it against a scheme moves the tone
// just enough to meet the contrast curve at the scheme's contrast level.
class DynamicColor {
public:
    using PaletteFunction = const TonalPalette &(*)(const DynamicScheme &);
    using ToneFunction = double (*)(const DynamicScheme &);
    using ColorFunction = const DynamicColor *(*)(const DynamicScheme &);
    using PairFunction = ToneDeltaPair (*)(const DynamicScheme &);

    struct Definition {
        QString name;
        PaletteFunction palette = nullptr;
        ToneFunction tone = nullptr;
        bool isBackground = false;
        ColorFunction background = nullptr;
        ColorFunction secondBackground = nullptr;
        std::optional<ContrastCurve> contrastCurve = std::nullopt;
        PairFunction toneDeltaPair = nullptr;
    };

    explicit DynamicColor(Definition definition);

    const QString &name() const { return m_def.name; }
    bool isBackground() const { return m_def.isBackground; }

    ColorUtils::Argb getArgb(const DynamicScheme &scheme) const;
    Hct getHct(const DynamicScheme &scheme) const;
    double getTone(const DynamicScheme &scheme) const;

    // The tone with at least `ratio` against `bgTone`, lighter or darker as suits the
    // background; the best reachable when neither direction reaches it.
    static double foregroundTone(double bgTone, double ratio);
    static bool tonePrefersLightForeground(double tone);
    static bool toneAllowsLightForeground(double tone);
    static double enableLightForeground(double tone);

private:
    Definition m_def;
};

} // namespace MaterialColor
