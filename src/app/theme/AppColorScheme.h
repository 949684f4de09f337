#pragma once

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace MaterialColor {
class SchemeTonalSpot;
}

// The application's light or dark colours: the Material 3 tonal-spot scheme of the brand
// seed, with the brand's own primary and secondary (and, in the dark theme, its neutral
// #121212 surfaces) laid over it, and the program's own roles by meaning for what Material has
// no role for (states, the brand's surfaces, photographs and media, the map's plates, fields
// on white). A value type: QML reads `scheme.primary`, `scheme.danger` and so on; screens take
// the scheme the window shows from AppPalette.
//
// This is the one place that writes a colour value; screens and widgets only name roles. The
// roles are tables (MaterialRoles.inc, AppColorRoles.inc), from which the properties, the
// members and roles() are made: a new colour is one line in AppColorRoles.inc.
class AppColorScheme {
    Q_GADGET
    QML_VALUE_TYPE(appColorScheme)
    Q_PROPERTY(bool dark MEMBER m_dark CONSTANT)
    Q_PROPERTY(QColor windowBackground MEMBER m_windowBackground CONSTANT)
#define ZZ_MATERIAL_ROLE(name) Q_PROPERTY(QColor name MEMBER m_##name CONSTANT)
#include "theme/MaterialRoles.inc"
#undef ZZ_MATERIAL_ROLE
#define ZZ_COLOR_ROLE(name, light, dark) Q_PROPERTY(QColor name MEMBER m_##name CONSTANT)
#include "theme/AppColorRoles.inc"
#undef ZZ_COLOR_ROLE

public:
    static constexpr QRgb seedColor = 0xff1a237e;

    // The light scheme; QML and QVariant need a default.
    AppColorScheme();
    explicit AppColorScheme(bool isDark);
    // Made once each; a scheme is a few hundred bytes to copy.
    static AppColorScheme light();
    static AppColorScheme dark();

    // The tonal-spot scheme of the seed at standard contrast, before the brand colours.
    static MaterialColor::SchemeTonalSpot seedScheme(bool isDark);

    bool isDark() const { return m_dark; }
    QColor windowBackground() const { return m_windowBackground; }

    // Every colour role by its property name: the Material roles ("primary",
    // "onSurfaceVariant" ...), "windowBackground" and the program's own roles.
    QMap<QString, QColor> roles() const;
    // The names of the program's own roles, which the Material scheme does not have.
    static QStringList ownRoleNames();
    // One of roles(); an invalid colour for a name that is not a role.
    Q_INVOKABLE QColor role(const QString &name) const;
    // The colour of a StatusLevel::Level; attention's red for a number that is no level.
    Q_INVOKABLE QColor statusColor(int level) const;

    friend bool operator==(const AppColorScheme &, const AppColorScheme &) = default;

private:
    friend struct AppColorSchemeRoles;
    friend struct AppColorSchemeOwnRoles;

    bool m_dark = false;
    QColor m_windowBackground;
#define ZZ_MATERIAL_ROLE(name) QColor m_##name;
#include "theme/MaterialRoles.inc"
#undef ZZ_MATERIAL_ROLE
#define ZZ_COLOR_ROLE(name, light, dark) QColor m_##name;
#include "theme/AppColorRoles.inc"
#undef ZZ_COLOR_ROLE
};

Q_DECLARE_METATYPE(AppColorScheme)
