#include "Hct.h"

#include "Cam16.h"
#include "HctSolver.h"
#include "ViewingConditions.h"

namespace MaterialColor {

Hct Hct::from(double hue, double chroma, double tone)
{
    return Hct(HctSolver::solveToInt(hue, chroma, tone));
}

Hct Hct::fromInt(ColorUtils::Argb argb)
{
    return Hct(argb);
}

Hct::Hct(ColorUtils::Argb argb)
{
    setInternalState(argb);
}

void Hct::setHue(double hue)
{
    setInternalState(HctSolver::solveToInt(hue, m_chroma, m_tone));
}

void Hct::setChroma(double chroma)
{
    setInternalState(HctSolver::solveToInt(m_hue, chroma, m_tone));
}

void Hct::setTone(double tone)
{
    setInternalState(HctSolver::solveToInt(m_hue, m_chroma, tone));
}

void Hct::setInternalState(ColorUtils::Argb argb)
{
    const Cam16 cam = Cam16::fromInt(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = ColorUtils::lstarFromArgb(argb);
    m_argb = argb;
}

Hct Hct::inViewingConditions(const ViewingConditions &vc) const
{
    const Cam16 cam = Cam16::fromInt(toInt());
    const MathUtils::Vec3 viewedInVc = cam.xyzInViewingConditions(vc);
    const Cam16 recastInVc = Cam16::fromXyzInViewingConditions(
        viewedInVc[0], viewedInVc[1], viewedInVc[2], ViewingConditions::make());
    return Hct::from(recastInVc.hue, recastInVc.chroma, ColorUtils::lstarFromY(viewedInVc[1]));
}

} // namespace MaterialColor
