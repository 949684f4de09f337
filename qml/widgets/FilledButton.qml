import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// A filled button with a bold label, which shows a progress indicator in the
// label's place while `showsProgress` is set (disable it then, so it cannot be
// pressed twice). Its accessible name is its label.
Button {
    id: button

    property color fill: AppPalette.colors.primary
    property color contentColor: AppPalette.colors.onFill
    property color disabledFill: AppPalette.colors.offline
    property color focusRingColor: AppPalette.colors.secondary
    property bool showsProgress: false
    property real radius: 12

    topInset: 0
    bottomInset: 0
    leftPadding: 16
    rightPadding: 16
    implicitHeight: 52
    Accessible.name: text

    // No id under a deferred property such as contentItem: it would be built at
    // once. The item takes the size of its first child, the label.
    contentItem: Item {
        implicitWidth: Math.max(children[0].implicitWidth, 24)
        implicitHeight: children[0].implicitHeight
        Label {
            anchors.centerIn: parent
            visible: !button.showsProgress
            text: button.text
            textFormat: Text.PlainText
            color: button.contentColor
            font.pixelSize: 16
            font.bold: true
        }
        BusyIndicator {
            objectName: "buttonProgress"
            anchors.centerIn: parent
            visible: button.showsProgress
            running: visible
            implicitWidth: 32
            implicitHeight: 32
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
            color: button.down ? AppPalette.colors.fillPressed : AppPalette.colors.fillHover
        }
    }
}
