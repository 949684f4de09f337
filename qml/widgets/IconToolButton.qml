import QtQuick
import QtQuick.Controls
import Zeroziz

// A flat button that shows only a symbol: its tooltip is its label, and so its accessible
// name. The tooltip gives way to a menu the button opens (`menuOpen`).
ToolButton {
    id: button

    property string iconName
    property real iconSize: 24
    property color iconColor: AppPalette.colors.onSurface
    property string tip
    property bool menuOpen: false

    Accessible.name: tip
    ToolTip.visible: (hovered || visualFocus) && !menuOpen
    ToolTip.text: tip
    ToolTip.delay: 500
    contentItem: AppIcon {
        name: button.iconName
        size: button.iconSize
        color: button.iconColor
    }
}
