#pragma once

#include <QString>
#include <QStringList>

// The Inter typeface shipped in the program's resources, so every text style
// looks the same whatever fonts the machine has.
class FontLoader {
public:
    static constexpr const char *InterFamily = "Inter";

    // The resource paths of the embedded Inter faces (the upright weights).
    static QStringList interFaces();

    // Registers every embedded face with QFontDatabase. Returns the family they
    // make up ("Inter"), or an empty text when none could be registered, in
    // which case the toolkit's default font stays in use. Registering again
    // adds nothing.
    static QString registerInter();
};
