pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Asks the cloud to have a camera download and install firmware over the air: the camera's
// name, IMEI and current firmware version, one button that sends the request, its outcome,
// and notes about the upgrade. It hands nothing back.
//
//   Navigator.open("OTAUpgradeScreen", { imei: imei, cameraName: name })
Page {
    id: page
    objectName: "otaUpgradeScreen"

    property string imei
    property string cameraName

    title: AppLocalizations.otaUpgrade

    Component.onCompleted: controller.load()
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.surfaceContainerLowest
    }

    header: PageTitleBar {
        title: page.title
        onBackClicked: {
            controller.leave()
            Navigator.close(page)
        }
    }

    FirmwareUpgradeController {
        id: controller
        imei: page.imei
    }

    component InfoLine: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 15
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: container.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: container
            width: flick.width

            Item {
                implicitHeight: column.implicitHeight + 40

                ColumnLayout {
                    id: column
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 20

                    Rectangle {
                        objectName: "deviceCard"
                        Layout.fillWidth: true
                        implicitHeight: deviceLines.implicitHeight + 32
                        radius: 12
                        color: AppPalette.colors.surfaceContainerLow
                        border.width: 1
                        border.color: AppPalette.colors.outlineVariant

                        ColumnLayout {
                            id: deviceLines
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 8
                            Label {
                                text: AppLocalizations.deviceInfo
                                textFormat: Text.PlainText
                                font.pixelSize: 17
                                font.bold: true
                            }
                            InfoLine {
                                objectName: "nameLine"
                                text: AppLocalizations.deviceName + ": " + page.cameraName
                            }
                            InfoLine {
                                objectName: "imeiLine"
                                text: AppLocalizations.imei + ": " + page.imei
                            }
                            InfoLine {
                                objectName: "versionLine"
                                text: AppLocalizations.currentVersion + ": " + controller.versionLine
                            }
                        }
                    }

                    // The outcome: green for a request sent, orange otherwise.
                    Rectangle {
                        objectName: "messageBox"
                        visible: controller.outcome !== ""
                        Layout.fillWidth: true
                        implicitHeight: messageText.implicitHeight + 28
                        radius: 10
                        color: controller.outcomeIsSuccess ? AppPalette.colors.successFill : AppPalette.colors.warningFill
                        border.width: 1
                        border.color: controller.outcomeIsSuccess ? AppPalette.colors.success
                                                            : AppPalette.colors.warning

                        Label {
                            id: messageText
                            objectName: "messageText"
                            x: 14
                            y: 14
                            width: parent.width - 28
                            text: controller.outcome
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: controller.outcomeIsSuccess ? AppPalette.colors.onSuccessFill
                                                         : AppPalette.colors.onWarningFill
                            font.pixelSize: 15
                        }
                    }

                    FilledButton {
                        id: upgradeButton
                        objectName: "upgradeButton"
                        Layout.fillWidth: true
                        radius: 10
                        enabled: !controller.busy
                        showsProgress: controller.busy
                        progressName: "upgradeProgress"
                        iconName: "upgrade"
                        text: AppLocalizations.checkForUpdates
                        onClicked: controller.startUpgrade()
                    }

                    Rectangle {
                        objectName: "notesCard"
                        Layout.fillWidth: true
                        implicitHeight: notes.implicitHeight + 32
                        radius: 12
                        color: AppPalette.colors.infoFill

                        ColumnLayout {
                            id: notes
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 8
                            RowLayout {
                                spacing: 8
                                AppIcon {
                                    name: "info"
                                    size: 22
                                    color: AppPalette.colors.onInfoFill
                                }
                                Label {
                                    text: AppLocalizations.importantNotes
                                    textFormat: Text.PlainText
                                    color: AppPalette.colors.onInfoFill
                                    font.pixelSize: 16
                                    font.bold: true
                                }
                            }
                            Repeater {
                                model: [AppLocalizations.upgradeTime, AppLocalizations.ensureBattery,
                                        AppLocalizations.doNotPowerOff, AppLocalizations.autoRestart]
                                InfoLine {
                                    required property string modelData
                                    text: "• " + modelData
                                    color: AppPalette.colors.onInfoFill
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
