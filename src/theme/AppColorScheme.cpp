#include "AppColorScheme.h"

#include "DynamicColor.h"
#include "MaterialDynamicColors.h"
#include "SchemeTonalSpot.h"

#include <array>

// The port of the published colour rules.
using namespace MaterialColor;

// Which dynamic colour fills which property; roles() and role() read the same table.
struct AppColorSchemeRoles {
    struct Entry {
        QStringView name;
        QColor AppColorScheme::*member;
        const DynamicColor &(*color)();
    };

    static const std::array<Entry, 49> &table()
    {
        static const std::array<Entry, 49> entries{{
            {u"background", &AppColorScheme::m_background, &MaterialDynamicColors::background},
            {u"onBackground", &AppColorScheme::m_onBackground,
             &MaterialDynamicColors::onBackground},
            {u"surface", &AppColorScheme::m_surface, &MaterialDynamicColors::surface},
            {u"surfaceDim", &AppColorScheme::m_surfaceDim, &MaterialDynamicColors::surfaceDim},
            {u"surfaceBright", &AppColorScheme::m_surfaceBright,
             &MaterialDynamicColors::surfaceBright},
            {u"surfaceContainerLowest", &AppColorScheme::m_surfaceContainerLowest,
             &MaterialDynamicColors::surfaceContainerLowest},
            {u"surfaceContainerLow", &AppColorScheme::m_surfaceContainerLow,
             &MaterialDynamicColors::surfaceContainerLow},
            {u"surfaceContainer", &AppColorScheme::m_surfaceContainer,
             &MaterialDynamicColors::surfaceContainer},
            {u"surfaceContainerHigh", &AppColorScheme::m_surfaceContainerHigh,
             &MaterialDynamicColors::surfaceContainerHigh},
            {u"surfaceContainerHighest", &AppColorScheme::m_surfaceContainerHighest,
             &MaterialDynamicColors::surfaceContainerHighest},
            {u"onSurface", &AppColorScheme::m_onSurface, &MaterialDynamicColors::onSurface},
            {u"surfaceVariant", &AppColorScheme::m_surfaceVariant,
             &MaterialDynamicColors::surfaceVariant},
            {u"onSurfaceVariant", &AppColorScheme::m_onSurfaceVariant,
             &MaterialDynamicColors::onSurfaceVariant},
            {u"inverseSurface", &AppColorScheme::m_inverseSurface,
             &MaterialDynamicColors::inverseSurface},
            {u"inverseOnSurface", &AppColorScheme::m_inverseOnSurface,
             &MaterialDynamicColors::inverseOnSurface},
            {u"outline", &AppColorScheme::m_outline, &MaterialDynamicColors::outline},
            {u"outlineVariant", &AppColorScheme::m_outlineVariant,
             &MaterialDynamicColors::outlineVariant},
            {u"shadow", &AppColorScheme::m_shadow, &MaterialDynamicColors::shadow},
            {u"scrim", &AppColorScheme::m_scrim, &MaterialDynamicColors::scrim},
            {u"surfaceTint", &AppColorScheme::m_surfaceTint, &MaterialDynamicColors::surfaceTint},
            {u"primary", &AppColorScheme::m_primary, &MaterialDynamicColors::primary},
            {u"onPrimary", &AppColorScheme::m_onPrimary, &MaterialDynamicColors::onPrimary},
            {u"primaryContainer", &AppColorScheme::m_primaryContainer,
             &MaterialDynamicColors::primaryContainer},
            {u"onPrimaryContainer", &AppColorScheme::m_onPrimaryContainer,
             &MaterialDynamicColors::onPrimaryContainer},
            {u"inversePrimary", &AppColorScheme::m_inversePrimary,
             &MaterialDynamicColors::inversePrimary},
            {u"secondary", &AppColorScheme::m_secondary, &MaterialDynamicColors::secondary},
            {u"onSecondary", &AppColorScheme::m_onSecondary, &MaterialDynamicColors::onSecondary},
            {u"secondaryContainer", &AppColorScheme::m_secondaryContainer,
             &MaterialDynamicColors::secondaryContainer},
            {u"onSecondaryContainer", &AppColorScheme::m_onSecondaryContainer,
             &MaterialDynamicColors::onSecondaryContainer},
            {u"tertiary", &AppColorScheme::m_tertiary, &MaterialDynamicColors::tertiary},
            {u"onTertiary", &AppColorScheme::m_onTertiary, &MaterialDynamicColors::onTertiary},
            {u"tertiaryContainer", &AppColorScheme::m_tertiaryContainer,
             &MaterialDynamicColors::tertiaryContainer},
            {u"onTertiaryContainer", &AppColorScheme::m_onTertiaryContainer,
             &MaterialDynamicColors::onTertiaryContainer},
            {u"error", &AppColorScheme::m_error, &MaterialDynamicColors::error},
            {u"onError", &AppColorScheme::m_onError, &MaterialDynamicColors::onError},
            {u"errorContainer", &AppColorScheme::m_errorContainer,
             &MaterialDynamicColors::errorContainer},
            {u"onErrorContainer", &AppColorScheme::m_onErrorContainer,
             &MaterialDynamicColors::onErrorContainer},
            {u"primaryFixed", &AppColorScheme::m_primaryFixed,
             &MaterialDynamicColors::primaryFixed},
            {u"primaryFixedDim", &AppColorScheme::m_primaryFixedDim,
             &MaterialDynamicColors::primaryFixedDim},
            {u"onPrimaryFixed", &AppColorScheme::m_onPrimaryFixed,
             &MaterialDynamicColors::onPrimaryFixed},
            {u"onPrimaryFixedVariant", &AppColorScheme::m_onPrimaryFixedVariant,
             &MaterialDynamicColors::onPrimaryFixedVariant},
            {u"secondaryFixed", &AppColorScheme::m_secondaryFixed,
             &MaterialDynamicColors::secondaryFixed},
            {u"secondaryFixedDim", &AppColorScheme::m_secondaryFixedDim,
             &MaterialDynamicColors::secondaryFixedDim},
            {u"onSecondaryFixed", &AppColorScheme::m_onSecondaryFixed,
             &MaterialDynamicColors::onSecondaryFixed},
            {u"onSecondaryFixedVariant", &AppColorScheme::m_onSecondaryFixedVariant,
             &MaterialDynamicColors::onSecondaryFixedVariant},
            {u"tertiaryFixed", &AppColorScheme::m_tertiaryFixed,
             &MaterialDynamicColors::tertiaryFixed},
            {u"tertiaryFixedDim", &AppColorScheme::m_tertiaryFixedDim,
             &MaterialDynamicColors::tertiaryFixedDim},
            {u"onTertiaryFixed", &AppColorScheme::m_onTertiaryFixed,
             &MaterialDynamicColors::onTertiaryFixed},
            {u"onTertiaryFixedVariant", &AppColorScheme::m_onTertiaryFixedVariant,
             &MaterialDynamicColors::onTertiaryFixedVariant},
        }};
        return entries;
    }
};

