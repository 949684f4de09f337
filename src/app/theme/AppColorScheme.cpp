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

    // Sized by its entries, so a new role is one line here.
    static const auto &table()
    {
        static const auto entries = std::to_array<Entry>({
            {u"formPage", &AppColorScheme::m_formPage, BrandIndigo, DarkSurface},
            {u"onFormPage", &AppColorScheme::m_onFormPage, White, White},
            {u"formCard", &AppColorScheme::m_formCard, White, 0xff1e1e1e},
            {u"formTitle", &AppColorScheme::m_formTitle, BrandIndigo, White},
            {u"formSubtitle", &AppColorScheme::m_formSubtitle, 0xff5f6368, 0xb3ffffff},
            {u"formField", &AppColorScheme::m_formField, 0xfff5f6fa, 0xff2a2a2a},
            {u"formFieldBorder", &AppColorScheme::m_formFieldBorder, 0xffd5d7e0, 0xff3a3a3a},
            {u"formText", &AppColorScheme::m_formText, 0xff1b1b1f, White},
            {u"formHint", &AppColorScheme::m_formHint, 0xff757575, 0x99ffffff},
            {u"formAccent", &AppColorScheme::m_formAccent, BrandIndigo, BrandTealLight},
            {u"formButton", &AppColorScheme::m_formButton, BrandIndigo, BrandIndigoLight},
            {u"formSendButton", &AppColorScheme::m_formSendButton, BrandTeal, BrandIndigoLight},
            {u"formFocusRing", &AppColorScheme::m_formFocusRing, BrandTeal, White},
            {u"disabledButton", &AppColorScheme::m_disabledButton, 0xff9e9e9e, 0xff9e9e9e},
            {u"onButton", &AppColorScheme::m_onButton, White, White},
            {u"photoBackdrop", &AppColorScheme::m_photoBackdrop, Black, Black},
            {u"photoScrim", &AppColorScheme::m_photoScrim, 0x66000000, 0x66000000},
            {u"onPhoto", &AppColorScheme::m_onPhoto, White, White},
            {u"onPhotoMuted", &AppColorScheme::m_onPhotoMuted, 0xe6ffffff, 0xe6ffffff},
            {u"photoTextShadow", &AppColorScheme::m_photoTextShadow, 0x99000000, 0x99000000},
            {u"frostedFill", &AppColorScheme::m_frostedFill, 0x29ffffff, 0x29ffffff},
            {u"frostedBorder", &AppColorScheme::m_frostedBorder, 0x52ffffff, 0x52ffffff},
            {u"signInButton", &AppColorScheme::m_signInButton, 0xff4caf50, 0xff4caf50},
            {u"signInButtonHovered", &AppColorScheme::m_signInButtonHovered, 0xff43a047,
             0xff43a047},
            {u"signInButtonPressed", &AppColorScheme::m_signInButtonPressed, 0xff388e3c,
             0xff388e3c},
            {u"fieldFill", &AppColorScheme::m_fieldFill, White, White},
            {u"fieldBorder", &AppColorScheme::m_fieldBorder, 0xffc5c6d0, 0xffc5c6d0},
            {u"fieldFocus", &AppColorScheme::m_fieldFocus, BrandIndigo, BrandIndigo},
            {u"fieldIcon", &AppColorScheme::m_fieldIcon, 0xff5f6368, 0xff5f6368},
            {u"fieldText", &AppColorScheme::m_fieldText, 0xff1b1b1f, 0xff1b1b1f},
            {u"fieldLabel", &AppColorScheme::m_fieldLabel, 0xff80868b, 0xff80868b},
            {u"fieldSelection", &AppColorScheme::m_fieldSelection, BrandIndigoLight,
             BrandIndigoLight},
            {u"onFieldSelection", &AppColorScheme::m_onFieldSelection, White, White},
            {u"statusGood", &AppColorScheme::m_statusGood, 0xff4caf50, 0xff4caf50},
            {u"statusAttention", &AppColorScheme::m_statusAttention, 0xfff44336, 0xfff44336},
            {u"statusOffline", &AppColorScheme::m_statusOffline, 0xff9e9e9e, 0xffbdbdbd},
            {u"snackDefault", &AppColorScheme::m_snackDefault, 0xff323232, 0xff323232},
            {u"snackSuccess", &AppColorScheme::m_snackSuccess, 0xff4caf50, 0xff4caf50},
            {u"snackError", &AppColorScheme::m_snackError, 0xffff5252, 0xffff5252},
            {u"onSnack", &AppColorScheme::m_onSnack, White, White},
            {u"markerPin", &AppColorScheme::m_markerPin, 0xfff44336, 0xfff44336},
            {u"onMarkerPin", &AppColorScheme::m_onMarkerPin, White, White},
            {u"markerPlate", &AppColorScheme::m_markerPlate, 0xd9ffffff, 0xd9ffffff},
            {u"markerPlateBorder", &AppColorScheme::m_markerPlateBorder, 0xffe0e0e0, 0xffe0e0e0},
            {u"markerPlateShadow", &AppColorScheme::m_markerPlateShadow, 0x14000000, 0x14000000},
            {u"markerLabel", &AppColorScheme::m_markerLabel, 0xde000000, 0xde000000},
            {u"sidebar", &AppColorScheme::m_sidebar, BrandIndigo, 0xff1e1e1e},
            {u"onSidebar", &AppColorScheme::m_onSidebar, White, White},
            {u"sidebarHighlight", &AppColorScheme::m_sidebarHighlight, 0x26ffffff, 0x1fffffff},
            {u"sidebarHighlightBorder", &AppColorScheme::m_sidebarHighlightBorder, 0x4dffffff,
             0x40ffffff},
            {u"sidebarDot", &AppColorScheme::m_sidebarDot, BrandTeal, BrandTealLight},
            {u"panelBackground", &AppColorScheme::m_panelBackground, 0xf2ffffff, 0xf21e1e1e},
            {u"cameraPictureTint", &AppColorScheme::m_cameraPictureTint, 0x1a1a237e, 0x333949ab},
            {u"cameraPictureLetter", &AppColorScheme::m_cameraPictureLetter, 0xff2196f3,
             0xff2196f3},
            {u"mapButton", &AppColorScheme::m_mapButton, 0xebffffff, 0xebffffff},
            {u"onMapButton", &AppColorScheme::m_onMapButton, BrandIndigo, BrandIndigo},
            {u"mediaPlaceholder", &AppColorScheme::m_mediaPlaceholder, 0xffe0e0e0, 0xff2c2c2c},
            {u"onMediaPlaceholder", &AppColorScheme::m_onMediaPlaceholder, 0xff9e9e9e, 0xff8a8a8a},
            {u"onMedia", &AppColorScheme::m_onMedia, White, White},
            {u"mediaShade", &AppColorScheme::m_mediaShade, 0x8a000000, 0x8a000000},
            {u"mediaGradient", &AppColorScheme::m_mediaGradient, 0xcc000000, 0xcc000000},
            {u"mediaBackdrop", &AppColorScheme::m_mediaBackdrop, Black, Black},
            {u"mediaHdBadge", &AppColorScheme::m_mediaHdBadge, 0xfff44336, 0xfff44336},
            {u"mediaSelected", &AppColorScheme::m_mediaSelected, 0xff2196f3, 0xff2196f3},
            {u"mediaUnselected", &AppColorScheme::m_mediaUnselected, 0xb3ffffff, 0xb3ffffff},
            {u"mediaDownloaded", &AppColorScheme::m_mediaDownloaded, 0xff4caf50, 0xff4caf50},
            {u"mediaAccent", &AppColorScheme::m_mediaAccent, BrandIndigo, 0xff9fa8da},
            {u"galleryDelete", &AppColorScheme::m_galleryDelete, 0xfff44336, 0xffef5350},
            {u"galleryDownload", &AppColorScheme::m_galleryDownload, 0xff2196f3, 0xff42a5f5},
            {u"galleryShare", &AppColorScheme::m_galleryShare, 0xff4caf50, 0xff66bb6a},
            {u"gallerySelectAll", &AppColorScheme::m_gallerySelectAll, 0xff424242, 0xffe0e0e0},
            {u"liveBackground", &AppColorScheme::m_liveBackground, Black, Black},
            {u"onLive", &AppColorScheme::m_onLive, White, White},
            {u"onLiveMuted", &AppColorScheme::m_onLiveMuted, 0xb3ffffff, 0xb3ffffff},
            {u"liveError", &AppColorScheme::m_liveError, 0xfff44336, 0xfff44336},
            {u"liveBar", &AppColorScheme::m_liveBar, White, 0xff303030},
            {u"liveBarIcon", &AppColorScheme::m_liveBarIcon, BrandIndigo, White},
            {u"liveBarLabel", &AppColorScheme::m_liveBarLabel, 0xde000000, White},
            {u"noticeFill", &AppColorScheme::m_noticeFill, 0xfffff3e0, 0x33ff9800},
            {u"noticeIcon", &AppColorScheme::m_noticeIcon, 0xffef6c00, 0xffffb74d},
            {u"dangerButton", &AppColorScheme::m_dangerButton, 0xffe53935, 0xffe53935},
            {u"warningButton", &AppColorScheme::m_warningButton, 0xfffb8c00, 0xfffb8c00},
            {u"warningFill", &AppColorScheme::m_warningFill, 0xfffff3e0, 0xff3e2c16},
            {u"warningBorder", &AppColorScheme::m_warningBorder, 0xffff9800, 0xffff9800},
            {u"onWarningFill", &AppColorScheme::m_onWarningFill, 0xffe65100, 0xffffcc80},
            {u"successFill", &AppColorScheme::m_successFill, 0xffe8f5e9, 0xff1b3320},
            {u"successBorder", &AppColorScheme::m_successBorder, 0xff4caf50, 0xff4caf50},
            {u"onSuccessFill", &AppColorScheme::m_onSuccessFill, 0xff1b5e20, 0xffa5d6a7},
            {u"infoFill", &AppColorScheme::m_infoFill, 0xffe3f2fd, 0xff14283a},
            {u"onInfoFill", &AppColorScheme::m_onInfoFill, 0xff0d47a1, 0xff90caf9},
            {u"barTrack", &AppColorScheme::m_barTrack, 0xffe0e0e0, 0xff424242},
            {u"barWarning", &AppColorScheme::m_barWarning, 0xffff9800, 0xffff9800},
            {u"barCritical", &AppColorScheme::m_barCritical, 0xfff44336, 0xfff44336},
            {u"accountPage", &AppColorScheme::m_accountPage, 0xfff5f5f5, 0xff212121},
            {u"desktopPage", &AppColorScheme::m_desktopPage, 0xfff5f7fa, DarkSurface},
            {u"accountCard", &AppColorScheme::m_accountCard, White, 0xff1e1e1e},
            {u"mutedText", &AppColorScheme::m_mutedText, 0xff757575, 0xff9e9e9e},
            {u"destructive", &AppColorScheme::m_destructive, 0xffe53935, 0xffef5350},
            {u"profileHeaderStart", &AppColorScheme::m_profileHeaderStart, 0xff3949ab, 0xff283593},
            {u"profileHeaderEnd", &AppColorScheme::m_profileHeaderEnd, BrandIndigo, 0xff121858},
            {u"onProfileHeader", &AppColorScheme::m_onProfileHeader, White, White},
            {u"onProfileHeaderMuted", &AppColorScheme::m_onProfileHeaderMuted, 0xbfffffff,
             0xbfffffff},
            {u"avatarPlaceholder", &AppColorScheme::m_avatarPlaceholder, 0xffe0e0e0, 0xffe0e0e0},
            {u"onAvatarPlaceholder", &AppColorScheme::m_onAvatarPlaceholder, 0xff9e9e9e,
             0xff9e9e9e},
            {u"avatarBadge", &AppColorScheme::m_avatarBadge, 0xff2196f3, 0xff2196f3},
            {u"brandMark", &AppColorScheme::m_brandMark, BrandIndigo, BrandIndigo},
            {u"changePasswordButton", &AppColorScheme::m_changePasswordButton, BrandIndigo,
             BrandIndigoLight},
            {u"changePhoneButton", &AppColorScheme::m_changePhoneButton, 0xff4caf50, 0xff4caf50},
            {u"tileHovered", &AppColorScheme::m_tileHovered, 0x0f000000, 0x14ffffff},
            {u"tilePressed", &AppColorScheme::m_tilePressed, 0x1f000000, 0x29ffffff},
            {u"dialogShade", &AppColorScheme::m_dialogShade, 0x80000000, 0x99000000},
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
        return m_statusGood;
    case StatusLevel::Offline:
        return m_statusOffline;
    default:
        return m_statusAttention;
    }
}
