#pragma once

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;
class QDBusMessage;

// Whether the operating system prefers a dark appearance. A configured colour
// scheme ("light" or "dark") overrides the system. On Windows the answer is
// the registry's AppsUseLightTheme, read each time it is asked and followed
// through the registry's change notification; on Linux it is
// the desktop portal's color-scheme, read once at construction without waiting
// and then followed through the portal's change signal. No portal, no session
// bus or no stated preference all mean light.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    static constexpr const char *PortalService = "org.freedesktop.portal.Desktop";

    // Takes the override from AppConfig::current() and asks the desktop portal.
    explicit SystemAppearance(QObject *parent = nullptr);
    // `colorSchemeOverride` is "light", "dark" or empty; `portalService` is the
    // bus name of the portal on the session bus.
    SystemAppearance(const QString &colorSchemeOverride, const QString &portalService,
                     QObject *parent = nullptr);
    ~SystemAppearance() override;

    bool prefersDark() const;
    // True once the portal has answered or signalled (always true when an
    // override is set or there is no portal to ask), so callers can tell "light
    // because the system says so" from "still asking".
    bool isSettled() const { return m_settled; }

Q_SIGNALS:
    // The operating system's preference changed (never emitted while an
    // override is set, since the answer cannot change then).
    void changed();
    void settled();

private Q_SLOTS:
    void onPortalSettingChanged(const QDBusMessage &message);

private:
    void startPortal(const QString &portalService);
#ifdef Q_OS_WIN
    void startRegistryWatch();
    void onRegistryChanged();
#endif
    void onPortalReadFinished(QDBusPendingCallWatcher *watcher);
    void applyPortalValue(const QVariant &value);
    void settle();

    enum class Override { None, Light, Dark };
    Override m_override = Override::None;
    bool m_portalDark = false;
    bool m_portalSignalled = false;
    bool m_settled = false;
#ifdef Q_OS_WIN
    // The Personalize key (HKEY) and the event (HANDLE) its change notification sets.
    void *m_registryKey = nullptr;
    void *m_registryEvent = nullptr;
    bool m_registryDark = false;
#endif
};
