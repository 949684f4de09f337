#pragma once

#include <QByteArray>
#include <QString>

// Text from the cloud made safe to print on a terminal. A server that could
// put control characters on the screen could clear it, set the window title,
// ring the bell or rewrite what was printed before, so every control
// character (C0, DEL and C1) is written out as a visible escape instead.
namespace TerminalText {

// `\n`, `\t`, `\r`, `\e` and `\xHH` for C0 and DEL, `\u00HH` for C1.
QString escaped(const QString &text);

// Compact JSON whose control characters are all \u escapes: valid JSON that
// prints as it reads. (Qt escapes only the C0 range itself.)
QByteArray json(const QByteArray &compactJson);

} // namespace TerminalText
