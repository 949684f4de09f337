import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// A modal dialog in the middle of the window with two buttons at its foot: the
// first closes it as rejected, the second as accepted. The accepting button is a
// text button, or a filled one in `acceptFill` for an answer that destroys or
// changes much. The buttons' accessible names are their labels; `rejectName` and
// `acceptName` are their object names.
Dialog {
    id: dialog

    property string rejectText: AppLocalizations.cancel
    property string acceptText: AppLocalizations.confirm
    property string rejectName: "rejectButton"
    property string acceptName: "acceptButton"
    property color acceptFill: "transparent"

    readonly property bool _filledAccept: acceptFill.a > 0

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    focus: true

    // The same dark shade in both themes (the style's own is light in the dark theme).
    Overlay.modal: Rectangle {
        color: AppPalette.colors.dim
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16

        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Button {
                objectName: dialog.rejectName
                text: dialog.rejectText
                flat: true
                Accessible.name: text
                onClicked: dialog.reject()
            }
            Button {
                objectName: dialog.acceptName
                visible: !dialog._filledAccept
                text: dialog.acceptText
                flat: true
                highlighted: true
                Accessible.name: text
                onClicked: dialog.accept()
            }
            FilledButton {
                objectName: dialog.acceptName
                visible: dialog._filledAccept
                implicitHeight: 40
                leftPadding: 20
                rightPadding: 20
                radius: 10
                text: dialog.acceptText
                fill: dialog.acceptFill
                onClicked: dialog.accept()
            }
        }
    }
}