AppColorScheme::AppColorScheme() : AppColorScheme(false)
{}

AppColorScheme::AppColorScheme(bool isDark) : m_dark(isDark)
{
    const SchemeTonalSpot scheme = seedScheme(isDark);
    for (const auto &entry : AppColorSchemeRoles::table())
        this->*entry.member = QColor::fromRgba(scheme.argb(entry.color()));

    if (isDark) {
        m_primary = QColor(0x39, 0x49, 0xab);
        m_secondary = QColor(0x64, 0xff, 0xda);
        m_surface = QColor(0x12, 0x12, 0x12);
        m_background = QColor(0x12, 0x12, 0x12);
        m_windowBackground = QColor(0x12, 0x12, 0x12);
    } else {
        m_primary = QColor(0x1a, 0x23, 0x7e);
        m_secondary = QColor(0x00, 0xbf, 0xa5);
        m_windowBackground = QColor(Qt::white);
    }
}

SchemeTonalSpot AppColorScheme::seedScheme(bool isDark)
{
    return SchemeTonalSpot(Hct::fromInt(seedColor), isDark, 0.0);
}

QMap<QString, QColor> AppColorScheme::roles() const
{
    QMap<QString, QColor> result;
    for (const auto &entry : AppColorSchemeRoles::table())
        result.insert(entry.name.toString(), this->*entry.member);
    result.insert(QStringLiteral("windowBackground"), m_windowBackground);
    return result;
}

QColor AppColorScheme::role(const QString &name) const
{
    if (name == u"windowBackground")
        return m_windowBackground;
    for (const auto &entry : AppColorSchemeRoles::table()) {
        if (entry.name == name)
            return this->*entry.member;
    }
    return QColor();
}
