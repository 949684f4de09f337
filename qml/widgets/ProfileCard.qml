import QtQuick
import QtQuick.Layouts
import Zeroziz

// A card with rounded corners that holds tiles (ProfileTile) one below the
// other, separated by TileDivider lines.
Rectangle {
    id: card

    default property alias tiles: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 8
    radius: 12
    color: AppPalette.colors.card
    border.width: 1
    border.color: AppPalette.colors.outlineVariant

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 4
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        spacing: 0
    }
}
