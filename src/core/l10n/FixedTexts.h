#pragma once

#include "l10n/StringCatalogue.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The fixed texts outside the string table as QML reads them,
// `AppLocalizations.fixed.forgotPasswordLink`: one property per text, in the
// language of the string table, notifying when it changes. A Chinese-only text
// reads the same in both. AppLocalizations owns the one instance and keeps its
// language.
class FixedTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read as AppLocalizations.fixed")

#define ZZ_FIXED(key, english, chinese)
#define ZZ_FIXED_RESERVED(key, english, chinese)
#define ZZ_WITH_TEXT(key, english, chinese)
#define ZZ_WITH_NUMBER(key, english, chinese)
#define ZZ_FIXED_PAIR(key, english, chinese)                                                       \
    Q_PROPERTY(QString key READ key##Text NOTIFY languageChanged)                                  \
public:                                                                                            \
    QString key##Text() const                                                                      \
    {                                                                                              \
        return StringCatalogue::fixedText(m_language, u"" #key);                                   \
    }
#define ZZ_FIXED_CHINESE(key, chinese) ZZ_FIXED_PAIR(key, chinese, chinese)
#include "l10n/StringCatalogue.inc"
#undef ZZ_FIXED
#undef ZZ_FIXED_RESERVED
#undef ZZ_WITH_TEXT
#undef ZZ_WITH_NUMBER
#undef ZZ_FIXED_PAIR
#undef ZZ_FIXED_CHINESE

public:
    using Language = StringCatalogue::Language;

    explicit FixedTexts(Language language, QObject *parent = nullptr);

    Language language() const
    {
        return m_language;
    }
    void setLanguage(Language language);

Q_SIGNALS:
    void languageChanged();

private:
    Language m_language;
};
