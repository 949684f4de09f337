#pragma once

#include "l10n/StringCatalogue.h"

#include <QString>
#include <QTranslator>

// Qt's own translation of the texts inside its standard controls and dialogs
// (button labels such as OK and Cancel), kept in step with the language of the
// string table. Our Chinese texts are simplified Chinese, so the controls use
// the simplified catalogue for any Chinese locale.
class QtControlsTranslator {
public:
    QtControlsTranslator() = default;
    ~QtControlsTranslator();
    QtControlsTranslator(const QtControlsTranslator &) = delete;
    QtControlsTranslator &operator=(const QtControlsTranslator &) = delete;

    // Installs the Chinese translation for Chinese and removes it for any other
    // language. Returns false when Chinese was asked for but the translation
    // could not be loaded or installed (no application object yet).
    bool apply(StringCatalogue::Language language);
    bool isInstalled() const { return m_installed; }

    // Where the Chinese translation is looked for: Qt's translations folder.
    static QString catalogueFilePath();

private:
    QTranslator m_translator;
    bool m_loaded = false;
    bool m_installed = false;
};
