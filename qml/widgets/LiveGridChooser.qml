pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Before the live grid opens: how many views (2, 4 or 9) and which cameras, the camera
// that was selected first and the grid filled up with the online ones (LiveGridChoice).
// `chooseFor(imeis)` opens it; "Watch" opens the grid page on the window's page stack.
Dialog {
    id: dialog
    objectName: "liveGridChooser"

    function chooseFor(imeis) {
        choice.preselect(imeis || [])
        open()
    }

    function _watch() {
        const cameras = choice.chosenCameras()
        if (cameras.length === 0)
            return
        close()
        Navigator.open("LiveGridScreen", { cameras: cameras, gridSize: choice.gridSize })
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 48)
    modal: true
    focus: true
    title: AppLocalizations.liveGridChoose
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    LiveGridChoice {
        id: choice
        cameras: CameraProvider
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            spacing: 4
            Repeater {
                model: [2, 4, 9]
                delegate: RadioButton {
                    required property int modelData
                    objectName: "gridSize" + modelData
                    text: AppLocalizations.liveGridViews.arg(modelData)
                    Accessible.name: text
                    checked: choice.gridSize === modelData
                    onClicked: choice.gridSize = modelData
                }
            }
        }
        Label {
            Layout.fillWidth: true
            visible: choice.full
            text: AppLocalizations.liveGridFull.arg(choice.gridSize)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.colors.muted
            font.pixelSize: 13
        }
        Label {
            Layout.fillWidth: true
            visible: choice.choices.length === 0
            text: AppLocalizations.liveGridNoCameras
            textFormat: Text.PlainText
            color: AppPalette.colors.muted
        }
        ListView {
            objectName: "liveGridCameraList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: Math.min(contentHeight, 360)
            clip: true
            model: choice.choices
            ScrollBar.vertical: ScrollBar {}
            delegate: CheckDelegate {
                required property var modelData
                objectName: "liveGridCamera_" + modelData.imei
                width: ListView.view.width
                text: modelData.online ? modelData.name
                                       : modelData.name + " · " + AppLocalizations.liveGridOffline
                readonly property bool chosen: choice.revision >= 0 && choice.isChosen(modelData.imei)
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: chosen
                // The choice decides: a click asks it, the box shows what it holds.
                checkable: false
                checked: chosen
                enabled: chosen || !choice.full
                onClicked: choice.toggle(modelData.imei)
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "liveGridCancel"
            text: AppLocalizations.cancel
            Accessible.name: text
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "liveGridWatch"
            text: AppLocalizations.liveGridWatch
            Accessible.name: text
            flat: true
            enabled: choice.chosenCount > 0
            onClicked: dialog._watch()
        }
    }
}
