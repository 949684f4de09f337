#include "TrayIcon.h"

#include "base/ProgramLog.h"
#include "l10n/AppLocalizations.h"
#include "platform/DesktopNotifications.h"
#include "ui/SnackQueue.h"
#include "watch/CameraWatch.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QQuickWindow>
#include <QSystemTrayIcon>

namespace {
QString text(const char16_t *key)
{
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(), key);
}
} // namespace

TrayIcon::TrayIcon(CameraWatch *watch, QObject *parent) : QObject(parent), m_watch(watch)
{
    m_menu = new QMenu;
    m_open = m_menu->addAction(QString());
    m_refresh = m_menu->addAction(QString());
    m_pause = m_menu->addAction(QString());
    m_pause->setCheckable(true);
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QString());
    connect(m_open, &QAction::triggered, this, &TrayIcon::showWindow);
    connect(m_refresh, &QAction::triggered, this, [this] {
        if (m_watch)
            m_watch->refreshNow();
    });
    connect(m_pause, &QAction::toggled, this, [this](bool paused) {
        if (m_watch)
            m_watch->setPaused(paused);
    });
    connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QIcon icon = QIcon::fromTheme(QStringLiteral("io.zeroziz.Native"));
    if (icon.isNull()) {
        for (const char *size : {"16x16", "24x24", "32x32", "48x48", "64x64"})
            icon.addFile(QStringLiteral(":/Zeroziz/tray/%1/io.zeroziz.Native.png")
                             .arg(QLatin1String(size)));
    }
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showWindow();
    });
    connect(m_icon, &QSystemTrayIcon::messageClicked, this,
            [this] { activated(m_lastTrayMessageKey); });

#ifdef Q_OS_WIN
    m_useTrayMessages = true;
#else
    m_notifications = new DesktopNotifications(this);
    connect(m_notifications, &DesktopNotifications::activated, this, &TrayIcon::activated);
    connect(m_notifications, &DesktopNotifications::closed, this, [this](const QString &key) {
        if (m_watch && key.startsWith(WatchNotice::kindName(WatchNotice::Kind::NewCaptures)))
            m_watch->acknowledge(imeiOf(key));
    });
    connect(m_notifications, &DesktopNotifications::unavailable, this, [this] {
        // Reported once (the program log, and the window when it is open); the tray's own
        // balloons stand in where there is a tray, and the watch goes on either way.
        m_useTrayMessages = QSystemTrayIcon::supportsMessages();
        if (m_window && m_window->isVisible())
            SnackQueue::instance()->showError(text(u"notificationsUnavailable"));
    });
#endif

    if (m_watch) {
        connect(m_watch, &CameraWatch::enabledChanged, this, &TrayIcon::update);
        connect(m_watch, &CameraWatch::runningChanged, this, &TrayIcon::update);
        connect(m_watch, &CameraWatch::refreshingChanged, this, &TrayIcon::update);
        connect(m_watch, &CameraWatch::pausedChanged, this, &TrayIcon::update);
        connect(m_watch, &CameraWatch::noticeRaised, this, &TrayIcon::notify);
    }
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &TrayIcon::retranslate);
    retranslate();
    update();
}

TrayIcon::~TrayIcon()
{
    delete m_menu;
}

void TrayIcon::setWindow(QQuickWindow *window)
{
    m_window = window;
}

bool TrayIcon::isShown() const
{
    return m_icon->isVisible();
}

void TrayIcon::retranslate()
{
    m_open->setText(text(u"trayOpen"));
    m_refresh->setText(text(u"trayRefreshNow"));
    m_pause->setText(text(u"trayPauseNotifications"));
    m_quit->setText(text(u"trayQuit"));
    m_icon->setToolTip(text(u"appName"));
}

void TrayIcon::update()
{
    const bool enabled = m_watch && m_watch->isEnabled();
    // Without a tray the window is got back through a notification only: the user hears so
    // once, as the switch goes on.
    if (enabled && !m_wasEnabled && !QSystemTrayIcon::isSystemTrayAvailable()) {
        ProgramLog::write(QStringLiteral("Tray watch: this desktop has no system tray"));
        if (m_window && m_window->isVisible())
            SnackQueue::instance()->showError(text(u"trayUnavailable"));
    }
    m_wasEnabled = enabled;
    m_icon->setVisible(enabled);
    // Closing the window ends the program unless the watch keeps it in the tray.
    QGuiApplication::setQuitOnLastWindowClosed(!enabled);
    if (m_watch) {
        m_refresh->setEnabled(m_watch->isRunning() && !m_watch->isRefreshing());
        const QSignalBlocker blocker(m_pause);
        m_pause->setChecked(m_watch->isPaused());
    }
}

void TrayIcon::notify(const WatchNotice &notice)
{
    const StringCatalogue::Language language = AppLocalizations::instance()->currentLanguage();
    const QString title = CameraWatch::noticeTitle(notice, language);
    if (m_useTrayMessages || !m_notifications) {
        if (m_icon->isVisible()) {
            m_lastTrayMessageKey = notice.key();
            m_icon->showMessage(StringCatalogue::value(language, u"appName"), title);
        }
        return;
    }
    m_notifications->show(notice.key(), title, text(u"watchOpenGallery"), text(u"watchOpenGallery"));
}

void TrayIcon::showWindow()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void TrayIcon::activated(const QString &key)
{
    const QString imei = imeiOf(key);
    if (imei.isEmpty())
        return;
    if (m_watch)
        m_watch->acknowledge(imei);
    showWindow();
    Q_EMIT galleryRequested(imei);
}

QString TrayIcon::imeiOf(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : key.mid(colon + 1);
}
