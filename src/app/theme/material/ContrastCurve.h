#pragma once

namespace MaterialColor {

// The contrast ratio a colour needs against its background at each contrast level
// (-1 reduced, 0 standard, 0.5 medium, 1 high), linear in between.
class ContrastCurve {
public:
    constexpr ContrastCurve(double low, double normal, double medium, double high)
        : m_low(low), m_normal(normal), m_medium(medium), m_high(high)
    {}

    double get(double contrastLevel) const;

private:
    double m_low;
    double m_normal;
    double m_medium;
    double m_high;
};

} // namespace MaterialColor
