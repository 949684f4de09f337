import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The filled button of every page: a bold label in a fill of the theme, a symbol
// before it (`iconName`; alone with `display: AbstractButton.IconOnly`), grey while
// it cannot be pressed, the theme's veils while hovered and pressed, and a ring
// while it has the keyboard. While `showsProgress` is set a progress indicator
// stands in the symbol's place, or in the label's when there is no symbol (disable
// the button then, so it cannot be pressed twice). Its accessible name is its
// label, also for a button that shows only its symbol.
Button {
    id: button

    // The colours come from this scheme; a page with a look of its own passes it.
    property appColorScheme look: AppPalette.colors
    property color fill: look.primary
    property color contentColor: look.onFill
    property color disabledFill: look.offline
    property color focusRingColor: look.secondary
    property string iconName
    property real iconSize: 24
    property bool showsProgress: false
    property string progressName: "buttonProgress"
    property real progressSize: 28
    property real radius: 12
    property int fontSize: 16

    readonly property bool _showsIcon: iconName !== "" && display !== AbstractButton.TextOnly
    readonly property bool _showsLabel: display !== AbstractButton.IconOnly

    topInset: 0
    bottomInset: 0
    leftPadding: 16
    rightPadding: 16
    implicitHeight: 52
    Accessible.name: text
    ToolTip.visible: !_showsLabel && (hovered || visualFocus)
    ToolTip.text: text
    ToolTip.delay: 500

    // No id under a deferred property such as contentItem: it would be built at
    // once. The item takes the size of its first child, the row.
    contentItem: Item {
        implicitWidth: Math.max(children[0].implicitWidth, 24)
        implicitHeight: Math.max(children[0].implicitHeight, button.progressSize)

        RowLayout {
            anchors.centerIn: parent
            spacing: 10

            Item {
                visible: button._showsIcon
                implicitWidth: button.iconSize
                implicitHeight: button.iconSize
                AppIcon {
                    anchors.fill: parent
                    visible: !button.showsProgress
                    name: button.iconName
                    size: button.iconSize
                    color: button.contentColor
                }
            }
            Label {
                visible: button._showsLabel && !(button.showsProgress && !button._showsIcon)
                text: button.text
                textFormat: Text.PlainText
                color: button.contentColor
                font.pixelSize: button.fontSize
                font.bold: true
            }
        }
        BusyIndicator {
            objectName: button.progressName
            // In the symbol's place, or the label's.
            x: button._showsIcon
               ? parent.children[0].x + (button.iconSize - width) / 2
               : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            visible: button.showsProgress
            running: visible
            implicitWidth: button.progressSize
            implicitHeight: button.progressSize
            Material.accent: button.contentColor
        }
    }
    background: Rectangle {
        radius: button.radius
        color: !button.enabled && !button.showsProgress ? button.disabledFill : button.fill
        opacity: button.showsProgress ? 0.85 : 1
        border.width: button.visualFocus ? 2 : 0
        border.color: button.focusRingColor

        // The theme's veil for what the pointer does, over whatever the fill is.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: button.enabled && (button.down || button.hovered)
            color: button.down ? button.look.fillPressed : button.look.fillHover
        }
    }
}
