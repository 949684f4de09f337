#pragma once

#include "ScreenTestCase.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class CameraProvider;
class QQuickItem;

// The tests of the home layouts and the camera pages: the real window at a given size,
// signed in with the demo account through the window's session, its home layout's opening
// load of the camera list over, and a page opened over the home by its route.
class CameraPageTestCase : public ScreenTestCase {
    Q_OBJECT
protected:
    static const QString DemoEmail;
    static const QString DemoPassword;

    // A fresh window of `size`, signed in, once the home layout has loaded the camera list
    // (whatever the cloud answered).
    bool openSignedIn(QSize size);
    // Opens the page as the home layout does and waits until it is on top, at rest; the
    // page, or null when it is not the one named `pageName`.
    QQuickItem *openScreen(const QString &page, const QString &pageName);
    // The page on top once it is `pageName` and at rest; null after `timeoutMs`.
    QQuickItem *waitForPage(const QString &pageName, int timeoutMs = 10000);
    // The first visible item of that name in the window, pages and popups (or under `scope`).
    QQuickItem *shown(const QString &name, QQuickItem *scope = nullptr) const;
    // The home layout's map view, where it is and how near.
    QQuickItem *map() const { return shown(QStringLiteral("mapView")); }
    QPointF mapCentre() const;
    double mapZoom() const;
    // The camera row of `imei` in the home layout's list.
    QQuickItem *row(const QString &imei) const;
    // The list the screens share.
    CameraProvider *cameras() const;
    QStringList cameraImeis() const;
    // Waits for the snack message `text`; says what was shown instead when it does not come.
    bool waitForMessage(const QString &text, int timeoutMs = 20000);
    // With ZZ_SCREENSHOT_DIR set, writes the window there as NAME.png.
    void shoot(const QString &name);
    // Each look in turn, light and dark, English and Chinese: `open` opens the window in
    // that language, the theme is applied, and `shootLook` takes its pictures with the
    // file-name suffix of the look ("-420x800-dark-zh"); then all starts over. False as
    // soon as something failed.
    bool forEachLook(const std::function<bool()> &open,
                     const std::function<void(const QString &suffix)> &shootLook);

    // The cloud lists no cameras from now on.
    bool serveNoCameras();
    // The map shows where it starts, not having moved to any camera.
    bool atTheInitialView() const;
    // After a camera row's click: the map has come to rest at `target` at zoom 16 when it
    // `moves`, else it is still at `before` at zoom `beforeZoom`.
    bool mapWentTo(bool moves, const QPointF &target, const QPointF &before, double beforeZoom);
};
