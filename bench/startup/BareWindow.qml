import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The reference: a Qt Quick Controls window in the Material style of the
// program's size, with a text and a button, and nothing else.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Bare window"
    Material.theme: Material.Light

    Column {
        anchors.centerIn: parent
        spacing: 16
        Label {
            text: "Bare window"
            font.pixelSize: 44
        }
        Button {
            text: "Button"
        }
    }
}
