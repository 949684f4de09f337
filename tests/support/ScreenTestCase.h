#pragma once

#include "ScreenDriver.h"

#include <QObject>
#include <QString>

#include <functional>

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

    // The page is left while the cloud holds the answer to the request it sent to `path`,
    // then the answer goes out: `send` makes the page send the request, `leave` leaves the
    // page. False, with a test warning saying why, unless the request was held while the
    // page was left and the answer, once sent, showed the user nothing. Script code that
    // threw meanwhile fails the case in cleanup(), as always.
    bool leaveDuringRequest(const QString &path, const std::function<bool()> &send,
                            const std::function<bool()> &leave);

    ScreenDriver m_driver;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
};
