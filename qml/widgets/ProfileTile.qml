import QtQuick
import Zeroziz

// One line of a ProfileCard: a settings row with an icon, a title with an optional grey
// subtitle, an optional grey value, room for a control at the end (`trailingWidth`; the
// control is a child of the tile placed there) and a right-pointing arrow unless
// `showArrow` is off. A tappable tile emits `clicked`; one that is not (`tappable` off)
// only shows its texts. The accessible name is the title; subtitle or value describe it.
SettingsRow {
    property bool showArrow: true

    trailingIcon: showArrow ? "chevronRight" : ""
}
