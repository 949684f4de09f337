#include "platform/SystemAppearance.h"

#include "base/AppConfig.h"
#include "base/DebugLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <QSettings>
#include <QWinEventNotifier>
#include <qt_windows.h>
#endif

ZZ_LOGGING_CATEGORY(lcAppearance, "zeroziz.appearance")

namespace {

const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");

// The portal's color-scheme values.
constexpr uint PrefersDark = 1;

// A portal that is on the bus but stuck must not leave the answer pending for
// the bus's default 25 seconds.
constexpr int PortalReadTimeoutMs = 3000;

#ifdef Q_OS_WIN
const wchar_t PersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

bool registryPrefersDark()
{
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant useLight = personalize.value(QStringLiteral("AppsUseLightTheme"));
    return useLight.isValid() && useLight.toInt() == 0;
}
#endif

// Settings.Read wraps the value in a second variant (the interface's
// signature predates ReadOne), while SettingChanged carries it once.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

SystemAppearance::SystemAppearance(QObject *parent)
    : SystemAppearance(AppConfig::current().colorScheme, QString::fromLatin1(PortalService), parent)
{}

SystemAppearance::SystemAppearance(const QString &colorSchemeOverride, const QString &portalService,
                                   QObject *parent)
    : QObject(parent)
{
    const QString chosen = colorSchemeOverride.trimmed().toLower();
    if (chosen == QLatin1String("dark"))
        m_override = Override::Dark;
    else if (chosen == QLatin1String("light"))
        m_override = Override::Light;

    if (m_override != Override::None) {
        m_settled = true;
        return;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(portalService)
    m_settled = true;
    startRegistryWatch();
#else
    startPortal(portalService);
#endif
}

SystemAppearance::~SystemAppearance()
{
#ifdef Q_OS_WIN
    if (m_registryKey)
        RegCloseKey(static_cast<HKEY>(m_registryKey));
    if (m_registryEvent)
        CloseHandle(static_cast<HANDLE>(m_registryEvent));
#endif
}

bool SystemAppearance::prefersDark() const
{
    switch (m_override) {
    case Override::Dark:
        return true;
    case Override::Light:
        return false;
    case Override::None:
        break;
    }
#ifdef Q_OS_WIN
    // Read on every question: the user can switch in the Settings app at any time.
    return registryPrefersDark();
#else
    return m_portalDark;
#endif
}

#ifdef Q_OS_WIN
void SystemAppearance::startRegistryWatch()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PersonalizeKey, 0, KEY_NOTIFY | KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        qCDebug(lcAppearance) << "no Personalize key to follow; the appearance is read as asked";
        return;
    }
    m_registryKey = key;
    m_registryEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_registryEvent)
        return;
    m_registryDark = registryPrefersDark();
    // The notification fires once per request, so each one asks for the next.
    RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                            static_cast<HANDLE>(m_registryEvent), TRUE);
    auto *notifier = new QWinEventNotifier(static_cast<HANDLE>(m_registryEvent), this);
    connect(notifier, &QWinEventNotifier::activated, this, &SystemAppearance::onRegistryChanged);
}

void SystemAppearance::onRegistryChanged()
{
    RegNotifyChangeKeyValue(static_cast<HKEY>(m_registryKey), FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                            static_cast<HANDLE>(m_registryEvent), TRUE);
    // Any value of the key may have changed; only the appearance matters here.
    const bool dark = registryPrefersDark();
    if (dark == m_registryDark)
        return;
    m_registryDark = dark;
    Q_EMIT changed();
}
#endif

void SystemAppearance::startPortal(const QString &portalService)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcAppearance) << "no session bus; the system appearance counts as light";
        m_settled = true;
        return;
    }
    // Subscribe before asking, so a change that races the first answer is not lost.
    // The slot takes the whole message: a typed one would need the D-Bus
    // types registered before the first connection, which fails silently.
    if (!bus.connect(portalService, PortalPath, SettingsInterface, QStringLiteral("SettingChanged"),
                     this, SLOT(onPortalSettingChanged(QDBusMessage))))
        qCDebug(lcAppearance) << "cannot follow the desktop portal's changes:"
                              << bus.lastError().message();

    QDBusMessage read = QDBusMessage::createMethodCall(portalService, PortalPath, SettingsInterface,
                                                       QStringLiteral("Read"));
    read << AppearanceNamespace << ColorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, PortalReadTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &SystemAppearance::onPortalReadFinished);
}

void SystemAppearance::onPortalReadFinished(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (reply.isError()) {
        qCDebug(lcAppearance) << "the desktop portal gave no color scheme:" << reply.error().name()
                              << reply.error().message();
    } else if (!m_portalSignalled) {
        // A change signalled meanwhile is newer than this answer.
        applyPortalValue(reply.value().variant());
    }
    settle();
}

void SystemAppearance::onPortalSettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != AppearanceNamespace ||
        arguments.at(1).toString() != ColorSchemeKey)
        return;
    m_portalSignalled = true;
    applyPortalValue(arguments.at(2));
    settle();
}

void SystemAppearance::applyPortalValue(const QVariant &value)
{
    const QVariant scheme = unwrapped(value);
    bool ok = false;
    const uint number = scheme.toUInt(&ok);
    // "No preference" (0) and anything unknown mean the light appearance.
    const bool dark = ok && number == PrefersDark;
    if (dark == m_portalDark)
        return;
    m_portalDark = dark;
    Q_EMIT changed();
}

void SystemAppearance::settle()
{
    if (m_settled)
        return;
    m_settled = true;
    Q_EMIT settled();
}
