import QtQuick
import QtQuick.Layouts
import Zeroziz

// The thin line between two tiles of a card, indented past the tiles' icons.
Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 56
    implicitHeight: 1
    color: AppPalette.colors.outlineVariant
}
