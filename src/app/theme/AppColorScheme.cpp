#include "AppColorScheme.h"

#include "cameras/StatusLevel.h"
#include "theme/material/DynamicColor.h"
#include "theme/material/MaterialDynamicColors.h"
#include "theme/material/SchemeTonalSpot.h"

#include <array>

// The port of the published colour rules.
using namespace MaterialColor;

namespace {

// The brand's colours, which the Material scheme of the seed does not produce itself.
constexpr QRgb BrandIndigo = 0xff1a237e;
constexpr QRgb BrandIndigoLight = 0xff3949ab;
constexpr QRgb BrandTeal = 0xff00bfa5;
constexpr QRgb BrandTealLight = 0xff64ffda;
constexpr QRgb DarkSurface = 0xff121212;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Black = 0xff000000;

} // namespace

// The program's own roles, each with its light and its dark value (AARRGGBB).
struct AppColorSchemeOwnRoles {
    struct Entry {
        QStringView name;
        QColor AppColorScheme::*member;
        QRgb light;
        QRgb dark;
    };

    static const auto &table()
    {
        static const auto entries = std::to_array<Entry>({
#define ZZ_COLOR_ROLE(name, light, dark) {u"" #name, &AppColorScheme::m_##name, light, dark},
#include "theme/AppColorRoles.inc"
#undef ZZ_COLOR_ROLE
        });
        return entries;
    }
};

// Which dynamic colour fills which property; roles() and role() read the same table.
struct AppColorSchemeRoles {
    struct Entry {
        QStringView name;
        QColor AppColorScheme::*member;
        const DynamicColor &(*color)();
    };

    static const auto &table()
    {
        static const auto entries = std::to_array<Entry>({
#define ZZ_MATERIAL_ROLE(name) {u"" #name, &AppColorScheme::m_##name, &MaterialDynamicColors::name},
#include "theme/MaterialRoles.inc"
#undef ZZ_MATERIAL_ROLE
        });
        return entries;
    }
};

// QML makes a default value each time it reads a scheme into a value type, and bindings read
// schemes often: a copy of the light scheme, worked out once, spares each of them the
// colour-space arithmetic.
AppColorScheme::AppColorScheme() : AppColorScheme(light())
{}

AppColorScheme::AppColorScheme(bool isDark) : m_dark(isDark)
{
    const SchemeTonalSpot scheme = seedScheme(isDark);
    for (const auto &entry : AppColorSchemeRoles::table())
        this->*entry.member = QColor::fromRgba(scheme.argb(entry.color()));
    for (const auto &entry : AppColorSchemeOwnRoles::table())
        this->*entry.member = QColor::fromRgba(isDark ? entry.dark : entry.light);

    if (isDark) {
        m_primary = QColor::fromRgba(BrandIndigoLight);
        m_secondary = QColor::fromRgba(BrandTealLight);
        m_surface = QColor::fromRgba(DarkSurface);
        m_background = QColor::fromRgba(DarkSurface);
        m_windowBackground = QColor::fromRgba(DarkSurface);
    } else {
        m_primary = QColor::fromRgba(BrandIndigo);
        m_secondary = QColor::fromRgba(BrandTeal);
        m_windowBackground = QColor::fromRgba(White);
    }
}

AppColorScheme AppColorScheme::light()
{
    static const AppColorScheme scheme(false);
    return scheme;
}

AppColorScheme AppColorScheme::dark()
{
    static const AppColorScheme scheme(true);
    return scheme;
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
    for (const auto &entry : AppColorSchemeOwnRoles::table())
        result.insert(entry.name.toString(), this->*entry.member);
    return result;
}

QStringList AppColorScheme::ownRoleNames()
{
    QStringList names;
    for (const auto &entry : AppColorSchemeOwnRoles::table())
        names.append(entry.name.toString());
    return names;
}

QColor AppColorScheme::role(const QString &name) const
{
    if (name == u"windowBackground")
        return m_windowBackground;
    for (const auto &entry : AppColorSchemeRoles::table()) {
        if (entry.name == name)
            return this->*entry.member;
    }
    for (const auto &entry : AppColorSchemeOwnRoles::table()) {
        if (entry.name == name)
            return this->*entry.member;
    }
    return QColor();
}

QColor AppColorScheme::statusColor(int level) const
{
    switch (level) {
    case StatusLevel::Good:
        return m_success;
    case StatusLevel::Offline:
        return m_offline;
    default:
        return m_danger;
    }
}
