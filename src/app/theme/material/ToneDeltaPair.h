#pragma once

namespace MaterialColor {

class DynamicColor;

// Two colours whose tones must stay at least `delta` apart (a container and its accent,
// a fixed colour and its dim form), and which of them moves towards the background.
struct ToneDeltaPair {
    enum class Polarity { Darker, Lighter, Nearer, Farther };

    const DynamicColor *roleA = nullptr;
    const DynamicColor *roleB = nullptr;
    double delta = 0;
    Polarity polarity = Polarity::Nearer;
    // When the farther tone lands in the 50..60 band that no text can sit on, move both
    // rather than only the farther one.
    bool stayTogether = false;
};

} // namespace MaterialColor
