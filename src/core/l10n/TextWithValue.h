#pragma once

#include "l10n/StringCatalogue.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// An entry of the string table that takes a value, in one language, as QML reads it:
// `AppLocalizations.minutesAgo.arg(5)`. The entry is a property of AppLocalizations that
// notifies on a change of language, so a binding that reads it follows the language.
class TextWithValue {
    Q_GADGET
    QML_VALUE_TYPE(textWithValue)
public:
    TextWithValue() = default;
    TextWithValue(StringCatalogue::Language language, QStringView key)
        : m_language(language), m_key(key.toString())
    {}

    // The text with `value` in its place: for an entry that takes a number, the value
    // as a whole number in digits (a fraction is cut off); else the value's text.
    Q_INVOKABLE QString arg(const QVariant &value) const;

    bool operator==(const TextWithValue &other) const
    {
        return m_language == other.m_language && m_key == other.m_key;
    }

private:
    StringCatalogue::Language m_language = StringCatalogue::Language::English;
    QString m_key;
};

Q_DECLARE_METATYPE(TextWithValue)
