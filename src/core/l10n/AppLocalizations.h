#pragma once

#include "l10n/QtControlsTranslator.h"
#include "l10n/StringCatalogue.h"
#include "l10n/TextWithValue.h"

#include <QLocale>
#include <QQmlPropertyMap>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The string table as QML sees it: one property per entry, named by its key:
// a fixed entry is its text (`AppLocalizations.cancel`), an entry that takes a
// value is a TextWithValue (`AppLocalizations.minutesAgo.arg(5)`). The texts
// are Chinese when the locale's language is Chinese and English otherwise; the
// region and script play no part.
//
// The entries are declared properties, so that qmllint and the QML compiler
// know them, and notify on a change of language, so that every binding that
// reads one follows the language. Keys that are C++ keywords ("delete",
// "register") cannot be declared properties; those live in the property map
// this class is, under the same names, and notify in the same way. A key known
// only at run time reads the same way, `AppLocalizations[key]`.
//
// The fixed texts outside the table are properties in the same way,
// `AppLocalizations.forgotPasswordLink`, in the same language.
//
// There is one instance, owned by C++; it also keeps Qt's own control texts
// in the same language. Ask for it before the first window is built so that
// those controls come up translated.
class AppLocalizations : public QQmlPropertyMap {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "en" or "zh".
    Q_PROPERTY(QString language READ languageCode NOTIFY languageChanged)
    // The locale the language is taken from, e.g. "zh-TW".
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)

    // Every accessor is made from the table: each entry is a property, and the fixed texts
    // outside the table are properties too, read the same way
    // (`AppLocalizations.forgotPasswordLink`).
#define ZZ_FIXED(key, english, chinese)                                                            \
    Q_PROPERTY(QString key READ key##Text NOTIFY languageChanged)                                  \
public:                                                                                            \
    QString key##Text() const                                                                      \
    {                                                                                              \
        return entryText(u"" #key);                                                                \
    }
#define ZZ_FIXED_RESERVED(key, english, chinese)
#define ZZ_WITH_TEXT(key, english, chinese)                                                        \
    Q_PROPERTY(TextWithValue key READ key##Entry NOTIFY languageChanged)                           \
public:                                                                                            \
    TextWithValue key##Entry() const                                                               \
    {                                                                                              \
        return TextWithValue(m_language, u"" #key);                                                \
    }
#define ZZ_WITH_NUMBER(key, english, chinese) ZZ_WITH_TEXT(key, english, chinese)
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

    static AppLocalizations *instance();
    static AppLocalizations *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The language rule on a locale name such as "zh_CN", "zh-Hant-TW",
    // "en_US.UTF-8", "C" or "".
    static Language languageFor(const QString &localeName);
    static Language languageFor(const QLocale &locale);
    // The user's first preferred locale decides, as Qt lists them
    // (QLocale::uiLanguages(), most preferred first); a later one never does, so
    // French then Chinese reads in English, the fallback for a language we do
    // not have. No locale at all gives English too.
    static QString preferredLocaleName(const QStringList &preferredLocaleNames);
    static Language languageFor(const QStringList &preferredLocaleNames);
    // The lower-case language subtag of a locale name, with the withdrawn
    // two-letter codes replaced by their current ones ("iw" becomes "he").
    static QString languageCodeOf(const QString &localeName);

    Language currentLanguage() const
    {
        return m_language;
    }
    QString languageCode() const
    {
        return StringCatalogue::code(m_language);
    }
    QString localeName() const
    {
        return m_localeName;
    }
    void setLocaleName(const QString &localeName);

    // The fixed entry `key` in the current language; the key itself, and a
    // warning, when there is no such fixed entry, so that a missing text shows.
    Q_INVOKABLE QString text(const QString &key) const;


Q_SIGNALS:
    void languageChanged();
    void localeNameChanged();

protected:
    // The texts are read-only from QML.
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    AppLocalizations(const QString &localeName, QObject *parent);
    static QString systemLocaleName();
    QString entryText(QStringView key) const;
    void fillTexts();

    QString m_localeName;
    Language m_language = Language::English;
    QtControlsTranslator m_qtTranslator;
};
