#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The program's texts in its two languages, one row per key. Most entries are
// fixed; a few take one value (an error's description, a count) that goes in
// at a place of its own in each language. Lookups are by key so that QML and
// C++ share one table; AppLocalizations picks the language.
//
// Beside the table, the fixed texts outside it (fixedText()): texts a screen
// shows exactly as written, in the language the table's rule picks or in
// Chinese whatever the language. They are not entries: keys(), contains() and
// value() do not know them.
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

    // The keys of the fixed texts outside the table, in their order.
    static QStringList fixedTextKeys();
    // A fixed text outside the table; a null string for a key that is none.
    static QString fixedText(Language language, QStringView key);

    // "en" or "zh".
    static QString code(Language language);
};
