#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The program's texts in its two languages, one row per key. Most entries are
// fixed; a few take one value (an error's description, a count) that goes in
// at a place of its own in each language. Lookups are by key so that QML and
// C++ share one table; AppLocalizations picks the language.
class StringCatalogue {
public:
    enum class Language { English, Chinese };
    // What an entry takes: nothing, a text, or a whole number shown in plain digits.
    enum class Insert { None, Text, Number };

    // Every key, in table order.
    static QStringList keys();
    static bool contains(QStringView key);
    // None also for a key that is not in the table.
    static Insert insertKind(QStringView key);

    // The text of a fixed entry; a null string for an unknown key or for an
    // entry that needs a value.
    static QString value(Language language, QStringView key);
    // The text of an entry with its value put in place; a null string for an
    // unknown key or a fixed entry. The inserted text is taken as it is.
    static QString value(Language language, QStringView key, const QString &inserted);
    static QString value(Language language, QStringView key, qint64 number);

    // "en" or "zh".
    static QString code(Language language);
};
