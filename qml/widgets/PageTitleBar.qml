import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The flat title bar of a pushed page: a back arrow, the title, and the page's own
// controls at the right end (its children), in the colours given (the theme's
// surface by default). The page closes itself on `backClicked`.
ToolBar {
    id: bar

    property string title
    property color backgroundColor: AppPalette.colors.surface
    property color foregroundColor: AppPalette.colors.onSurface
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
            tip: AppLocalizations.back
            iconColor: bar.foregroundColor
            onClicked: bar.backClicked()
        }
        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: bar.foregroundColor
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
