#include "TonalPalette.h"

#include <cmath>
#include <map>

namespace MaterialColor {

namespace {

// Binary search over integer tones for the key colour, preferring the tone closest to 50
// whose chroma reaches the requested one.
Hct createKeyColor(double hue, double requestedChroma)
{
    constexpr int pivotTone = 50;
    constexpr int toneStepSize = 1;
    constexpr double epsilon = 0.01;
    // Beyond what sRGB can show at any tone, so the solver returns the tone's maximum.
    constexpr double maxChromaValue = 200.0;

    std::map<int, double> chromaCache;
    const auto maxChroma = [&](int tone) {
        const auto cached = chromaCache.find(tone);
        if (cached != chromaCache.end())
            return cached->second;
        const double chroma = Hct::from(hue, maxChromaValue, tone).chroma();
        chromaCache.emplace(tone, chroma);
        return chroma;
    };

    int lowerTone = 0;
    int upperTone = 100;
    while (lowerTone < upperTone) {
        const int midTone = (lowerTone + upperTone) / 2;
        const bool isAscending = maxChroma(midTone) < maxChroma(midTone + toneStepSize);
        const bool sufficientChroma = maxChroma(midTone) >= requestedChroma - epsilon;
        if (sufficientChroma) {
            // Either direction can reach the chroma: go towards the pivot.
            if (std::abs(lowerTone - pivotTone) < std::abs(upperTone - pivotTone)) {
                upperTone = midTone;
            } else {
                if (lowerTone == midTone)
                    return Hct::from(hue, requestedChroma, lowerTone);
                lowerTone = midTone;
            }
        } else {
            // Not enough chroma here: go towards where chroma grows.
            if (isAscending)
                lowerTone = midTone + toneStepSize;
            else
                upperTone = midTone;
        }
    }
    return Hct::from(hue, requestedChroma, lowerTone);
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma, const Hct &keyColor)
    : m_hue(hue), m_chroma(chroma), m_keyColor(keyColor)
{}

TonalPalette TonalPalette::fromInt(ColorUtils::Argb argb)
{
    return fromHct(Hct::fromInt(argb));
}

TonalPalette TonalPalette::fromHct(const Hct &hct)
{
    return TonalPalette(hct.hue(), hct.chroma(), hct);
}

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma, createKeyColor(hue, chroma));
}

ColorUtils::Argb TonalPalette::tone(double tone) const
{
    return Hct::from(m_hue, m_chroma, tone).toInt();
}

Hct TonalPalette::getHct(double tone) const
{
    return Hct::fromInt(this->tone(tone));
}

} // namespace MaterialColor
