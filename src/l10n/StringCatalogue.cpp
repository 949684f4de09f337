#include "StringCatalogue.h"

#include <QHash>

namespace {

using Insert = StringCatalogue::Insert;

struct Row {
    QStringView key;
    Insert insert;
    QStringView english;
    QStringView chinese;
};

constexpr QStringView kMarker = u"%1";

constexpr Row kRows[] = {
#define ZZ_FIXED(key, english, chinese) {u"" #key, Insert::None, english, chinese},
#define ZZ_FIXED_RESERVED(key, english, chinese) {u"" #key, Insert::None, english, chinese},
#define ZZ_WITH_TEXT(key, english, chinese) {u"" #key, Insert::Text, english, chinese},
#define ZZ_WITH_NUMBER(key, english, chinese) {u"" #key, Insert::Number, english, chinese},
#include "l10n/StringCatalogue.inc"
#undef ZZ_FIXED
#undef ZZ_FIXED_RESERVED
#undef ZZ_WITH_TEXT
#undef ZZ_WITH_NUMBER
};

constexpr int countMarkers(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'%' && text[i + 1] == u'1')
            ++count;
    }
    return count;
}

// A misplaced marker would splice a value into the wrong place or into a fixed
// text, and a repeated key would hide a row, so both stop the build.
constexpr bool rowsAreWellFormed()
{
    for (const Row &row : kRows) {
        const int wanted = row.insert == Insert::None ? 0 : 1;
        if (row.key.empty() || countMarkers(row.english) != wanted ||
            countMarkers(row.chinese) != wanted)
            return false;
    }
    return true;
}

constexpr bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

constexpr bool keysAreUnique()
{
    const qsizetype count = qsizetype(std::size(kRows));
    for (qsizetype i = 0; i < count; ++i) {
        for (qsizetype j = i + 1; j < count; ++j) {
            if (sameText(kRows[i].key, kRows[j].key))
                return false;
        }
    }
    return true;
}

static_assert(rowsAreWellFormed());
static_assert(keysAreUnique());

const Row *findRow(QStringView key)
{
    static const QHash<QStringView, const Row *> index = [] {
        QHash<QStringView, const Row *> rows;
        rows.reserve(std::size(kRows));
        for (const Row &row : kRows)
            rows.insert(row.key, &row);
        return rows;
    }();
    return index.value(key, nullptr);
}

QStringView pick(const Row &row, StringCatalogue::Language language)
{
    return language == StringCatalogue::Language::Chinese ? row.chinese : row.english;
}

} // namespace

QStringList StringCatalogue::keys()
{
    QStringList result;
    result.reserve(std::size(kRows));
    for (const Row &row : kRows)
        result.append(row.key.toString());
    return result;
}

bool StringCatalogue::contains(QStringView key)
{
    return findRow(key) != nullptr;
}

StringCatalogue::Insert StringCatalogue::insertKind(QStringView key)
{
    const Row *row = findRow(key);
    return row ? row->insert : Insert::None;
}

QString StringCatalogue::value(Language language, QStringView key)
{
    const Row *row = findRow(key);
    if (!row || row->insert != Insert::None)
        return QString();
    return pick(*row, language).toString();
}

QString StringCatalogue::value(Language language, QStringView key, const QString &inserted)
{
    const Row *row = findRow(key);
    if (!row || row->insert == Insert::None)
        return QString();
    // Spliced by hand rather than with QString::arg() so that a value holding
    // "%1" or other percent signs comes out exactly as given.
    const QStringView text = pick(*row, language);
    const qsizetype at = text.indexOf(kMarker);
    const QStringView after = text.sliced(at + kMarker.size());
    QString result;
    result.reserve(at + inserted.size() + after.size());
    result.append(text.first(at)).append(inserted).append(after);
    return result;
}

QString StringCatalogue::value(Language language, QStringView key, qint64 number)
{
    return value(language, key, QString::number(number));
}

QString StringCatalogue::code(Language language)
{
    return language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}
