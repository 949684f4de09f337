#include "ThemeProvider.h"

#include "base/DebugLog.h"
#include "platform/SystemAppearance.h"
#include "ui/FontLoader.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

ZZ_LOGGING_CATEGORY(lcTheme, "zeroziz.theme")

namespace {
QPointer<ThemeProvider> sharedInstance;
} // namespace

ThemeProvider::ThemeProvider(SystemAppearance *appearance, QObject *parent)
    : QObject(parent), m_appearance(appearance)
{
    if (m_appearance) {
        connect(m_appearance, &SystemAppearance::changed, this, [this] {
            if (m_mode == System)
                notifyLook();
        });
    }
    // The first frames are drawn in system mode; the stored mode follows.
    QMetaObject::invokeMethod(this, &ThemeProvider::loadTheme, Qt::QueuedConnection);
}

ThemeProvider::~ThemeProvider() = default;

ThemeProvider *ThemeProvider::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(sharedInstance);
    QJSEngine::setObjectOwnership(sharedInstance, QJSEngine::CppOwnership);
    return sharedInstance;
}

void ThemeProvider::setInstance(ThemeProvider *instance)
{
    sharedInstance = instance;
}

bool ThemeProvider::isDarkMode() const
{
    if (m_mode == System)
        return m_appearance && m_appearance->prefersDark();
    return m_mode == Dark;
}

AppColorScheme ThemeProvider::colors() const
{
    return isDarkMode() ? darkColors() : lightColors();
}

AppColorScheme ThemeProvider::lightColors() const
{
    return AppColorScheme::light();
}

AppColorScheme ThemeProvider::darkColors() const
{
    return AppColorScheme::dark();
}

QString ThemeProvider::fontFamily() const
{
    return QString::fromLatin1(FontLoader::InterFamily);
}

void ThemeProvider::toggleTheme(bool isDark)
{
    m_mode = isDark ? Dark : Light;
    m_toggled = true;
    m_settings.setThemeMode(m_mode);
    if (!m_settings.sync())
        qCWarning(lcTheme) << "the theme mode could not be stored";
    notifyMode();
}

void ThemeProvider::loadTheme()
{
    // A choice the user made before the stored one was read is newer than it,
    // and was stored already.
    const std::optional<int> stored = m_toggled ? std::nullopt : m_settings.themeMode();
    if (stored && (*stored == System || *stored == Light || *stored == Dark)) {
        m_mode = *stored;
        notifyMode();
    }
    Q_EMIT loaded();
}

void ThemeProvider::notifyMode()
{
    Q_EMIT themeModeChanged();
    notifyLook();
}

void ThemeProvider::notifyLook()
{
    Q_EMIT isDarkModeChanged();
    Q_EMIT colorsChanged();
}
