#pragma once

#include "ScreenDriver.h"

#include <QObject>

class QQuickItem;

// The set-up every test of the real window shares: the emulator, private
// preferences and a keyring entry of its own for the whole program; before
// each case no stored session, a fresh emulator and English texts; after it
// the window closed. A test derives from it and declares only its cases as
// private slots; QtTest runs these four around them.
class ScreenTestCase : public QObject {
    Q_OBJECT
protected:
    // The first visible item of that name on the page on top of the stack.
    QQuickItem *item(const char *name) const { return m_driver.find(QString::fromLatin1(name)); }

    ScreenDriver m_driver;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
};
