#include "MediaFileName.h"

#include <QRegularExpression>

namespace {

const QString Fallback = QStringLiteral("media");

bool isForbidden(char32_t c)
{
    switch (c) {
    case U'/':
    case U'\\':
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'|':
    case U'?':
    case U'*':
        return true;
    default:
        break;
    }
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned ||
           category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

bool isReservedDeviceName(const QString &name)
{
    // The device names are reserved with any extension, and Windows ignores trailing
    // spaces before the dot ("con .txt").
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9¹²³]|lpt[1-9¹²³]|conin\\$|conout\\$) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name).hasMatch();
}

// The longest start of `text` that fits in `bytes` bytes of UTF-8, whole characters only.
QString fitBytes(const QString &text, int bytes)
{
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const int size = int(character.toUtf8().size());
        if (used + size > bytes)
            break;
        out += character;
        used += size;
        i += character.size();
    }
    return out;
}

// The last segment of the address's path: the query and fragment go first (an object
// store's query holds the signed access right, and may itself hold a "/").
QString lastSegment(const QString &url)
{
    qsizetype end = url.size();
    for (const QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(mark);
        if (at >= 0)
            end = qMin(end, at);
    }
    const QString path = url.left(end);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString trimEnd(QString name)
{
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    return name;
}

// A cleaned name cut to `bytes` bytes of UTF-8, keeping a short extension.
QString fitName(const QString &name, int bytes)
{
    if (name.toUtf8().size() <= bytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const int extensionBytes = int(extension.toUtf8().size());
    if (!extension.isEmpty() && extensionBytes <= MediaFileName::MaxExtensionBytes)
        return trimEnd(fitBytes(name.left(dot), bytes - extensionBytes)) + extension;
    return trimEnd(fitBytes(name, bytes));
}

} // namespace

QString MediaFileName::safe(const QString &name, int maxBytes)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const char32_t c : name.toUcs4())
        cleaned += isForbidden(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1);

    cleaned = trimEnd(cleaned.trimmed());
    qsizetype start = 0;
    while (start < cleaned.size() && cleaned.at(start) == QLatin1Char('.'))
        ++start;
    cleaned = cleaned.mid(start).trimmed();

    cleaned = fitName(cleaned, maxBytes);
    if (cleaned.isEmpty() || cleaned.startsWith(QLatin1Char('.')))
        return Fallback;
    // Only a name already cut can be told reserved ("con" and 200 blanks is "con"); the mark
    // then takes a byte of its own.
    if (isReservedDeviceName(cleaned))
        cleaned = QLatin1Char('_') + fitName(cleaned, maxBytes - 1);
    return cleaned;
}

QString MediaFileName::fromUrl(const QString &url)
{
    return safe(lastSegment(url));
}

QString MediaFileName::forSharing(const QString &url)
{
    return fromUrl(url);
}

QString MediaFileName::numbered(const QString &safeName, int attempt, int maxBytes)
{
    if (attempt <= 1)
        return safeName;
    const qsizetype dot = safeName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? safeName.left(dot) : safeName;
    const QString extension = dot > 0 ? safeName.mid(dot) : QString();
    const QString number = QStringLiteral(" (%1)").arg(attempt);
    // Still within the bound once the number is added.
    const int room = maxBytes - int(number.toUtf8().size() + extension.toUtf8().size());
    const QString shortStem = fitBytes(stem, room);
    // An "extension" so long that no character of the stem is left ("a.<140 bytes>") is
    // numbered as part of the name: kept, it would start the name with a blank and push
    // it past the bound.
    if (shortStem.isEmpty())
        return fitBytes(safeName, maxBytes - int(number.toUtf8().size())) + number;
    return shortStem + number + extension;
}
