pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// One camera's capture settings as the cloud keeps them, edited in a working copy and sent
// back whole by Save; the camera's name and position; and the four maintenance commands at
// the foot. Nothing is sent while the user edits; leaving drops the edits.
//
//   Navigator.open("CameraSettingsScreen", {
//       imei: camera.bindImei, cameraName: camera.settingsName, latitude: camera.latitude,
//       longitude: camera.longitude, locationName: camera.locationName })   // camera: a cameraView
//
// `finished(true)` is emitted as the page closes after a successful save or unbind; leaving
// it emits nothing.
Page {
    id: page
    objectName: "cameraSettingsScreen"

    // The camera record's `bindImei`, sent as `imei` in every request of the page.
    property string imei
    // The camera's name as the list has it; the empty text when it has none.
    property string cameraName
    // The stored position, each a number or undefined; the place name, a text or undefined.
    property var latitude
    property var longitude
    property var locationName

    signal finished(bool result)

    // The working copy as the page shows it.
    readonly property settingsView settings: controller.settings

    function _close(result) {
        controller.leave()
        if (result)
            page.finished(true)
        Navigator.close(page)
    }

    function _openLocationPicker() {
        Navigator.open("LocationPickerScreen", {
            imei: page.imei,
            latitude: controller.pickerLatitude,
            longitude: controller.pickerLongitude
        }, {
            finished: result => {
                if (result)
                    controller.locationStored()
            }
        })
    }

    function _copyCoordinates() {
        const coordinates = controller.copyCoordinates()
        if (coordinates !== "")
            SystemClipboard.setText(coordinates)
    }

    function _openIntervalPicker() {
        hoursWheel.currentIndex = page.settings.intervalHours
        minutesWheel.currentIndex = page.settings.intervalMinutes
        secondsWheel.currentIndex = page.settings.intervalSeconds
        intervalPicker.open()
    }

    function _confirmInterval() {
        controller.confirmInterval(hoursWheel.currentIndex, minutesWheel.currentIndex,
                                   secondsWheel.currentIndex)
        intervalPicker.close()
    }

    function _openTimePicker(key, title) {
        const minutes = controller.clockMinutes()
        timePicker.key = key
        timePicker.title = title
        timeHourWheel.currentIndex = Math.floor(minutes / 60)
        timeMinuteWheel.currentIndex = minutes % 60
        timePicker.open()
    }

    title: AppLocalizations.cameraSettings

    Component.onCompleted: {
        nameField.text = cameraName
        controller.load()
    }
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.surfaceContainerLowest
    }

    header: PageTitleBar {
        title: page.title
        onBackClicked: page._close(false)

        ToolButton {
            objectName: "saveButton"
            text: AppLocalizations.save
            enabled: !controller.loading
            Accessible.name: text
            onClicked: controller.save(nameField.text)
        }
    }

    CameraSettingsController {
        id: controller
        objectName: "settingsController"
        imei: page.imei
        cameraName: page.cameraName
        cameras: CameraProvider
        latitude: page.latitude
        longitude: page.longitude
        locationName: page.locationName
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onConfirmationRequested: command => confirmDialog.askAbout(command)
        onCloseRequested: page._close(true)
    }

    // A click on the location line opens the picker once it is clear that no second click
    // follows: a double click copies the coordinates instead.
    Timer {
        id: locationClick
        objectName: "locationClickTimer"
        // (The lint of Qt 6.4 takes Qt.styleHints for a plain QObject.)
        interval: Qt.styleHints.mouseDoubleClickInterval // qmllint disable
        onTriggered: page._openLocationPicker()
    }

    // A section: its title in small bold grey letters over a card of its controls.
    component Section: ColumnLayout {
        id: section
        property string title
        default property alias content: cardColumn.data

        Layout.fillWidth: true
        spacing: 6

        Label {
            Layout.leftMargin: 8
            text: section.title
            textFormat: Text.PlainText
            color: AppPalette.colors.onSurfaceVariant
            font.pixelSize: 13
            font.bold: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight
            radius: 12
            color: AppPalette.colors.surfaceContainerLow
            border.width: 1
            border.color: AppPalette.colors.outlineVariant

            ColumnLayout {
                id: cardColumn
                width: parent.width
                spacing: 0
            }
        }
    }

    // A choice list of the record key `key`, as the working copy has it.
    component ChoiceRow: SettingsRow {
        id: choice
        required property string key
        readonly property settingsChoiceView list: page.settings.choice(key)

        // The model and the selection are set together, so that a new model never leaves
        // a stale selection behind.
        function sync() {
            combo.model = choice.list.labels
            combo.currentIndex = choice.list.currentIndex
        }

        objectName: key + "Row"
        topPadding: 4
        bottomPadding: 4
        title: list.title
        titleSize: 15
        titleWeight: Font.Normal
        titleWraps: true
        tappable: false
        trailingIcon: ""
        controlWidth: Math.min(240, Math.max(150, choice.availableWidth * 0.5))
        onListChanged: sync()
        Component.onCompleted: sync()

        control: ComboBox {
            id: combo
            objectName: choice.key + "Choice"
            displayText: currentIndex < 0 ? "" : currentText
            Accessible.name: choice.list.title
            onActivated: index => controller.choose(choice.key, index)
        }
    }

    // A switch on the record key `key`, showing `on`.
    component SwitchRow: SettingsRow {
        id: switchRow
        required property string key
        required property string label
        required property bool on

        objectName: key + "Row"
        rightPadding: 8
        topPadding: 0
        bottomPadding: 0
        minimumHeight: 48
        title: label
        titleSize: 15
        titleWeight: Font.Normal
        titleWraps: true
        tappable: false
        trailingIcon: ""

        control: Switch {
            objectName: switchRow.key + "Switch"
            checked: switchRow.on
            Accessible.name: switchRow.label
            onToggled: controller.setSwitch(switchRow.key, checked)
        }
    }

    // A row that opens something: its label, a value, and an arrow.
    component OpenerRow: SettingsRow {
        minimumHeight: 48
        topPadding: 8
        bottomPadding: 8
        trailingSpacing: 12
        titleSize: 15
        titleWeight: Font.Normal
        titleWraps: true
        valueColor: AppPalette.colors.onPrimaryContainer
        valueBold: true
        iconColor: AppPalette.colors.onSurfaceVariant
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        implicitHeight: 1
        color: AppPalette.colors.outlineVariant
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        id: flick
        objectName: "settingsForm"
        anchors.fill: parent
        visible: !controller.loading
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

                    // The camera has not taken over the stored settings yet.
                    Rectangle {
                        objectName: "syncNotice"
                        visible: page.settings.waitingForSync
                        Layout.fillWidth: true
                        implicitHeight: noticeRow.implicitHeight + 24
                        radius: 10
                        color: AppPalette.colors.warningFill
                        border.width: 1
                        border.color: AppPalette.colors.warning

                        RowLayout {
                            id: noticeRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 10
                            AppIcon {
                                name: "warning"
                                size: 22
                                color: AppPalette.colors.onWarningFill
                            }
                            Label {
                                Layout.fillWidth: true
                                text: AppLocalizations.waitingCameraSync
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppPalette.colors.onWarningFill
                                font.pixelSize: 15
                                font.bold: true
                            }
                        }
                    }

                    Section {
                        title: AppLocalizations.basicInfo

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.margins: 16
                            Layout.bottomMargin: 8
                            spacing: 4
                            Label {
                                text: AppLocalizations.cameraName
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurfaceVariant
                                font.pixelSize: 13
                            }
                            TextField {
                                id: nameField
                                objectName: "nameField"
                                Layout.fillWidth: true
                                Accessible.name: AppLocalizations.cameraName
                                selectByMouse: true
                            }
                        }
                        Divider {}
                        ItemDelegate {
                            id: locationLine
                            objectName: "locationLine"
                            Layout.fillWidth: true
                            leftPadding: 16
                            rightPadding: 12
                            topPadding: 12
                            bottomPadding: 12
                            Accessible.name: AppLocalizations.cameraLocation
                            onClicked: locationClick.restart()
                            onDoubleClicked: {
                                locationClick.stop()
                                page._copyCoordinates()
                            }

                            contentItem: RowLayout {
                                spacing: 12
                                AppIcon {
                                    Layout.alignment: Qt.AlignTop
                                    name: "place"
                                    size: 22
                                    color: AppPalette.colors.onPrimaryContainer
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        text: AppLocalizations.cameraLocation
                                        textFormat: Text.PlainText
                                        font.pixelSize: 15
                                    }
                                    Label {
                                        objectName: "locationText"
                                        Layout.fillWidth: true
                                        text: controller.positionText !== "" ? controller.positionText
                                                                             : AppLocalizations.locationNotSet
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: AppPalette.colors.onSurfaceVariant
                                        font.pixelSize: 14
                                    }
                                    Label {
                                        objectName: "locationName"
                                        Layout.fillWidth: true
                                        visible: controller.positionText !== "" && controller.placeName !== ""
                                        text: controller.placeName
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: AppPalette.colors.onSurfaceVariant
                                        font.pixelSize: 14
                                    }
                                    Label {
                                        text: AppLocalizations.doubleTapToCopy
                                        textFormat: Text.PlainText
                                        color: AppPalette.colors.onSurfaceVariant
                                        font.pixelSize: 12
                                        font.italic: true
                                    }
                                }
                                AppIcon {
                                    name: "chevronRight"
                                    size: 20
                                    color: AppPalette.colors.onSurfaceVariant
                                }
                            }
                        }
                    }

                    Section {
                        title: AppLocalizations.workMode

                        ChoiceRow {
                            key: "workMode"
                        }
                        ChoiceRow {
                            key: "pirSensitivity"
                            visible: page.settings.showsDetectionControls
                        }
                        ChoiceRow {
                            key: "pirDetDelay"
                            visible: page.settings.showsDetectionControls
                        }
                        OpenerRow {
                            objectName: "captureIntervalRow"
                            visible: page.settings.showsCaptureInterval
                            title: AppLocalizations.captureInterval
                            value: page.settings.captureIntervalText
                            onClicked: page._openIntervalPicker()
                        }
                    }

                    Section {
                        title: AppLocalizations.photoVideo

                        ChoiceRow {
                            key: "shootMode"
                        }
                        ChoiceRow {
                            key: "photoResolution"
                            visible: page.settings.showsPhotoControls
                        }
                        ChoiceRow {
                            key: "photoBurst"
                            visible: page.settings.showsPhotoControls
                        }
                        ChoiceRow {
                            key: "videoResolution"
                            visible: page.settings.showsVideoControls
                        }
                        ChoiceRow {
                            key: "recordDurationS"
                            visible: page.settings.showsVideoControls
                        }
                        SwitchRow {
                            key: "recordAudio"
                            label: AppLocalizations.videoAudio
                            on: page.settings.recordAudio
                            visible: page.settings.showsVideoControls
                        }
                    }

                    Section {
                        title: AppLocalizations.workTime

                        SwitchRow {
                            key: "workTimeOnOff"
                            label: AppLocalizations.enableWorkTime
                            on: page.settings.workTimeOn
                        }
                        OpenerRow {
                            objectName: "startTimeRow"
                            visible: page.settings.workTimeOn
                            title: AppLocalizations.startTime
                            value: page.settings.workTimeStartText
                            onClicked: page._openTimePicker("workTimeStart", AppLocalizations.startTime)
                        }
                        OpenerRow {
                            objectName: "endTimeRow"
                            visible: page.settings.workTimeOn
                            title: AppLocalizations.endTime
                            value: page.settings.workTimeEndText
                            onClicked: page._openTimePicker("workTimeEnd", AppLocalizations.endTime)
                        }
                    }

                    Section {
                        title: AppLocalizations.otherSettings

                        ChoiceRow {
                            key: "timeFormat"
                        }
                        ChoiceRow {
                            key: "dateFormat"
                        }
                        SwitchRow {
                            key: "loopRecord"
                            label: AppLocalizations.loopRecording
                            on: page.settings.loopRecording
                        }
                        ChoiceRow {
                            key: "fillLightDistance"
                        }
                    }

                    // The maintenance commands, in their order.
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: commandRows.implicitHeight
                        radius: 12
                        color: AppPalette.colors.surfaceContainerLow
                        border.width: 1
                        border.color: AppPalette.colors.outlineVariant

                        ColumnLayout {
                            id: commandRows
                            width: parent.width
                            spacing: 0
                            OpenerRow {
                                objectName: "formatSdCardControl"
                                title: AppLocalizations.formatSdCard
                                onClicked: controller.startCommand("formatSdCard")
                            }
                            Divider {}
                            OpenerRow {
                                objectName: "reportStatusControl"
                                title: AppLocalizations.updateCameraStatus
                                onClicked: controller.startCommand("reportStatus")
                            }
                        }
                    }
                    FilledButton {
                        objectName: "clearGalleryControl"
                        Layout.fillWidth: true
                        implicitHeight: 48
                        radius: 10
                        text: AppLocalizations.clearGallery
                        fill: AppPalette.colors.warning
                        onClicked: controller.startCommand("clearGallery")
                    }
                    FilledButton {
                        objectName: "unbindControl"
                        Layout.fillWidth: true
                        Layout.topMargin: -8
                        implicitHeight: 48
                        radius: 10
                        text: AppLocalizations.unbindDevice
                        fill: AppPalette.colors.danger
                        onClicked: controller.startCommand("unbind")
                    }
                }
            }
        }
    }

    // A command's confirmation: Cancel at the left, the confirming button in the command's
    // colour at the right. A click outside or Escape answers no, as Cancel does.
    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"

        property maintenanceCommandView command

        function askAbout(command) {
            confirmDialog.command = command
            ask(undefined, yes => {
                if (yes)
                    controller.runCommand(command.id)
            })
        }

        questionName: "confirmText"
        title: command.id !== "" ? AppLocalizations[command.titleKey] : ""
        question: command.id !== "" ? AppLocalizations[command.textKey] : ""
        confirmText: command.id !== "" ? AppLocalizations[command.confirmKey] : ""
        acceptFill: command.confirmLevel === "warning" ? AppPalette.colors.warning
                                                       : AppPalette.colors.danger
    }

    // The capture-interval picker, rising from the bottom: the wheels change only the
    // pending duration until Confirm. It takes no swipes, which belong to the wheels.
    Drawer {
        id: intervalPicker
        objectName: "intervalPicker"
        // Escape reaches it, as a click outside does.
        focus: true

        parent: Overlay.overlay
        edge: Qt.BottomEdge
        width: parent.width
        height: sheet.implicitHeight
        dragMargin: 0
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 0

        background: Rectangle {
            color: AppPalette.colors.surfaceContainerHigh
            radius: 16
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
        }

        ColumnLayout {
            id: sheet
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                Button {
                    objectName: "intervalCancel"
                    text: AppLocalizations.cancel
                    flat: true
                    Accessible.name: text
                    onClicked: intervalPicker.close()
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: AppLocalizations.captureInterval
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                }
                Button {
                    objectName: "intervalConfirm"
                    text: AppLocalizations.confirm
                    flat: true
                    highlighted: true
                    Accessible.name: text
                    onClicked: page._confirmInterval()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: AppPalette.colors.outlineVariant
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                Layout.bottomMargin: 24
                spacing: 24
                Wheel {
                    id: hoursWheel
                    objectName: "intervalHours"
                    caption: AppLocalizations.wheelHours
                    count: 24
                }
                Wheel {
                    id: minutesWheel
                    objectName: "intervalMinutes"
                    caption: AppLocalizations.wheelMinutes
                    count: 60
                }
                Wheel {
                    id: secondsWheel
                    objectName: "intervalSeconds"
                    caption: AppLocalizations.wheelSeconds
                    count: 60
                }
            }
        }
    }

    // A wheel of the numbers 0 to count - 1 under a caption.
    component Wheel: ColumnLayout {
        id: wheel
        property string caption
        property int count
        property alias currentIndex: tumbler.currentIndex
        readonly property alias tumbler: tumbler

        spacing: 4
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: wheel.caption
            textFormat: Text.PlainText
            color: AppPalette.colors.onSurfaceVariant
            font.pixelSize: 13
        }
        Tumbler {
            id: tumbler
            // The band of the chosen number.
            background: Rectangle {
                y: (tumbler.height - height) / 2
                width: tumbler.width
                height: tumbler.height / tumbler.visibleItemCount
                radius: 8
                color: AppPalette.colors.secondaryContainer
            }
            objectName: wheel.objectName + "Tumbler"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 200
            model: wheel.count
            visibleItemCount: 5
            focusPolicy: Qt.StrongFocus
            Accessible.name: wheel.caption
            delegate: Label {
                required property int index
                text: index < 10 ? "0" + index : String(index)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                readonly property bool centred: Math.abs(Tumbler.displacement) < 0.5
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2)
                font.pixelSize: centred ? 22 : 18
                font.bold: centred
            }
        }
    }

    // The time-of-day picker of the work times: it starts at the clock time.
    Dialog {
        id: timePicker
        objectName: "timePicker"
        focus: true

        property string key

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAccepted: controller.setWorkTime(timePicker.key, timeHourWheel.currentIndex,
                                           timeMinuteWheel.currentIndex)

        RowLayout {
            spacing: 16
            Wheel {
                id: timeHourWheel
                objectName: "timeHours"
                caption: AppLocalizations.wheelHours
                count: 24
            }
            Label {
                text: ":"
                font.pixelSize: 24
                font.bold: true
            }
            Wheel {
                id: timeMinuteWheel
                objectName: "timeMinutes"
                caption: AppLocalizations.wheelMinutes
                count: 60
            }
        }

        footer: RowLayout {
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "timeCancel"
                Layout.bottomMargin: 8
                text: AppLocalizations.cancel
                flat: true
                Accessible.name: text
                onClicked: timePicker.reject()
            }
            Button {
                objectName: "timeConfirm"
                Layout.bottomMargin: 8
                Layout.rightMargin: 8
                text: AppLocalizations.confirm
                flat: true
                highlighted: true
                Accessible.name: text
                onClicked: timePicker.accept()
            }
        }
    }
}
