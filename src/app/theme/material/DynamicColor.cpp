#include "DynamicColor.h"

#include "Contrast.h"
#include "DynamicScheme.h"
#include "MathUtils.h"
#include "TonalPalette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace MaterialColor {

DynamicColor::DynamicColor(Definition definition) : m_def(std::move(definition))
{
    Q_ASSERT(m_def.palette && m_def.tone);
    Q_ASSERT_X(m_def.background || !m_def.secondBackground, qPrintable(m_def.name),
               "a second background needs a first one");
    Q_ASSERT_X(m_def.background || !m_def.contrastCurve, qPrintable(m_def.name),
               "a contrast curve needs a background");
    Q_ASSERT_X(!m_def.background || m_def.contrastCurve, qPrintable(m_def.name),
               "a background needs a contrast curve");
}

ColorUtils::Argb DynamicColor::getArgb(const DynamicScheme &scheme) const
{
    return getHct(scheme).toInt();
}

Hct DynamicColor::getHct(const DynamicScheme &scheme) const
{
    return m_def.palette(scheme).getHct(getTone(scheme));
}

double DynamicColor::getTone(const DynamicScheme &scheme) const
{
    const bool decreasingContrast = scheme.contrastLevel() < 0;

    if (m_def.toneDeltaPair) {
        const ToneDeltaPair pair = m_def.toneDeltaPair(scheme);
        const DynamicColor &roleA = *pair.roleA;
        const DynamicColor &roleB = *pair.roleB;
        const double delta = pair.delta;
        const bool stayTogether = pair.stayTogether;

        const double bgTone = m_def.background(scheme)->getTone(scheme);

        const bool aIsNearer =
            pair.polarity == ToneDeltaPair::Polarity::Nearer ||
            (pair.polarity == ToneDeltaPair::Polarity::Lighter && !scheme.isDark()) ||
            (pair.polarity == ToneDeltaPair::Polarity::Darker && scheme.isDark());
        const DynamicColor &nearer = aIsNearer ? roleA : roleB;
        const DynamicColor &farther = aIsNearer ? roleB : roleA;
        const bool amNearer = m_def.name == nearer.m_def.name;
        const double expansionDir = scheme.isDark() ? 1 : -1;

        // Each member on its own first: its preferred tone if that has enough contrast.
        const double nContrast = nearer.m_def.contrastCurve->get(scheme.contrastLevel());
        const double fContrast = farther.m_def.contrastCurve->get(scheme.contrastLevel());

        const double nInitialTone = nearer.m_def.tone(scheme);
        double nTone = Contrast::ratioOfTones(bgTone, nInitialTone) >= nContrast
                           ? nInitialTone
                           : foregroundTone(bgTone, nContrast);
        const double fInitialTone = farther.m_def.tone(scheme);
        double fTone = Contrast::ratioOfTones(bgTone, fInitialTone) >= fContrast
                           ? fInitialTone
                           : foregroundTone(bgTone, fContrast);

        if (decreasingContrast) {
            // Reduced contrast aims at the contrast exactly, not at the preferred tone.
            nTone = foregroundTone(bgTone, nContrast);
            fTone = foregroundTone(bgTone, fContrast);
        }

        // Then push them apart until they differ by delta, moving the farther one first.
        if ((fTone - nTone) * expansionDir < delta) {
            fTone = MathUtils::clampDouble(0, 100, nTone + delta * expansionDir);
            if ((fTone - nTone) * expansionDir < delta)
                nTone = MathUtils::clampDouble(0, 100, fTone - delta * expansionDir);
        }

        // Tones 50 to 59 suit neither light nor dark text; move out of that band.
        if (50 <= nTone && nTone < 60) {
            if (expansionDir > 0) {
                nTone = 60;
                fTone = std::max(fTone, nTone + delta * expansionDir);
            } else {
                nTone = 49;
                fTone = std::min(fTone, nTone + delta * expansionDir);
            }
        } else if (50 <= fTone && fTone < 60) {
            if (stayTogether) {
                if (expansionDir > 0) {
                    nTone = 60;
                    fTone = std::max(fTone, nTone + delta * expansionDir);
                } else {
                    nTone = 49;
                    fTone = std::min(fTone, nTone + delta * expansionDir);
                }
            } else {
                fTone = expansionDir > 0 ? 60 : 49;
            }
        }

        return amNearer ? nTone : fTone;
    }

    double answer = m_def.tone(scheme);
    if (!m_def.background)
        return answer;

    const double bgTone = m_def.background(scheme)->getTone(scheme);
    const double desiredRatio = m_def.contrastCurve->get(scheme.contrastLevel());

    if (Contrast::ratioOfTones(bgTone, answer) < desiredRatio)
        answer = foregroundTone(bgTone, desiredRatio);
    if (decreasingContrast)
        answer = foregroundTone(bgTone, desiredRatio);

    if (m_def.isBackground && 50 <= answer && answer < 60) {
        answer = Contrast::ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;
    }

    if (m_def.secondBackground) {
        // Text on two backgrounds (a fixed colour and its dim form) must read on both.
        const double bgTone1 = m_def.background(scheme)->getTone(scheme);
        const double bgTone2 = m_def.secondBackground(scheme)->getTone(scheme);
        const double upper = std::max(bgTone1, bgTone2);
        const double lower = std::min(bgTone1, bgTone2);

        if (Contrast::ratioOfTones(upper, answer) >= desiredRatio &&
            Contrast::ratioOfTones(lower, answer) >= desiredRatio) {
            return answer;
        }

        const double lightOption = Contrast::lighter(upper, desiredRatio);
        const double darkOption = Contrast::darker(lower, desiredRatio);
        int availables = 0;
        double firstAvailable = 0;
        if (lightOption != -1) {
            ++availables;
            firstAvailable = lightOption;
        }
        if (darkOption != -1) {
            if (availables == 0)
                firstAvailable = darkOption;
            ++availables;
        }

        const bool prefersLight =
            tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2);
        if (prefersLight)
            return lightOption < 0 ? 100 : lightOption;
        if (availables == 1)
            return firstAvailable;
        return darkOption < 0 ? 0 : darkOption;
    }

    return answer;
}

double DynamicColor::foregroundTone(double bgTone, double ratio)
{
    const double lighterTone = Contrast::lighterUnsafe(bgTone, ratio);
    const double darkerTone = Contrast::darkerUnsafe(bgTone, ratio);
    const double lighterRatio = Contrast::ratioOfTones(lighterTone, bgTone);
    const double darkerRatio = Contrast::ratioOfTones(darkerTone, bgTone);

    if (tonePrefersLightForeground(bgTone)) {
        // Light text stays the choice when dark text would be hardly better.
        const bool negligibleDifference = std::abs(lighterRatio - darkerRatio) < 0.1 &&
                                          lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
                   ? lighterTone
                   : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

bool DynamicColor::tonePrefersLightForeground(double tone)
{
    return MathUtils::roundHalfUp(tone) < 60.0;
}

bool DynamicColor::toneAllowsLightForeground(double tone)
{
    return MathUtils::roundHalfUp(tone) <= 49.0;
}

double DynamicColor::enableLightForeground(double tone)
{
    if (tonePrefersLightForeground(tone) && !toneAllowsLightForeground(tone))
        return 49.0;
    return tone;
}

} // namespace MaterialColor
