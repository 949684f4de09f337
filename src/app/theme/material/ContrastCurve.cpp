#include "ContrastCurve.h"

#include "MathUtils.h"

namespace MaterialColor {

double ContrastCurve::get(double contrastLevel) const
{
    if (contrastLevel <= -1.0)
        return m_low;
    if (contrastLevel < 0.0)
        return MathUtils::lerp(m_low, m_normal, (contrastLevel - (-1)) / 1);
    if (contrastLevel < 0.5)
        return MathUtils::lerp(m_normal, m_medium, (contrastLevel - 0) / 0.5);
    if (contrastLevel < 1.0)
        return MathUtils::lerp(m_medium, m_high, (contrastLevel - 0.5) / 0.5);
    return m_high;
}

} // namespace MaterialColor
