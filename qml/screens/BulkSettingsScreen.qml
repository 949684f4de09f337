pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The same settings on many cameras: which settings to change and their values, then Apply,
// which goes through the cameras one after the other and shows each one's result; the
// failed ones can be tried again. Each camera keeps every setting that was not chosen.
Page {
    id: page

    // The cameras, each a map of `imei` and `name`.
    property var cameras: []

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    // Opens the hours, minutes and seconds dialog for the interval or one of the work times.
    function _openPicker(target: string) {
        picker.target = target
        picker.showsSeconds = target === "timelapseIntervalS"
        if (target === "timelapseIntervalS") {
            const seconds = controller.intervalSeconds
            picker.setValues(Math.floor(seconds / 3600), Math.floor(seconds % 3600 / 60), seconds % 60)
            picker.title = AppLocalizations.captureInterval
        } else {
            const parts = (target === "start" ? controller.workTimeStart : controller.workTimeEnd).split(":")
            picker.setValues(Number(parts[0]), Number(parts[1]), 0)
            picker.title = target === "start" ? AppLocalizations.startTime : AppLocalizations.endTime
        }
        picker.open()
    }

    function _pickerConfirmed() {
        if (picker.target === "timelapseIntervalS") {
            controller.setInterval(picker.hours, picker.minutes, picker.seconds)
            return
        }
        const start = controller.workTimeStart.split(":").map(Number)
        const end = controller.workTimeEnd.split(":").map(Number)
        if (picker.target === "start")
            controller.setWorkTime(controller.workTimeOn, picker.hours, picker.minutes, end[0], end[1])
        else
            controller.setWorkTime(controller.workTimeOn, start[0], start[1], picker.hours, picker.minutes)
    }

    function _setWorkTimeOn(on: bool) {
        const start = controller.workTimeStart.split(":").map(Number)
        const end = controller.workTimeEnd.split(":").map(Number)
        controller.setWorkTime(on, start[0], start[1], end[0], end[1])
    }

    function _resultColor(state: string): color {
        switch (state) {
        case "saved":
            return AppPalette.colors.success
        case "syncPending":
            return AppPalette.colors.warning
        case "refused":
        case "failed":
        case "notLoaded":
            return AppPalette.colors.danger
        }
        return AppPalette.colors.onSurfaceVariant
    }

    objectName: "bulkSettingsScreen"
    title: AppLocalizations.bulkTitle

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    Component.onDestruction: controller.leave()
    StackView.onRemoved: controller.leave()

    BulkSettingsController {
        id: controller
        cameras: page.cameras
        cameraList: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    header: PageTitleBar {
        title: page.title
        backgroundColor: AppPalette.colors.windowBackground
        onBackClicked: page.close()
    }

    // The box that chooses a setting, with the setting's name.
    component SettingBox: CheckBox {
        required property string setting
        objectName: "choose:" + setting
        Layout.minimumWidth: 130
        Layout.preferredWidth: 220
        Layout.maximumWidth: page.width < 600 ? -1 : 220
        text: controller.title(setting)
        Accessible.name: text
        checked: controller.chosen.length >= 0 && controller.isChosen(setting)
        onToggled: controller.setChosen(setting, checked)
    }

    // One setting's line: its box, then what sets its value; on a narrow page the value
    // goes under the box.
    component SettingLine: GridLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 56
        columns: page.width < 600 ? 1 : 2
        columnSpacing: 8
        rowSpacing: 0
    }

    // A choice list's options.
    component ChoiceEditor: ComboBox {
        required property string setting
        objectName: "value:" + setting
        Layout.fillWidth: true
        Layout.minimumWidth: 120
        Layout.preferredWidth: 200
        textRole: "label"
        model: controller.options(setting)
        currentIndex: controller.values, controller.optionIndex(setting)
        Accessible.name: controller.title(setting)
        onActivated: index => controller.chooseOption(setting, index)
    }

    component Opener: Button {
        flat: true
        Accessible.name: text
        font.pixelSize: 15
        font.capitalization: Font.MixedCase
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(scroll.availableWidth - 32, 720)
            x: (scroll.availableWidth - width) / 2
            spacing: 12

            Item {
                Layout.preferredHeight: 4
            }
            Label {
                Layout.fillWidth: true
                text: AppLocalizations.bulkHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: AppPalette.colors.onSurfaceVariant
            }

            Label {
                text: AppLocalizations.bulkSettings
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.bold: true
                color: AppPalette.colors.onSurface
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: settingsColumn.implicitHeight + 16
                radius: 12
                color: AppPalette.colors.surface
                border.width: 1
                border.color: AppPalette.colors.outlineVariant

                ColumnLayout {
                    id: settingsColumn
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 0
                    enabled: !controller.busy

                    SettingLine {
                        SettingBox {
                            setting: "workMode"
                        }
                        ChoiceEditor {
                            setting: "workMode"
                        }
                    }
                    SettingLine {
                        SettingBox {
                            setting: "timelapseIntervalS"
                        }
                        Opener {
                            objectName: "value:timelapseIntervalS"
                            text: (controller.values, controller.valueText("timelapseIntervalS"))
                            onClicked: page._openPicker("timelapseIntervalS")
                        }
                    }
                    SettingLine {
                        SettingBox {
                            setting: "photoResolution"
                        }
                        ChoiceEditor {
                            setting: "photoResolution"
                        }
                    }
                    SettingLine {
                        SettingBox {
                            setting: "recordDurationS"
                        }
                        ChoiceEditor {
                            setting: "recordDurationS"
                        }
                    }
                    SettingLine {
                        SettingBox {
                            setting: "workTime"
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 120
                            Layout.preferredWidth: 200
                            Layout.preferredHeight: implicitHeight
                            spacing: 4
                            Switch {
                                id: workTimeSwitch
                                objectName: "value:workTimeOn"
                                text: AppLocalizations.enableWorkTime
                                Accessible.name: text
                                checked: controller.workTimeOn
                                onToggled: page._setWorkTimeOn(checked)
                            }
                            Opener {
                                objectName: "value:workTimeStart"
                                visible: workTimeSwitch.checked
                                text: AppLocalizations.startTime + " " + controller.workTimeStart
                                onClicked: page._openPicker("start")
                            }
                            Opener {
                                objectName: "value:workTimeEnd"
                                visible: workTimeSwitch.checked
                                text: AppLocalizations.endTime + " " + controller.workTimeEnd
                                onClicked: page._openPicker("end")
                            }
                        }
                    }
                    SettingLine {
                        SettingBox {
                            setting: "pirSensitivity"
                        }
                        ChoiceEditor {
                            setting: "pirSensitivity"
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Label {
                    objectName: "bulkProgress"
                    Layout.fillWidth: true
                    text: AppLocalizations.bulkCameras + " (" + controller.results.length + ")"
                          + (controller.busy || controller.finishedCount > 0
                             ? " · " + AppLocalizations.bulkProgress.arg(controller.finishedCount) : "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 17
                    font.bold: true
                    color: AppPalette.colors.onSurface
                }
                Button {
                    objectName: "retryFailedButton"
                    visible: controller.failedCount > 0 && !controller.busy
                    flat: true
                    text: AppLocalizations.bulkRetryFailed
                    Accessible.name: text
                    onClicked: controller.retryFailed()
                }
                FilledButton {
                    objectName: "bulkApplyButton"
                    implicitHeight: 44
                    text: AppLocalizations.bulkApply
                    enabled: !controller.busy && controller.chosen.length > 0
                             && controller.results.length > 0
                    showsProgress: controller.busy
                    onClicked: controller.apply()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: resultsColumn.implicitHeight + 16
                Layout.bottomMargin: 24
                radius: 12
                color: AppPalette.colors.surface
                border.width: 1
                border.color: AppPalette.colors.outlineVariant

                ColumnLayout {
                    id: resultsColumn
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 0

                    Repeater {
                        model: controller.results
                        delegate: RowLayout {
                            id: resultRow
                            required property var modelData
                            objectName: "result:" + modelData.imei
                            Layout.fillWidth: true
                            Layout.minimumHeight: 44
                            spacing: 12
                            Label {
                                Layout.preferredWidth: 200
                                Layout.maximumWidth: resultsColumn.width * 0.45
                                leftPadding: 8
                                text: resultRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                color: AppPalette.colors.onSurface
                            }
                            BusyIndicator {
                                visible: resultRow.modelData.state === "working"
                                running: visible
                                implicitWidth: 24
                                implicitHeight: 24
                            }
                            Label {
                                objectName: "resultText"
                                Layout.fillWidth: true
                                text: resultRow.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                color: page._resultColor(resultRow.modelData.state)
                            }
                        }
                    }
                }
            }
        }
    }

    // The hours and minutes (and seconds, for the interval) of a setting.
    Dialog {
        id: picker
        objectName: "bulkPicker"

        property string target
        property bool showsSeconds: true
        readonly property int hours: hoursBox.value
        readonly property int minutes: minutesBox.value
        readonly property int seconds: showsSeconds ? secondsBox.value : 0

        function setValues(h: int, m: int, s: int) {
            hoursBox.value = h
            minutesBox.value = m
            secondsBox.value = s
        }

        anchors.centerIn: Overlay.overlay
        modal: true
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: page._pickerConfirmed()

        GridLayout {
            columns: 2
            columnSpacing: 12
            Label {
                text: AppLocalizations.wheelHours
                textFormat: Text.PlainText
            }
            SpinBox {
                id: hoursBox
                objectName: "pickerHours"
                from: 0
                to: 23
                editable: true
                Accessible.name: AppLocalizations.wheelHours
            }
            Label {
                text: AppLocalizations.wheelMinutes
                textFormat: Text.PlainText
            }
            SpinBox {
                id: minutesBox
                objectName: "pickerMinutes"
                from: 0
                to: 59
                editable: true
                Accessible.name: AppLocalizations.wheelMinutes
            }
            Label {
                visible: picker.showsSeconds
                text: AppLocalizations.wheelSeconds
                textFormat: Text.PlainText
            }
            SpinBox {
                id: secondsBox
                objectName: "pickerSeconds"
                visible: picker.showsSeconds
                from: 0
                to: 59
                editable: true
                Accessible.name: AppLocalizations.wheelSeconds
            }
        }
    }
}
