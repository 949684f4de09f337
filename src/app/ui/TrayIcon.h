#pragma once

#include <QObject>
#include <QPointer>

class CameraWatch;
class DesktopNotifications;
class QAction;
class QMenu;
class QQuickWindow;
class QSystemTrayIcon;
struct WatchNotice;

// The tray watch's face: the icon in the system tray while the watch is switched on, its menu
// (open, refresh now, pause notifications, quit) and the desktop notifications of what the
// watch tells, whose click opens the camera's gallery. While the icon is there, closing the
// window leaves the program running in the tray. It needs Qt Widgets' application object.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(CameraWatch *watch, QObject *parent = nullptr);
    ~TrayIcon() override;

    // The window that "Open" and a click show.
    void setWindow(QQuickWindow *window);
    bool isShown() const;

Q_SIGNALS:
    // The user asked for the gallery of camera `imei` (a notification's click).
    void galleryRequested(const QString &imei);

private:
    void update();
    void retranslate();
    void notify(const WatchNotice &notice);
    void showWindow();
    void activated(const QString &key);
    static QString imeiOf(const QString &key);

    QPointer<CameraWatch> m_watch;
    QPointer<QQuickWindow> m_window;
    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_open = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_pause = nullptr;
    QAction *m_quit = nullptr;
    DesktopNotifications *m_notifications = nullptr;
    // The notification service failed: the tray's own messages stand in (Windows has only
    // those).
    bool m_useTrayMessages = false;
    QString m_lastTrayMessageKey;
    bool m_wasEnabled = false;
};
