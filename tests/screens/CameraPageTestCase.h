#pragma once

#include "ScreenTestCase.h"

#include <QSize>
#include <QString>
#include <QStringList>

class CameraProvider;
class QQuickItem;

// The camera pages' tests: the real window at a given size, signed in with the demo account
// (whose home layout loads the camera list), and a page opened over the home by its route.
class CameraPageTestCase : public ScreenTestCase {
    Q_OBJECT
protected:
    static const QString DemoEmail;
    static const QString DemoPassword;

    // A fresh window of `size`, signed in, with the home layout's camera list loaded.
    bool openSignedIn(QSize size);
    // Pushes the window's route and waits until the page named `pageName` is on top, at
    // rest; the page, or null.
    QQuickItem *openRoute(const QString &route, const QString &pageName);
    // The page on top once it is `pageName` and at rest; null after `timeoutMs`.
    QQuickItem *waitForPage(const QString &pageName, int timeoutMs = 10000);
    // The list the screens share.
    CameraProvider *cameras() const;
    QStringList cameraImeis() const;
    // Waits for the snack message `text`; says what was shown instead when it does not come.
    bool waitForMessage(const QString &text, int timeoutMs = 20000);
    // With ZZ_SCREENSHOT_DIR set, writes the window there as NAME.png.
    void shoot(const QString &name);
};
