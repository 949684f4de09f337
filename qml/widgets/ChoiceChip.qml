import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// One choice of a row of them (all / unseen / favourites, visits / captures): checked when
// `current` is its `value`, on the theme's tonal container then, readable in both themes.
Button {
    id: chip

    property int value
    property int current

    // Checked by `current` alone: a click asks for the choice, the owner sets `current`.
    checkable: false
    checked: current === value
    flat: true
    topInset: 4
    bottomInset: 4
    leftPadding: 12
    rightPadding: 12
    implicitHeight: 40
    font.pixelSize: 13
    font.bold: checked
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Material.foreground: checked ? AppPalette.colors.onPrimaryContainer : AppPalette.colors.onSurface
    background: Rectangle {
        radius: 4
        color: chip.checked ? AppPalette.colors.primaryContainer
                            : chip.hovered ? AppPalette.colors.hover : "transparent"
        border.width: 1
        border.color: chip.checked ? AppPalette.colors.primary : AppPalette.colors.outlineVariant
    }
}
