#pragma once

#include <QByteArray>
#include <QImage>

// A QR code of version 1 (21 × 21 modules, error correction level L, mask 0) holding one
// byte-mode segment, drawn by hand from the standard. It exists for what zxing-cpp's writer
// refuses to make: a code with an empty segment, which carries no text at all.
class BareQrCode {
public:
    // At most 17 bytes; `moduleSize` pixels per module, a quiet zone of four modules.
    static QImage picture(const QByteArray &payload, int moduleSize = 8);
};
