#pragma once

#include "platform/NetworkCacheFactory.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <future>
#include <memory>

class AuthProvider;
class CameraProvider;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class ReviewBook;
class SystemAppearance;
class ThemeProvider;

// The root of the program: the long-lived state objects every screen shares,
// and the QML engine that shows the window. Make it after the application
// object and destroy it before: the providers own network access managers
// whose TLS sockets must close while the application still exists.
class AppRoot : public QObject {
    Q_OBJECT
public:
    static constexpr const char *MainQmlUrl = "qrc:/qt-project.org/imports/Zeroziz/qml/Main.qml";
    // How long the window waits for the stored session once its QML is
    // compiled, before it shows the start gate's progress indicator.
    static constexpr int SessionWaitMs = 150;

    AppRoot();
    ~AppRoot() override;

    // Builds the window once its QML is compiled and the stored session looked
    // up (see SessionWaitMs). False when the QML could not be loaded.
    bool load();

    QQuickWindow *window() const;
    // Opens a page through the window's Navigator, as a screen does: a page's name
    // ("GalleryScreen"), a named route ("/register") or a page's URL. The page, or
    // nullptr when the window has none of that name.
    QQuickItem *openPage(const QString &page, const QVariantMap &properties = {});

private:
    // A hook for scripts/screenshots.sh: with ZEROZIZ_SCREENSHOT=file.png the
    // program opens the page ZEROZIZ_SCREENSHOT_ROUTE (if given), grabs its window into
    // the file once the screen has settled, and quits; ZEROZIZ_SCREENSHOT_SIZE
    // (WIDTHxHEIGHT) and ZEROZIZ_SCREENSHOT_DELAY_MS adjust it.
    // ZEROZIZ_SCREENSHOT_CLICKS ("name;name...") first clicks those controls
    // in turn, each found by its objectName once it is shown, as a user would
    // reach the view to be shown.
    void scheduleScreenshot();
    void clickThenShoot(QStringList names, const QString &path, int delayMs, int waitedMs = 0);

    // Declared in the order they are made; the engine goes first at the end,
    // so no QML outlives the objects it reads.
    std::unique_ptr<SystemAppearance> m_appearance;
    std::unique_ptr<ThemeProvider> m_theme;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<CameraProvider> m_cameras;
    // The signed-in account's seen and favourite marks; it follows the session.
    std::unique_ptr<ReviewBook> m_review;
    std::future<QString> m_interFamily;
    // Start-up work on worker threads (see the constructor).
    std::future<void> m_schemes;
    // Outlives the engine, which keeps using the managers it made.
    NetworkCacheFactory m_networkFactory;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
