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
#else
    startPortal(portalService);
#endif
}

SystemAppearance::~SystemAppearance() = default;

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
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant useLight = personalize.value(QStringLiteral("AppsUseLightTheme"));
    return useLight.isValid() && useLight.toInt() == 0;
#else
    return m_portalDark;
#endif
}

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
