#pragma once

#include <QString>

// File names taken from media addresses. A name comes from the network, so before it is
// joined to a folder it is reduced to one safe path component on every platform:
// - separators of any platform ("/", "\") and the characters Windows forbids
//   (< > : " | ? *), control and invisible format characters become "_";
// - leading dots go (no "..", no hidden file), trailing dots and spaces go (Windows drops
//   them), surrounding white space goes;
// - a reserved device name of Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$,
//   CONOUT$, in any case, also with an extension: "con.txt") gets a leading "_";
// - at most MaxBytes bytes of UTF-8, cut at a character boundary, keeping a short
//   extension;
// - a name with nothing left is "media".
class MediaFileName {
public:
    static constexpr int MaxBytes = 150;
    static constexpr int MaxExtensionBytes = 16;

    // `maxBytes` bounds the UTF-8 length; a folder or file name of an export may take the
    // 255 bytes most file systems allow.
    static QString safe(const QString &name, int maxBytes = MaxBytes);

    // The download name: the last segment of the address's path, without its query or
    // fragment (a signed address's access right stays out of the name, and the name keeps
    // its extension), made safe.
    static QString fromUrl(const QString &url);
    // The share name: the same.
    static QString forSharing(const QString &url);

    // The candidate names for a file that must not replace another: the name itself, then
    // "name (2).ext", "name (3).ext" ... for `attempt` 1, 2, 3 ..., within MaxBytes; a name
    // whose extension leaves the stem no room is numbered whole ("a.<long> (2)").
    static QString numbered(const QString &safeName, int attempt, int maxBytes = MaxBytes);
};
