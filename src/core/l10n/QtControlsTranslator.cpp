#include "QtControlsTranslator.h"

#include "base/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>

ZZ_LOGGING_CATEGORY(lcQtTranslation, "zeroziz.l10n.qt")

QtControlsTranslator::~QtControlsTranslator()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

bool QtControlsTranslator::apply(StringCatalogue::Language language)
{
    if (language != StringCatalogue::Language::Chinese) {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
        return true;
    }
    if (m_installed)
        return true;
    if (!m_loaded) {
        m_loaded = m_translator.load(catalogueFilePath());
        if (!m_loaded) {
            qCWarning(lcQtTranslation)
                << "Qt's Chinese translation could not be loaded from" << catalogueFilePath();
            return false;
        }
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

QString QtControlsTranslator::catalogueFilePath()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_zh_CN.qm"));
}
