#pragma once

#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"

#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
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
    QString gateStage() const;

    // Waits for the next frame.
    void settle();
    bool click(QQuickItem *item);
    bool clickAt(const QPointF &scenePoint);
    // Presses on the centre of `item`, moves by `offset` (scene pixels) in small
    // steps as a hand would, holds still there until `until` holds (a moment when
    // none is given; at most 10 seconds), and lets go. False when the item was not
    // there to press, or `until` never held.
    bool drag(QQuickItem *item, const QPointF &offset, const std::function<bool()> &until = {});
    // The same from a point of the window (scene pixels).
    bool dragAt(const QPointF &scenePoint, const QPointF &offset,
                const std::function<bool()> &until = {});
    void type(const QString &text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Gives `field` the keyboard by clicking it, then replaces its text by typing.
    bool fill(QQuickItem *field, const QString &text);

    // With ZZ_SCREENSHOT_DIR set, writes the window into that folder as <name>.png once the
    // frame has settled; does nothing without it. False when the file could not be written.
    bool screenshot(const QString &name);

    QString snackText() const;
    bool snackVisible() const;
    void clearSnacks();

    // Signs in through the session the screens share, as the login screen does, and waits
    // for the start gate to show the home layout; false when that does not happen.
    bool signIn(const QString &email, const QString &password);
    // Opens a page with its initial properties through the window's Navigator, as a screen
    // opens one (its name, "GalleryScreen" for qml/screens/GalleryScreen.qml, a named route
    // or a URL), and waits until it is shown on top. The page, or nullptr.
    QQuickItem *openPage(const QString &page, const QVariantMap &properties = {});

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
// The first visible item named `objectName` under `scope` (itself included), in the scene's
// order; none under a hidden item.
QQuickItem *findVisible(QQuickItem *scope, const QString &objectName);

// A property of a QML object as text, for comparisons in tests.
QString textOf(const QObject *object, const char *property = "text");
