import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The flat title bar of every opened page: a back arrow, the title, and the page's own
// controls at the right end (its children), in the colours given (the theme's surface
// by default; "transparent" lets the page show through), with a hairline under it
// unless `divider` is off. The page closes itself on `backClicked`. The back arrow's
// accessible name, and tooltip, is `backName`.
ToolBar {
    id: bar

    property string title
    property color backgroundColor: AppPalette.colors.surface
    property color foregroundColor: AppPalette.colors.onSurface
    property bool divider: true
    property string backName: AppLocalizations.back
    property string titleName: "pageTitle"
    property int titleSize: 20
    property int titleWeight: Font.Bold
    property real titleOpacity: 1
    default property alias actions: actionRow.data

    signal backClicked()

    Material.background: backgroundColor
    Material.foreground: foregroundColor
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        spacing: 4

        IconToolButton {
            objectName: "backButton"
            iconName: "back"
            tip: bar.backName
            iconColor: bar.foregroundColor
            onClicked: bar.backClicked()
        }
        Label {
            objectName: bar.titleName
            Layout.fillWidth: true
            visible: bar.title !== ""
            opacity: bar.titleOpacity
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: bar.foregroundColor
            font.pixelSize: bar.titleSize
            font.weight: bar.titleWeight
        }
        Item {
            Layout.fillWidth: true
            visible: bar.title === ""
        }
        RowLayout {
            id: actionRow
            spacing: 0
        }
    }

    // The hairline between the bar and the page.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        visible: bar.divider
        color: AppPalette.colors.outlineVariant
    }
}
