#pragma once

namespace MaterialColor {

// WCAG contrast ratios between tones, and the tones that reach a given ratio.
namespace Contrast {

double ratioOfTones(double toneA, double toneB);
double ratioOfYs(double y1, double y2);
// The tone lighter than `tone` with at least `ratio`, or -1 when there is none.
double lighter(double tone, double ratio);
// The tone darker than `tone` with at least `ratio`, or -1 when there is none.
double darker(double tone, double ratio);
// As lighter(), but white when the ratio cannot be reached.
double lighterUnsafe(double tone, double ratio);
// As darker(), but black when the ratio cannot be reached.
double darkerUnsafe(double tone, double ratio);

} // namespace Contrast

} // namespace MaterialColor
