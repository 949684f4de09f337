#include "AppLocalizations.h"

#include "base/DebugLog.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantHash>

ZZ_LOGGING_CATEGORY(lcL10n, "zeroziz.l10n")

namespace {

// Withdrawn ISO 639 codes that platforms still report, and their successors.
// None of them is or becomes "zh"; they are replaced so that the code we
// report is the current one.
struct Replacement {
    QStringView withdrawn;
    QStringView current;
};
constexpr Replacement kReplacedCodes[] = {
    {u"in", u"id"}, {u"iw", u"he"}, {u"ji", u"yi"}, {u"jw", u"jv"}, {u"mo", u"ro"},
};

} // namespace

AppLocalizations::AppLocalizations(const QString &localeName, QObject *parent)
    : QQmlPropertyMap(this, parent), m_localeName(localeName), m_language(languageFor(localeName))
{
    fillTexts();
    // QML may neither add names nor change the texts.
    freeze();
    m_qtTranslator.apply(m_language);
}

AppLocalizations *AppLocalizations::instance()
{
    // Parented to the application so that it goes before Qt does; a test or
    // tool that makes a new application object gets a new instance.
    static QPointer<AppLocalizations> current;
    if (!current)
        current = new AppLocalizations(systemLocaleName(), QCoreApplication::instance());
    return current;
}

AppLocalizations *AppLocalizations::create(QQmlEngine *, QJSEngine *)
{
    AppLocalizations *localizations = instance();
    QJSEngine::setObjectOwnership(localizations, QJSEngine::CppOwnership);
    return localizations;
}

QString AppLocalizations::languageCodeOf(const QString &localeName)
{
    qsizetype end = 0;
    while (end < localeName.size() && localeName[end].isLetter())
        ++end;
    const QString code = localeName.first(end).toLower();
    for (const Replacement &replacement : kReplacedCodes) {
        if (code == replacement.withdrawn)
            return replacement.current.toString();
    }
    return code;
}

AppLocalizations::Language AppLocalizations::languageFor(const QString &localeName)
{
    return languageCodeOf(localeName) == u"zh" ? Language::Chinese : Language::English;
}

AppLocalizations::Language AppLocalizations::languageFor(const QLocale &locale)
{
    return languageFor(QLocale::languageToCode(locale.language()));
}

QString AppLocalizations::preferredLocaleName(const QStringList &preferredLocaleNames)
{
    return preferredLocaleNames.isEmpty() ? QString() : preferredLocaleNames.constFirst();
}

AppLocalizations::Language AppLocalizations::languageFor(const QStringList &preferredLocaleNames)
{
    return languageFor(preferredLocaleName(preferredLocaleNames));
}

QString AppLocalizations::systemLocaleName()
{
    // QLocale() is the system locale unless the program set another default.
    return preferredLocaleName(QLocale().uiLanguages());
}

void AppLocalizations::setLocaleName(const QString &localeName)
{
    if (localeName == m_localeName)
        return;
    m_localeName = localeName;
    const Language language = languageFor(localeName);
    const bool languageChanges = language != m_language;
    m_language = language;
    if (languageChanges) {
        fillTexts();
        m_qtTranslator.apply(m_language);
    }
    Q_EMIT localeNameChanged();
    if (languageChanges)
        Q_EMIT languageChanged();
}

void AppLocalizations::fillTexts()
{
    // Only the fixed entries that could not be declared as properties.
    QVariantHash texts;
    const QStringList keys = StringCatalogue::keys();
    for (const QString &key : keys) {
        if (StringCatalogue::insertKind(key) == StringCatalogue::Insert::None &&
            staticMetaObject.indexOfProperty(key.toLatin1().constData()) < 0)
            texts.insert(key, StringCatalogue::value(m_language, key));
    }
    insert(texts);
}

QString AppLocalizations::entryText(QStringView key) const
{
    return StringCatalogue::value(m_language, key);
}

QVariant AppLocalizations::updateValue(const QString &key, const QVariant &)
{
    return value(key);
}

QString AppLocalizations::text(const QString &key) const
{
    const QString found = StringCatalogue::value(m_language, key);
    if (found.isNull()) {
        qCWarning(lcL10n) << "No fixed text with the key" << key;
        return key;
    }
    return found;
}

