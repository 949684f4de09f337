#include "EmailPattern.h"

#include <QRegularExpression>

bool EmailPattern::matches(const QString &text)
{
    // Without UseUnicodePropertiesOption \w is ASCII only; \A and \z rather
    // than ^ and $, because $ would also match before a final line break.
    static const QRegularExpression pattern(QStringLiteral(R"(\A[\w.-]+@[\w.-]+\.\w+\z)"));
    return pattern.match(text.trimmed()).hasMatch();
}
