#include "TerminalText.h"

namespace TerminalText {
namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

} // namespace

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (!isControl(unit)) {
            out += c;
            continue;
        }
        switch (unit) {
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case 0x1B:
            out += QStringLiteral("\\e");
            break;
        default:
            out += unit < 0x80 ? QStringLiteral("\\x%1").arg(int(unit), 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(int(unit), 4, 16, QLatin1Char('0'));
            break;
        }
    }
    return out;
}

QByteArray json(const QByteArray &compactJson)
{
    // Inside JSON text every one of these can only be part of a string, where
    // a \u escape stands for the same character.
    const QString text = QString::fromUtf8(compactJson);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (isControl(unit))
            out += QStringLiteral("\\u%1").arg(int(unit), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toUtf8();
}

} // namespace TerminalText
