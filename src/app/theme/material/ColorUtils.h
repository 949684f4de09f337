#pragma once

#include "MathUtils.h"

#include <cstdint>

namespace MaterialColor {

// sRGB, linear RGB, XYZ, L*a*b* and L* conversions on 0xAARRGGBB colours.
namespace ColorUtils {

using Argb = std::uint32_t;

Argb argbFromRgb(int red, int green, int blue);
Argb argbFromLinrgb(const MathUtils::Vec3 &linrgb);
int alphaFromArgb(Argb argb);
int redFromArgb(Argb argb);
int greenFromArgb(Argb argb);
int blueFromArgb(Argb argb);
bool isOpaque(Argb argb);
Argb argbFromXyz(double x, double y, double z);
MathUtils::Vec3 xyzFromArgb(Argb argb);
Argb argbFromLab(double l, double a, double b);
MathUtils::Vec3 labFromArgb(Argb argb);
Argb argbFromLstar(double lstar);
double lstarFromArgb(Argb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);
// An sRGB channel 0..255 to linear 0..100.
double linearized(int rgbComponent);
// Linear 0..100 to an sRGB channel 0..255, rounded and clamped.
int delinearized(double rgbComponent);
MathUtils::Vec3 whitePointD65();

} // namespace ColorUtils

} // namespace MaterialColor
