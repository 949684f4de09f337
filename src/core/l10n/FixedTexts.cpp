#include "FixedTexts.h"

FixedTexts::FixedTexts(Language language, QObject *parent) : QObject(parent), m_language(language)
{}

void FixedTexts::setLanguage(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}
