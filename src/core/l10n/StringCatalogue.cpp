#include "StringCatalogue.h"

#include <QHash>

#include <algorithm>
#include <array>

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
#define ZZ_FIXED_PAIR(key, english, chinese)
#define ZZ_FIXED_CHINESE(key, chinese)
#include "l10n/StringCatalogue.inc"
#undef ZZ_FIXED
#undef ZZ_FIXED_RESERVED
#undef ZZ_WITH_TEXT
#undef ZZ_WITH_NUMBER
#undef ZZ_FIXED_PAIR
#undef ZZ_FIXED_CHINESE
};

// The fixed texts outside the table; a Chinese-only text is its own English.
constexpr Row kFixedRows[] = {
#define ZZ_FIXED(key, english, chinese)
#define ZZ_FIXED_RESERVED(key, english, chinese)
#define ZZ_WITH_TEXT(key, english, chinese)
#define ZZ_WITH_NUMBER(key, english, chinese)
#define ZZ_FIXED_PAIR(key, english, chinese) {u"" #key, Insert::None, english, chinese},
#define ZZ_FIXED_CHINESE(key, chinese) {u"" #key, Insert::None, chinese, chinese},
#include "l10n/StringCatalogue.inc"
#undef ZZ_FIXED
#undef ZZ_FIXED_RESERVED
#undef ZZ_WITH_TEXT
#undef ZZ_WITH_NUMBER
#undef ZZ_FIXED_PAIR
#undef ZZ_FIXED_CHINESE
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
template <std::size_t N> constexpr bool rowsAreWellFormed(const Row (&rows)[N])
{
    for (const Row &row : rows) {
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

constexpr bool textLess(QStringView a, QStringView b)
{
    const qsizetype common = a.size() < b.size() ? a.size() : b.size();
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode();
    }
    return a.size() < b.size();
}

// Also across the two lists, so that a key names one text wherever it is read. Sorted
// first, so that the check stays within what a compiler evaluates at build time as the
// table grows.
constexpr bool keysAreUnique()
{
    constexpr std::size_t tableCount = std::size(kRows);
    std::array<QStringView, tableCount + std::size(kFixedRows)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = i < tableCount ? kRows[i].key : kFixedRows[i - tableCount].key;
    std::sort(keys.begin(), keys.end(), textLess);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (sameText(keys[i - 1], keys[i]))
            return false;
    }
    return true;
}

static_assert(rowsAreWellFormed(kRows));
static_assert(rowsAreWellFormed(kFixedRows));
static_assert(keysAreUnique());

template <std::size_t N> QHash<QStringView, const Row *> indexOf(const Row (&rows)[N])
{
    QHash<QStringView, const Row *> index;
    index.reserve(N);
    for (const Row &row : rows)
        index.insert(row.key, &row);
    return index;
}

const Row *findRow(QStringView key)
{
    static const QHash<QStringView, const Row *> index = indexOf(kRows);
    return index.value(key, nullptr);
}

const Row *findFixedRow(QStringView key)
{
    static const QHash<QStringView, const Row *> index = indexOf(kFixedRows);
    return index.value(key, nullptr);
}

QStringView pick(const Row &row, StringCatalogue::Language language)
{
    return language == StringCatalogue::Language::Chinese ? row.chinese : row.english;
}

template <std::size_t N>
QStringList keysOf(const Row (&rows)[N])
{
    QStringList result;
    result.reserve(N);
    for (const Row &row : rows)
        result.append(row.key.toString());
    return result;
}

} // namespace

QStringList StringCatalogue::keys()
{
    return keysOf(kRows);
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

QStringList StringCatalogue::fixedTextKeys()
{
    return keysOf(kFixedRows);
}

QString StringCatalogue::fixedText(Language language, QStringView key)
{
    const Row *row = findFixedRow(key);
    return row ? pick(*row, language).toString() : QString();
}

QString StringCatalogue::code(Language language)
{
    return language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}
