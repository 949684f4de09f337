import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// One line of a ProfileCard: an icon, a title with an optional grey subtitle,
// an optional grey value, room for a control at the end (`trailingWidth`; the
// control is a child of the tile placed there) and a right-pointing arrow
// unless `showArrow` is off. A tappable tile emits
// `clicked`; one that is not (`tappable` off) only shows its texts. The
// accessible name is the title; subtitle or value describe it.
ItemDelegate {
    id: tile

    property string iconName
    property string title
    property string subtitle
    property string value
    property color iconColor: AppPalette.colors.onSurfaceVariant
    property color textColor: AppPalette.colors.onSurface
    property bool showArrow: true
    property bool tappable: true
    // The width kept free at the end of the line, before the arrow, for a
    // control (a switch) that the tile's user puts there.
    property real trailingWidth: 0

    Layout.fillWidth: true
    text: title
    hoverEnabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: 16
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitHeight: Math.max(subtitle !== "" ? 64 : 56, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.description: subtitle !== "" ? subtitle : value

    background: Rectangle {
        color: !tile.tappable ? "transparent"
             : tile.down ? AppPalette.colors.pressed
             : tile.hovered || tile.visualFocus ? AppPalette.colors.hover : "transparent"
    }

    contentItem: RowLayout {
        spacing: 0

        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            name: tile.iconName
            size: 24
            color: tile.iconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Label {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: tile.textColor
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            Label {
                objectName: "tileSubtitle"
                Layout.fillWidth: true
                visible: tile.subtitle !== ""
                text: tile.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.muted
                font.pixelSize: 13
            }
        }
        Label {
            objectName: "tileValue"
            Layout.leftMargin: 12
            Layout.maximumWidth: tile.availableWidth * 0.55
            Layout.alignment: Qt.AlignVCenter
            visible: tile.value !== ""
            text: tile.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppPalette.colors.muted
            font.pixelSize: 15
        }
        Item {
            Layout.leftMargin: 8
            visible: tile.trailingWidth > 0
            implicitWidth: tile.trailingWidth
        }
        AppIcon {
            objectName: "tileArrow"
            Layout.leftMargin: 4
            Layout.alignment: Qt.AlignVCenter
            visible: tile.showArrow
            name: "chevronRight"
            size: 20
            color: AppPalette.colors.muted
        }
    }
}
