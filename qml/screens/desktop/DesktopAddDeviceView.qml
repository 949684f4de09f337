pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The desktop home's add device view: a form for the IMEI or serial number and
// the name of a camera to bind. The fields start empty each time the view is
// shown; the home checks them, binds the camera and says how it went.
Item {
    id: view

    property bool busy: false
    readonly property alias imei: imeiField.text
    readonly property alias name: nameField.text

    signal submitted(string imei, string name)

    objectName: "addDeviceView"

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 40
            y: 32
            width: parent.width - 80
            spacing: 0

            Label {
                objectName: "addDeviceTitle"
                text: AppLocalizations.addCamera
                textFormat: Text.PlainText
                font.pixelSize: 26
                font.bold: true
                Layout.bottomMargin: 28
            }

            // The form, at most 600 wide, centred under the title.
            Pane {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 600
                padding: 28

                background: Rectangle {
                    radius: 16
                    color: AppPalette.colors.surfaceContainerLow
                    border.width: 1
                    border.color: AppPalette.colors.outlineVariant
                }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    Label {
                        text: AppLocalizations.enterCameraInfo
                        textFormat: Text.PlainText
                        font.pixelSize: 19
                        font.bold: true
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        text: AppLocalizations.addCameraHint
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: AppPalette.colors.onSurfaceVariant
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 24
                        wrapMode: Text.Wrap
                    }

                    // The symbol only marks the field: this view offers no scanning.
                    IconTextField {
                        id: imeiField
                        objectName: "imeiField"
                        Layout.fillWidth: true
                        label: AppLocalizations.imeiOrSerial
                        iconName: "qrScan"
                        onAccepted: nameField.forceActiveFocus()
                    }
                    IconTextField {
                        id: nameField
                        objectName: "cameraNameField"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        label: AppLocalizations.cameraName
                        iconName: "camera"
                        onAccepted: {
                            if (submit.enabled)
                                submit.clicked()
                        }
                    }

                    Rectangle {
                        objectName: "restartNotice"
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        implicitHeight: notice.implicitHeight + 24
                        radius: 10
                        color: AppPalette.colors.warningFill

                        RowLayout {
                            id: notice
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 10
                            AppIcon {
                                Layout.alignment: Qt.AlignTop
                                name: "info"
                                size: 20
                                color: AppPalette.colors.onWarningFill
                            }
                            Label {
                                Layout.fillWidth: true
                                text: AppLocalizations.restartCameraHint
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    FilledButton {
                        id: submit
                        objectName: "addCameraButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        text: AppLocalizations.addCamera
                        enabled: !view.busy
                        showsProgress: view.busy
                        progressName: "addCameraBusy"
                        onClicked: view.submitted(imeiField.text, nameField.text)
                    }
                }
            }
        }
    }
}
