#include "ScreenTestCase.h"

#include "l10n/AppLocalizations.h"

#include <QtTest>

void ScreenTestCase::initTestCase()
{
    QString error;
    QVERIFY2(m_driver.setUp(&error), qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void ScreenTestCase::init()
{
    QVERIFY(m_driver.forgetEverything());
    QVERIFY(m_driver.emulator().reset());
}

void ScreenTestCase::cleanup()
{
    m_driver.close();
    // A case that switched the language leaves the next one in English.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void ScreenTestCase::cleanupTestCase()
{
    m_driver.tearDown();
}
