#pragma once

#include "ScreenTestCase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QQuickItem;

// What the tests of the camera configuration pages share: the demo owner signed in and a page
// pushed on the real window's stack, controls found on the page or in the popups over it, the
// wheels turned and lists chosen from with the mouse, and the requests the emulator logged.
class ConfigScreenTestCase : public ScreenTestCase {
    Q_OBJECT
protected:
    static constexpr const char *DemoEmail = "demo@zeroziz.com";
    static constexpr const char *DemoPassword = "Demo1234";

    // A fresh window, the demo owner signed in, and `screen` pushed with `properties`.
    QQuickItem *openPage(const QString &screen, const QVariantMap &properties);
    // The inputs the camera card gives the settings page for a camera of the emulator:
    // imei, cameraName, latitude, longitude and locationName (absent ones left out).
    QVariantMap settingsInputs(const QString &imei);

    // The first visible item of that name anywhere in the window (pages and popups).
    QQuickItem *shown(const char *name) const;
    // The page on top of the stack, or nullptr while it is moving.
    QQuickItem *topPage() const;
    bool waitForTopPage(const QString &objectName, int timeoutMs = 10000);

    // Scrolls the list the item is in until the whole item shows, as the user would.
    void reveal(QQuickItem *item);
    // Reveals the item and clicks it.
    bool press(QQuickItem *item);
    // Opens the combo box and clicks option `index` in its list.
    bool chooseOption(QQuickItem *combo, int index);
    // Drags a wheel (a Tumbler) until it shows `index`, one row at a time as a hand would.
    bool turnWheel(QQuickItem *tumbler, int index);
    // A press outside every popup, at the top left of the window.
    void clickOutside();
    void doubleClick(QQuickItem *item);
    // A drag across the window with the mouse, from `from` by `distance` in `steps` moves.
    void drag(const QPointF &from, const QPointF &distance, int steps = 12);

    // Screenshots of every look: `open` opens the page in each language, the theme is set,
    // and `shoot` runs once for each window size (desktop, then narrow) with the file-name
    // suffix of that look ("-1280x800-dark-zh"). False when something failed on the way.
    // Callers skip unless ZZ_SCREENSHOT_DIR is set.
    bool forEachLook(const std::function<bool()> &open,
                     const std::function<void(const QString &suffix)> &shoot);

    bool waitForMessage(const QString &text, int timeoutMs = 20000);
    // Takes the snack messages away and waits until the bar has faded: it lies over the
    // bottom of the window, where some pages have their buttons.
    bool dismissMessages();
    // The JSON bodies of the logged requests to `path`.
    QList<QJsonObject> bodiesTo(const QString &path);
    // The decoded query items of the logged requests to `path`, one map per request.
    QList<QVariantMap> queriesTo(const QString &path);
};
