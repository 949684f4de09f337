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
// #121212 surfaces) laid over it, and the program's own roles for what Material has no
// role for (the brand form pages, the sign-in screen over its photograph, state words,
// snack messages, map markers). A value type: QML reads `scheme.primary` and so on;
// screens take the scheme the window shows from AppPalette.
//
// This is the one place that writes a colour value; screens and widgets only name roles.
// A new screen that needs a colour no role fits adds a role here, with its light and
// dark values in AppColorScheme.cpp and a line below saying what it paints.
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

    // The program's own roles. Where a role is the same in both themes it says so; the
    // screens that keep one look in both themes (the sign-in screen, the registration
    // page) read these roles, or the light scheme, whatever the theme.

    // Registration and password-reset pages: a card on a page of its own colour. The
    // registration page takes them from the light scheme in both themes.
    // The page behind the card: brand indigo; the neutral #121212 in the dark theme.
    Q_PROPERTY(QColor formPage MEMBER m_formPage CONSTANT)
    // Text and icons straight on the page (the back arrow); white in both themes.
    Q_PROPERTY(QColor onFormPage MEMBER m_onFormPage CONSTANT)
    // The card that holds the form.
    Q_PROPERTY(QColor formCard MEMBER m_formCard CONSTANT)
    // The card's title, and the text under it.
    Q_PROPERTY(QColor formTitle MEMBER m_formTitle CONSTANT)
    Q_PROPERTY(QColor formSubtitle MEMBER m_formSubtitle CONSTANT)
    // A field's fill and its border while it has no focus.
    Q_PROPERTY(QColor formField MEMBER m_formField CONSTANT)
    Q_PROPERTY(QColor formFieldBorder MEMBER m_formFieldBorder CONSTANT)
    // What the user types, and a field's label and icon.
    Q_PROPERTY(QColor formText MEMBER m_formText CONSTANT)
    Q_PROPERTY(QColor formHint MEMBER m_formHint CONSTANT)
    // The focused field's border, the card's other controls, and the link back.
    Q_PROPERTY(QColor formAccent MEMBER m_formAccent CONSTANT)
    // The main button (register, reset), and the send-code button beside the code field.
    Q_PROPERTY(QColor formButton MEMBER m_formButton CONSTANT)
    Q_PROPERTY(QColor formSendButton MEMBER m_formSendButton CONSTANT)
    // The ring around a button that has the keyboard focus.
    Q_PROPERTY(QColor formFocusRing MEMBER m_formFocusRing CONSTANT)

    // Filled buttons of every screen.
    // A button that cannot be pressed now (the send-code button while it counts down);
    // grey in both themes.
    Q_PROPERTY(QColor disabledButton MEMBER m_disabledButton CONSTANT)
    // Label and progress indicator on a filled button; white in both themes.
    Q_PROPERTY(QColor onButton MEMBER m_onButton CONSTANT)

    // The sign-in screen: everything sits on a darkened photograph, the same in both themes.
    // Behind the photograph, before it is drawn.
    Q_PROPERTY(QColor photoBackdrop MEMBER m_photoBackdrop CONSTANT)
    // The black layer at 40% that darkens the photograph.
    Q_PROPERTY(QColor photoScrim MEMBER m_photoScrim CONSTANT)
    // Text and links on the photograph: white, the secondary lines slightly less so.
    Q_PROPERTY(QColor onPhoto MEMBER m_onPhoto CONSTANT)
    Q_PROPERTY(QColor onPhotoMuted MEMBER m_onPhotoMuted CONSTANT)
    // The soft shadow under the app name.
    Q_PROPERTY(QColor photoTextShadow MEMBER m_photoTextShadow CONSTANT)
    // The frosted card: a faint white over the blurred photograph, and its edge.
    Q_PROPERTY(QColor frostedFill MEMBER m_frostedFill CONSTANT)
    Q_PROPERTY(QColor frostedBorder MEMBER m_frostedBorder CONSTANT)
    // The sign-in button: green, darker while hovered and pressed.
    Q_PROPERTY(QColor signInButton MEMBER m_signInButton CONSTANT)
    Q_PROPERTY(QColor signInButtonHovered MEMBER m_signInButtonHovered CONSTANT)
    Q_PROPERTY(QColor signInButtonPressed MEMBER m_signInButtonPressed CONSTANT)

    // A text field on a white fill (IconTextField's own look, the sign-in card's fields and
    // their drop-down), the same in both themes.
    Q_PROPERTY(QColor fieldFill MEMBER m_fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldBorder MEMBER m_fieldBorder CONSTANT)
    // The focused field's border.
    Q_PROPERTY(QColor fieldFocus MEMBER m_fieldFocus CONSTANT)
    Q_PROPERTY(QColor fieldIcon MEMBER m_fieldIcon CONSTANT)
    Q_PROPERTY(QColor fieldText MEMBER m_fieldText CONSTANT)
    // The field's label, in its place or floated above the text.
    Q_PROPERTY(QColor fieldLabel MEMBER m_fieldLabel CONSTANT)
    // Selected text: its highlight and the text on it.
    Q_PROPERTY(QColor fieldSelection MEMBER m_fieldSelection CONSTANT)
    Q_PROPERTY(QColor onFieldSelection MEMBER m_onFieldSelection CONSTANT)

    // State words (online, signal, battery, memory card), by their StatusLevel; read them
    // through statusColor(). Good is green and attention red in both themes; offline is
    // grey, a lighter grey in the dark theme.
    Q_PROPERTY(QColor statusGood MEMBER m_statusGood CONSTANT)
    Q_PROPERTY(QColor statusAttention MEMBER m_statusAttention CONSTANT)
    Q_PROPERTY(QColor statusOffline MEMBER m_statusOffline CONSTANT)

    // Snack messages by their kind: dark grey, green for a success, red accent for a
    // failure, with white text; the same in both themes.
    Q_PROPERTY(QColor snackDefault MEMBER m_snackDefault CONSTANT)
    Q_PROPERTY(QColor snackSuccess MEMBER m_snackSuccess CONSTANT)
    Q_PROPERTY(QColor snackError MEMBER m_snackError CONSTANT)
    Q_PROPERTY(QColor onSnack MEMBER m_onSnack CONSTANT)

    // A camera on the map, the same in both themes: the red pin and the camera symbol on
    // it, and the name plate above it (its fill, edge, shadow and text).
    Q_PROPERTY(QColor markerPin MEMBER m_markerPin CONSTANT)
    Q_PROPERTY(QColor onMarkerPin MEMBER m_onMarkerPin CONSTANT)
    Q_PROPERTY(QColor markerPlate MEMBER m_markerPlate CONSTANT)
    Q_PROPERTY(QColor markerPlateBorder MEMBER m_markerPlateBorder CONSTANT)
    Q_PROPERTY(QColor markerPlateShadow MEMBER m_markerPlateShadow CONSTANT)
    Q_PROPERTY(QColor markerLabel MEMBER m_markerLabel CONSTANT)

    // The desktop home window.
    // The sidebar: brand indigo (the neutral dark surface in the dark theme), with white
    // text and icons on it.
    Q_PROPERTY(QColor sidebar MEMBER m_sidebar CONSTANT)
    Q_PROPERTY(QColor onSidebar MEMBER m_onSidebar CONSTANT)
    // The highlighted navigation item: a light veil over the sidebar, its thin border, and
    // the small dot at its end.
    Q_PROPERTY(QColor sidebarHighlight MEMBER m_sidebarHighlight CONSTANT)
    Q_PROPERTY(QColor sidebarHighlightBorder MEMBER m_sidebarHighlightBorder CONSTANT)
    Q_PROPERTY(QColor sidebarDot MEMBER m_sidebarDot CONSTANT)
    // The camera panel over the map: nearly opaque, light or dark by the theme.
    Q_PROPERTY(QColor panelBackground MEMBER m_panelBackground CONSTANT)
    // Camera rows: the faint tint of the primary colour behind a camera's picture, and the
    // blue letter the phone-style row shows while the picture loads.
    Q_PROPERTY(QColor cameraPictureTint MEMBER m_cameraPictureTint CONSTANT)
    Q_PROPERTY(QColor cameraPictureLetter MEMBER m_cameraPictureLetter CONSTANT)
    // The phone-style home's wide button over the map: a white, slightly see-through face
    // with indigo text, in both themes.
    Q_PROPERTY(QColor mapButton MEMBER m_mapButton CONSTANT)
    Q_PROPERTY(QColor onMapButton MEMBER m_onMapButton CONSTANT)
    // The gallery and the media preview: photos and videos on their own backdrop.
    // A tile whose picture is not there (yet): light grey, a dark grey in the dark theme;
    // and the progress indicator and broken-picture icon on it.
    Q_PROPERTY(QColor mediaPlaceholder MEMBER m_mediaPlaceholder CONSTANT)
    Q_PROPERTY(QColor onMediaPlaceholder MEMBER m_onMediaPlaceholder CONSTANT)
    // Marks and text over a picture (the play icon, the HD label's letters, the preview's
    // title bar and arrows); white in both themes.
    Q_PROPERTY(QColor onMedia MEMBER m_onMedia CONSTANT)
    // The dark translucent shade under marks on a picture (the downloaded mark, the arrow
    // buttons), and the layer over the preview while it is busy; the same in both themes.
    Q_PROPERTY(QColor mediaShade MEMBER m_mediaShade CONSTANT)
    // The dark end of the gradient under the preview's bottom lines.
    Q_PROPERTY(QColor mediaGradient MEMBER m_mediaGradient CONSTANT)
    // The preview's page and the full-screen views: black in both themes.
    Q_PROPERTY(QColor mediaBackdrop MEMBER m_mediaBackdrop CONSTANT)
    // The red "HD" label of an item with a high-definition copy.
    Q_PROPERTY(QColor mediaHdBadge MEMBER m_mediaHdBadge CONSTANT)
    // The selection marker: blue with a white check when selected, white when not.
    Q_PROPERTY(QColor mediaSelected MEMBER m_mediaSelected CONSTANT)
    Q_PROPERTY(QColor mediaUnselected MEMBER m_mediaUnselected CONSTANT)
    // The green check of a downloaded item.
    Q_PROPERTY(QColor mediaDownloaded MEMBER m_mediaDownloaded CONSTANT)
    // The gallery's own accent on its surfaces: the Select/Cancel button and the chosen
    // tab; brand indigo, a light indigo on the dark theme where the brand's is too dark.
    Q_PROPERTY(QColor mediaAccent MEMBER m_mediaAccent CONSTANT)
    // The action bar of selection mode: red delete, blue download, green share, and the
    // select-all button dark (light grey on the dark theme).
    Q_PROPERTY(QColor galleryDelete MEMBER m_galleryDelete CONSTANT)
    Q_PROPERTY(QColor galleryDownload MEMBER m_galleryDownload CONSTANT)
    Q_PROPERTY(QColor galleryShare MEMBER m_galleryShare CONSTANT)
    Q_PROPERTY(QColor gallerySelectAll MEMBER m_gallerySelectAll CONSTANT)
    // The live view: the picture's black page with its white title, progress indicator and
    // (slightly dimmed) connecting text, and its red error text, the same in both themes;
    // the bar below the picture, white in the light theme and dark grey in the dark one,
    // with its button's icon (deep indigo, white) and label (near-black, white).
    Q_PROPERTY(QColor liveBackground MEMBER m_liveBackground CONSTANT)
    Q_PROPERTY(QColor onLive MEMBER m_onLive CONSTANT)
    Q_PROPERTY(QColor onLiveMuted MEMBER m_onLiveMuted CONSTANT)
    Q_PROPERTY(QColor liveError MEMBER m_liveError CONSTANT)
    Q_PROPERTY(QColor liveBar MEMBER m_liveBar CONSTANT)
    Q_PROPERTY(QColor liveBarIcon MEMBER m_liveBarIcon CONSTANT)
    Q_PROPERTY(QColor liveBarLabel MEMBER m_liveBarLabel CONSTANT)
    // The account pages (profile, user info, about, password and phone change) and the
    // desktop profile view.
    // Behind a pushed account page: light grey, dark grey in the dark theme.
    Q_PROPERTY(QColor accountPage MEMBER m_accountPage CONSTANT)
    // Behind the desktop window's views and the about page there: a very light grey-blue,
    // near-black in the dark theme.
    Q_PROPERTY(QColor desktopPage MEMBER m_desktopPage CONSTANT)
    // The rounded cards that hold the tiles and rows.
    Q_PROPERTY(QColor accountCard MEMBER m_accountCard CONSTANT)
    // Grey secondary text: tile subtitles, the values of the user-info rows, descriptions.
    Q_PROPERTY(QColor mutedText MEMBER m_mutedText CONSTANT)
    // The logout tile's label and icon: red.
    Q_PROPERTY(QColor destructive MEMBER m_destructive CONSTANT)
    // The profile page's header: a blue gradient from the top left to the bottom right,
    // and the white name and the slightly dimmed phone number on it.
    Q_PROPERTY(QColor profileHeaderStart MEMBER m_profileHeaderStart CONSTANT)
    Q_PROPERTY(QColor profileHeaderEnd MEMBER m_profileHeaderEnd CONSTANT)
    Q_PROPERTY(QColor onProfileHeader MEMBER m_onProfileHeader CONSTANT)
    Q_PROPERTY(QColor onProfileHeaderMuted MEMBER m_onProfileHeaderMuted CONSTANT)
    // An avatar without a picture: a light-grey circle with a grey person; the same in
    // both themes.
    Q_PROPERTY(QColor avatarPlaceholder MEMBER m_avatarPlaceholder CONSTANT)
    Q_PROPERTY(QColor onAvatarPlaceholder MEMBER m_onAvatarPlaceholder CONSTANT)
    // The small blue circle with the camera on the user-info avatar; the same in both.
    Q_PROPERTY(QColor avatarBadge MEMBER m_avatarBadge CONSTANT)
    // The deep-indigo square with the program's symbol on the about page; both themes.
    Q_PROPERTY(QColor brandMark MEMBER m_brandMark CONSTANT)
    // The confirm buttons of the password change (deep indigo) and the phone change (green).
    Q_PROPERTY(QColor changePasswordButton MEMBER m_changePasswordButton CONSTANT)
    Q_PROPERTY(QColor changePhoneButton MEMBER m_changePhoneButton CONSTANT)
    // A tile under the mouse or the keyboard focus, and a tile being pressed: a faint
    // dark veil, a faint light one in the dark theme.
    Q_PROPERTY(QColor tileHovered MEMBER m_tileHovered CONSTANT)
    Q_PROPERTY(QColor tilePressed MEMBER m_tilePressed CONSTANT)
    // Behind a modal dialog: a dark shade in both themes.
    Q_PROPERTY(QColor dialogShade MEMBER m_dialogShade CONSTANT)
    // A highlighted notice (the restart hint of the add camera page and of the add device
    // form): an orange-tinted box and its information symbol.
    Q_PROPERTY(QColor noticeFill MEMBER m_noticeFill CONSTANT)
    Q_PROPERTY(QColor noticeIcon MEMBER m_noticeIcon CONSTANT)
    // The camera configuration pages.
    // Buttons that destroy (format, unbind: red) or cost data (clear the gallery: orange),
    // and the confirming buttons of their dialogs; their labels are onButton.
    Q_PROPERTY(QColor dangerButton MEMBER m_dangerButton CONSTANT)
    Q_PROPERTY(QColor warningButton MEMBER m_warningButton CONSTANT)
    // A framed message box or strip that warns (the sync notice, a refused upgrade): orange
    // fill, border, and the text and symbol on it.
    Q_PROPERTY(QColor warningFill MEMBER m_warningFill CONSTANT)
    Q_PROPERTY(QColor warningBorder MEMBER m_warningBorder CONSTANT)
    Q_PROPERTY(QColor onWarningFill MEMBER m_onWarningFill CONSTANT)
    // The same for good news (an upgrade request sent): light green, green border.
    Q_PROPERTY(QColor successFill MEMBER m_successFill CONSTANT)
    Q_PROPERTY(QColor successBorder MEMBER m_successBorder CONSTANT)
    Q_PROPERTY(QColor onSuccessFill MEMBER m_onSuccessFill CONSTANT)
    // The light blue card of notes on the firmware page, and its text and symbol.
    Q_PROPERTY(QColor infoFill MEMBER m_infoFill CONSTANT)
    Q_PROPERTY(QColor onInfoFill MEMBER m_onInfoFill CONSTANT)
    // The device status bars (signal, batteries): the track, and the fill above a fifth and
    // up to half (orange) and up to a fifth (red); above half it is statusGood.
    Q_PROPERTY(QColor barTrack MEMBER m_barTrack CONSTANT)
    Q_PROPERTY(QColor barWarning MEMBER m_barWarning CONSTANT)
    Q_PROPERTY(QColor barCritical MEMBER m_barCritical CONSTANT)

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

    QColor m_formPage;
    QColor m_onFormPage;
    QColor m_formCard;
    QColor m_formTitle;
    QColor m_formSubtitle;
    QColor m_formField;
    QColor m_formFieldBorder;
    QColor m_formText;
    QColor m_formHint;
    QColor m_formAccent;
    QColor m_formButton;
    QColor m_formSendButton;
    QColor m_formFocusRing;
    QColor m_disabledButton;
    QColor m_onButton;
    QColor m_photoBackdrop;
    QColor m_photoScrim;
    QColor m_onPhoto;
    QColor m_onPhotoMuted;
    QColor m_photoTextShadow;
    QColor m_frostedFill;
    QColor m_frostedBorder;
    QColor m_signInButton;
    QColor m_signInButtonHovered;
    QColor m_signInButtonPressed;
    QColor m_fieldFill;
    QColor m_fieldBorder;
    QColor m_fieldFocus;
    QColor m_fieldIcon;
    QColor m_fieldText;
    QColor m_fieldLabel;
    QColor m_fieldSelection;
    QColor m_onFieldSelection;
    QColor m_statusGood;
    QColor m_statusAttention;
    QColor m_statusOffline;
    QColor m_snackDefault;
    QColor m_snackSuccess;
    QColor m_snackError;
    QColor m_onSnack;
    QColor m_markerPin;
    QColor m_onMarkerPin;
    QColor m_markerPlate;
    QColor m_markerPlateBorder;
    QColor m_markerPlateShadow;
    QColor m_markerLabel;
    QColor m_sidebar;
    QColor m_onSidebar;
    QColor m_sidebarHighlight;
    QColor m_sidebarHighlightBorder;
    QColor m_sidebarDot;
    QColor m_panelBackground;
    QColor m_cameraPictureTint;
    QColor m_cameraPictureLetter;
    QColor m_mapButton;
    QColor m_onMapButton;
    QColor m_mediaPlaceholder;
    QColor m_onMediaPlaceholder;
    QColor m_onMedia;
    QColor m_mediaShade;
    QColor m_mediaGradient;
    QColor m_mediaBackdrop;
    QColor m_mediaHdBadge;
    QColor m_mediaSelected;
    QColor m_mediaUnselected;
    QColor m_mediaDownloaded;
    QColor m_mediaAccent;
    QColor m_galleryDelete;
    QColor m_galleryDownload;
    QColor m_galleryShare;
    QColor m_gallerySelectAll;
    QColor m_liveBackground;
    QColor m_onLive;
    QColor m_onLiveMuted;
    QColor m_liveError;
    QColor m_liveBar;
    QColor m_liveBarIcon;
    QColor m_liveBarLabel;
    QColor m_accountPage;
    QColor m_desktopPage;
    QColor m_accountCard;
    QColor m_mutedText;
    QColor m_destructive;
    QColor m_profileHeaderStart;
    QColor m_profileHeaderEnd;
    QColor m_onProfileHeader;
    QColor m_onProfileHeaderMuted;
    QColor m_avatarPlaceholder;
    QColor m_onAvatarPlaceholder;
    QColor m_avatarBadge;
    QColor m_brandMark;
    QColor m_changePasswordButton;
    QColor m_changePhoneButton;
    QColor m_tileHovered;
    QColor m_tilePressed;
    QColor m_dialogShade;
    QColor m_noticeFill;
    QColor m_noticeIcon;
    QColor m_dangerButton;
    QColor m_warningButton;
    QColor m_warningFill;
    QColor m_warningBorder;
    QColor m_onWarningFill;
    QColor m_successFill;
    QColor m_successBorder;
    QColor m_onSuccessFill;
    QColor m_infoFill;
    QColor m_onInfoFill;
    QColor m_barTrack;
    QColor m_barWarning;
    QColor m_barCritical;
};

Q_DECLARE_METATYPE(AppColorScheme)
