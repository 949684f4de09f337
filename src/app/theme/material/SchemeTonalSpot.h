#pragma once

#include "DynamicScheme.h"

namespace MaterialColor {

// The default Material 3 scheme: a calm primary of the source hue, a muted secondary, and
// a tertiary turned 60 degrees away.
class SchemeTonalSpot : public DynamicScheme {
public:
    SchemeTonalSpot(const Hct &sourceColorHct, bool isDark, double contrastLevel);
};

} // namespace MaterialColor
