import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The flat title bar of a pushed page: a back arrow, the title, and the page's own
// controls at the right end (its children).
ToolBar {
    id: bar

    property string title
    default property alias actions: actionRow.data

    signal backClicked()

    Material.background: AppPalette.colors.surface
    Material.foreground: AppPalette.colors.onSurface
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        spacing: 4

        ToolButton {
            objectName: "backButton"
            Accessible.name: AppLocalizations.fixed.back
            contentItem: AppIcon {
                name: "back"
                color: AppPalette.colors.onSurface
                size: 24
            }
            onClicked: bar.backClicked()
        }
        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppPalette.colors.onSurface
            font.pixelSize: 20
            font.bold: true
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
        color: AppPalette.colors.outlineVariant
    }
}
