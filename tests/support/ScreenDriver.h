#pragma once

#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"

#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class AppRoot;
class AuthProvider;
class QQuickItem;
class QQuickWindow;

// Drives the real program window in a test: the root as main() builds it,
// against the cloud emulator, with private preferences and keyring entry.
// Controls are found by objectName among the visible items of the page on
// top of the stack, and used with real mouse clicks and key presses.
class ScreenDriver {
public:
    ScreenDriver();
    ~ScreenDriver();

    // Once per test program, before anything reads preferences or the keyring.
    bool setUp(QString *error);
    void tearDown();

    // A fresh window, shown and active; the previous one is closed first.
    bool open(QString *error);
    void close();

    EmulatorProcess &emulator() { return m_emulator; }
    QQuickWindow *window() const;
    QQuickItem *stack() const;
    int depth() const;
    bool stackBusy() const;
    QQuickItem *currentPage() const;
    // The first visible item named `objectName` under `scope` (default: the
    // page on top of the stack).
    QQuickItem *find(const QString &objectName, QQuickItem *scope = nullptr) const;
    QQuickItem *gatePage() const; // what the start gate shows now
    // Opens a page of the program's QML module (a file under qml/, "screens/GalleryScreen.qml")
    // through Navigator, as a screen opens it; the page, or null.
    QQuickItem *pushPage(const QString &file, const QVariantMap &properties = {});
    QString gateStage() const;

    // Waits for the next frame.
    void settle();
    bool click(QQuickItem *item);
    bool clickAt(const QPointF &scenePoint);
    void type(const QString &text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Gives `field` the keyboard by clicking it, then replaces its text by typing.
    bool fill(QQuickItem *field, const QString &text);

    QString snackText() const;
    bool snackVisible() const;
    void clearSnacks();

    // Removes the stored session and every preference.
    bool forgetEverything();
    bool signedIn() const;
    AuthProvider *qmlSession() const;

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    std::unique_ptr<AppRoot> m_root;
};

// Any item named `objectName` in the window, shown or not.
QQuickItem *findItem(QQuickWindow *window, const QString &objectName);

// A property of a QML object as text, for comparisons in tests.
QString textOf(const QObject *object, const char *property = "text");
