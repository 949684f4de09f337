#pragma once

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace MaterialColor {
class SchemeTonalSpot;
}

// The application's light or dark colours: the Material 3 tonal-spot scheme of the brand
// seed, with the brand's own primary and secondary (and, in the dark theme, its neutral
// #121212 surfaces) laid over it. A value type: QML reads `scheme.primary` and so on.
class AppColorScheme {
    Q_GADGET
    QML_VALUE_TYPE(appColorScheme)
    Q_PROPERTY(bool dark MEMBER m_dark CONSTANT)
    Q_PROPERTY(QColor windowBackground MEMBER m_windowBackground CONSTANT)
    Q_PROPERTY(QColor background MEMBER m_background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER m_onBackground CONSTANT)
    Q_PROPERTY(QColor surface MEMBER m_surface CONSTANT)
    Q_PROPERTY(QColor surfaceDim MEMBER m_surfaceDim CONSTANT)
    Q_PROPERTY(QColor surfaceBright MEMBER m_surfaceBright CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER m_surfaceContainerLowest CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER m_surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer MEMBER m_surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER m_surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER m_surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER m_onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER m_surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER m_onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface MEMBER m_inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface MEMBER m_inverseOnSurface CONSTANT)
    Q_PROPERTY(QColor outline MEMBER m_outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER m_outlineVariant CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER m_shadow CONSTANT)
    Q_PROPERTY(QColor scrim MEMBER m_scrim CONSTANT)
    Q_PROPERTY(QColor surfaceTint MEMBER m_surfaceTint CONSTANT)
    Q_PROPERTY(QColor primary MEMBER m_primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER m_onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER m_primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER m_onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor inversePrimary MEMBER m_inversePrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER m_secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER m_onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER m_secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER m_onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER m_tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary MEMBER m_onTertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer MEMBER m_tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER m_onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER m_onError CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER m_errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer MEMBER m_onErrorContainer CONSTANT)
    Q_PROPERTY(QColor primaryFixed MEMBER m_primaryFixed CONSTANT)
    Q_PROPERTY(QColor primaryFixedDim MEMBER m_primaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onPrimaryFixed MEMBER m_onPrimaryFixed CONSTANT)
    Q_PROPERTY(QColor onPrimaryFixedVariant MEMBER m_onPrimaryFixedVariant CONSTANT)
    Q_PROPERTY(QColor secondaryFixed MEMBER m_secondaryFixed CONSTANT)
    Q_PROPERTY(QColor secondaryFixedDim MEMBER m_secondaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onSecondaryFixed MEMBER m_onSecondaryFixed CONSTANT)
    Q_PROPERTY(QColor onSecondaryFixedVariant MEMBER m_onSecondaryFixedVariant CONSTANT)
    Q_PROPERTY(QColor tertiaryFixed MEMBER m_tertiaryFixed CONSTANT)
    Q_PROPERTY(QColor tertiaryFixedDim MEMBER m_tertiaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onTertiaryFixed MEMBER m_onTertiaryFixed CONSTANT)
    Q_PROPERTY(QColor onTertiaryFixedVariant MEMBER m_onTertiaryFixedVariant CONSTANT)

public:
    static constexpr QRgb seedColor = 0xff1a237e;

    // The light scheme; QML and QVariant need a default.
    AppColorScheme();
    explicit AppColorScheme(bool isDark);
    static AppColorScheme light() { return AppColorScheme(false); }
    static AppColorScheme dark() { return AppColorScheme(true); }

    // The tonal-spot scheme of the seed at standard contrast, before the brand colours.
    static MaterialColor::SchemeTonalSpot seedScheme(bool isDark);

    bool isDark() const { return m_dark; }
    QColor windowBackground() const { return m_windowBackground; }

    // Every Material colour role by its property name ("primary", "onSurfaceVariant" ...),
    // and "windowBackground".
    QMap<QString, QColor> roles() const;
    // One of roles(); an invalid colour for a name that is not a role.
    Q_INVOKABLE QColor role(const QString &name) const;

    friend bool operator==(const AppColorScheme &, const AppColorScheme &) = default;

private:
    friend struct AppColorSchemeRoles;

    bool m_dark = false;
    QColor m_windowBackground;
    QColor m_background;
    QColor m_onBackground;
    QColor m_surface;
    QColor m_surfaceDim;
    QColor m_surfaceBright;
    QColor m_surfaceContainerLowest;
    QColor m_surfaceContainerLow;
    QColor m_surfaceContainer;
    QColor m_surfaceContainerHigh;
    QColor m_surfaceContainerHighest;
    QColor m_onSurface;
    QColor m_surfaceVariant;
    QColor m_onSurfaceVariant;
    QColor m_inverseSurface;
    QColor m_inverseOnSurface;
    QColor m_outline;
    QColor m_outlineVariant;
    QColor m_shadow;
    QColor m_scrim;
    QColor m_surfaceTint;
    QColor m_primary;
    QColor m_onPrimary;
    QColor m_primaryContainer;
    QColor m_onPrimaryContainer;
    QColor m_inversePrimary;
    QColor m_secondary;
    QColor m_onSecondary;
    QColor m_secondaryContainer;
    QColor m_onSecondaryContainer;
    QColor m_tertiary;
    QColor m_onTertiary;
    QColor m_tertiaryContainer;
    QColor m_onTertiaryContainer;
    QColor m_error;
    QColor m_onError;
    QColor m_errorContainer;
    QColor m_onErrorContainer;
    QColor m_primaryFixed;
    QColor m_primaryFixedDim;
    QColor m_onPrimaryFixed;
    QColor m_onPrimaryFixedVariant;
    QColor m_secondaryFixed;
    QColor m_secondaryFixedDim;
    QColor m_onSecondaryFixed;
    QColor m_onSecondaryFixedVariant;
    QColor m_tertiaryFixed;
    QColor m_tertiaryFixedDim;
    QColor m_onTertiaryFixed;
    QColor m_onTertiaryFixedVariant;
};

Q_DECLARE_METATYPE(AppColorScheme)
