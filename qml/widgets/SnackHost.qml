import QtQuick
import QtQuick.Controls
import Zeroziz

// Shows the program's snack messages (SnackQueue) at the bottom of the window:
// the default dark grey, green for a success, red accent for a failure. Texts
// may come from the cloud, so they are shown as plain text.
Item {
    id: host

    // Kept clear at the bottom of the window: a control of the page under the message that
    // the user may want while it shows.
    property real bottomInset: 0
    // What is on screen; kept while the message fades out.
    property string shownText
    property string shownKind: "default"

    function colorFor(kind) {
        if (kind === "success")
            return AppPalette.colors.success
        if (kind === "error")
            return AppPalette.colors.dangerAccent
        return AppPalette.colors.snack
    }

    function takeCurrent() {
        if (SnackQueue.visible) {
            shownText = SnackQueue.text
            shownKind = SnackQueue.kind
        }
    }

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: bar.height + 24 + bottomInset
    z: 100

    Connections {
        target: SnackQueue
        function onCurrentChanged() { host.takeCurrent() }
    }
    Component.onCompleted: takeCurrent()

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.bottomInset + (SnackQueue.visible ? 16 : 0)
        width: Math.min(host.width - 32, Math.max(message.implicitWidth + 48, 320), 640)
        height: message.implicitHeight + 28
        radius: 8
        color: host.colorFor(host.shownKind)
        opacity: SnackQueue.visible ? 1 : 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 180 } }
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.shownText

        Label {
            id: message
            objectName: "snackText"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            verticalAlignment: Text.AlignVCenter
            text: host.shownText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.colors.onFill
            font.pixelSize: 15
        }

        TapHandler {
            onTapped: SnackQueue.dismiss()
        }
    }
}
