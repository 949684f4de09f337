#pragma once

#include "l10n/StringCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The choice lists of the camera settings page: their options in display order, and the
// list a page shows for a record. Option values carry the JSON type the cloud expects
// (texts for modes and resolutions, whole numbers for delays, bursts and durations).
class SettingsChoice {
public:
    struct Option {
        QVariant value;
        QString label;
    };
    struct List {
        QString titleKey;
        QString title;
        QList<Option> options;
        // The selected option, -1 when none is.
        int current = -1;
    };

    // The record keys that have a choice list, in page order.
    static QStringList keys();
    static bool isChoice(const QString &recordKey);
    // The string-table key of a list's label ("pirSensitivity" has "detectionSensitivity").
    static QString titleKey(const QString &recordKey);
    // The fixed options of a list, labelled in `language`; none for a key without a list.
    static QList<Option> options(const QString &recordKey, StringCatalogue::Language language);

    // The list a page shows for `record`: the fixed options, then, when the record holds a
    // value that equals none of them, one more option carrying that value and labelled with
    // its text followed by " (Current)" (the same words in both languages). The selected
    // option is the one whose value equals the record's exactly.
    static List build(const QString &recordKey, const QVariantMap &record,
                      StringCatalogue::Language language);

    // Equality as the lists see it: a text equals only the same text, a number only the
    // same number (whatever its width: 5 and 5.0 are equal), a boolean only the same
    // boolean. So the text "5" equals no option of the number 5.
    static bool sameValue(const QVariant &left, const QVariant &right);
    // A value as the extra option writes it: texts as they are, numbers in plain digits,
    // objects and arrays as compact JSON.
    static QString valueText(const QVariant &value);
    // Whether a record value counts as present for a list (absent and null do not).
    static bool isPresent(const QVariant &value);
};
