pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Zeroziz

// Copies cameras' photos and videos into a folder: the cameras, the capture days, photos or
// videos or both, HD copies, the folder, the naming template with the first three names it
// gives, and how many files travel at once; then the export's progress (files and bytes of
// the total, the files under way, the time left) with pause, resume and cancel, and at the
// end its summary, the failed files with their reasons, and "retry failed". The work is the
// controller's (ExportController); leaving the page ends the export, whose journal keeps
// what was done for the next start with the same choices.
//
// Open it with the cameras to choose first (none: all of them):
//
//   Navigator.open("ExportScreen", { preselected: [imei] })
Page {
    id: page
    objectName: "exportScreen"

    // The cameras chosen when the page opens, by IMEI; empty for every camera.
    property var preselected: []

    readonly property bool exporting: controller.running || controller.paused

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    title: AppLocalizations.exportTitle

    Component.onCompleted: controller.preselect(page.preselected)
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.page
    }
    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }
    // What keeps the choices from starting, and the button that starts them, always in view.
    footer: Rectangle {
        visible: !page.exporting && !controller.ended
        implicitHeight: visible ? footerColumn.implicitHeight + 24 : 0
        color: AppPalette.colors.card
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: AppPalette.colors.outlineVariant
        }
        ResponsiveContainer {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 12
            ColumnLayout {
                id: footerColumn
                spacing: 8
                Label {
                    objectName: "exportProblem"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    visible: text !== ""
                    text: controller.problem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppPalette.colors.error
                    font.pixelSize: 13
                }
                FilledButton {
                    objectName: "startExportButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    text: AppLocalizations.exportStart
                    enabled: controller.problem === ""
                    onClicked: controller.start()
                }
            }
        }
    }

    ExportController {
        id: controller
        cameras: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    FolderDialog {
        id: folderDialog
        objectName: "exportFolderDialog"
        title: AppLocalizations.exportDestination
        currentFolder: controller.folderUrl
        onAccepted: controller.setDestinationUrl(selectedFolder)
    }

    component SectionLabel: Label {
        Layout.fillWidth: true
        Layout.topMargin: 20
        textFormat: Text.PlainText
        color: AppPalette.colors.brandText
        font.pixelSize: 14
        font.bold: true
    }
    component Hint: Label {
        Layout.fillWidth: true
        visible: text !== ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppPalette.colors.muted
        font.pixelSize: 13
    }
    component Card: Rectangle {
        default property alias content: cardColumn.data
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 12
        color: AppPalette.colors.card
        border.width: 1
        border.color: AppPalette.colors.outlineVariant
        ColumnLayout {
            id: cardColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 4
        }
    }
    component FieldText: TextField {
        Layout.fillWidth: true
        selectByMouse: true
        color: AppPalette.colors.onSurface
        placeholderTextColor: AppPalette.colors.muted
        font.pixelSize: 15
    }
    // A file's relative name, as it is on the disk: plain text, elided in the middle.
    component PathLabel: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: AppPalette.colors.onSurface
        font.pixelSize: 13
        font.family: "monospace"
    }

    Flickable {
        id: flick
        objectName: "exportScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            y: 8
            width: flick.width

            Item {
                implicitHeight: column.implicitHeight

                ColumnLayout {
                    id: column
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    spacing: 6

                    // The choices.
                    ColumnLayout {
                        objectName: "exportChoices"
                        Layout.fillWidth: true
                        visible: !page.exporting && !controller.ended
                        spacing: 6

                        SectionLabel {
                            text: AppLocalizations.exportCameras
                        }
                        Card {
                            CheckBox {
                                objectName: "allCamerasBox"
                                text: AppLocalizations.exportChosenCameras
                                Accessible.name: text
                                Accessible.checkable: true
                                Accessible.checked: controller.allChosen
                                // The controller decides: a click asks it, the box shows it.
                                checkable: false
                                checked: controller.allChosen
                                onClicked: controller.chooseAll(!controller.allChosen)
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: AppPalette.colors.outlineVariant
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: 0
                                Repeater {
                                    model: controller.cameraChoices
                                    delegate: CheckBox {
                                        required property var modelData
                                        readonly property bool chosen: controller.revision >= 0
                                                                       && controller.isChosen(modelData.imei)
                                        objectName: "cameraBox_" + modelData.imei
                                        width: Math.min(implicitWidth, column.width - 24)
                                        text: modelData.name
                                        Accessible.name: text
                                        Accessible.checkable: true
                                        Accessible.checked: chosen
                                        checkable: false
                                        checked: chosen
                                        onClicked: controller.setChosen(modelData.imei, !chosen)
                                    }
                                }
                            }
                        }

                        SectionLabel {
                            text: AppLocalizations.exportDays
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    id: fromLabel
                                    text: AppLocalizations.exportFirstDay
                                    textFormat: Text.PlainText
                                    color: AppPalette.colors.muted
                                    font.pixelSize: 13
                                }
                                FieldText {
                                    objectName: "fromField"
                                    placeholderText: "YYYY-MM-DD"
                                    Accessible.name: fromLabel.text
                                    inputMethodHints: Qt.ImhDate
                                    text: controller.fromText
                                    onTextEdited: controller.fromText = text
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    id: toLabel
                                    text: AppLocalizations.exportLastDay
                                    textFormat: Text.PlainText
                                    color: AppPalette.colors.muted
                                    font.pixelSize: 13
                                }
                                FieldText {
                                    objectName: "toField"
                                    placeholderText: "YYYY-MM-DD"
                                    Accessible.name: toLabel.text
                                    inputMethodHints: Qt.ImhDate
                                    text: controller.toText
                                    onTextEdited: controller.toText = text
                                }
                            }
                        }
                        Hint {
                            text: AppLocalizations.exportDayHint
                        }

                        SectionLabel {
                            text: AppLocalizations.exportKind
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: [AppLocalizations.exportKindAll,
                                        AppLocalizations.exportKindPhotos,
                                        AppLocalizations.exportKindVideos]
                                delegate: RadioButton {
                                    required property string modelData
                                    required property int index
                                    objectName: "kindButton" + index
                                    text: modelData
                                    Accessible.name: text
                                    checked: controller.kind === index
                                    onClicked: controller.kind = index
                                }
                            }
                        }
                        Switch {
                            objectName: "hdSwitch"
                            text: AppLocalizations.exportHd
                            Accessible.name: text
                            checked: controller.hd
                            onToggled: controller.hd = checked
                        }

                        SectionLabel {
                            id: destinationLabel
                            text: AppLocalizations.exportDestination
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            FieldText {
                                objectName: "destinationField"
                                Accessible.name: destinationLabel.text
                                text: controller.destination
                                onTextEdited: controller.destination = text
                            }
                            Button {
                                objectName: "chooseFolderButton"
                                text: AppLocalizations.exportChooseFolder
                                Accessible.name: text
                                onClicked: folderDialog.open()
                            }
                        }

                        SectionLabel {
                            id: templateLabel
                            text: AppLocalizations.exportTemplate
                        }
                        FieldText {
                            objectName: "templateField"
                            Accessible.name: templateLabel.text
                            font.family: "monospace"
                            text: controller.nameTemplate
                            onTextEdited: controller.nameTemplate = text
                        }
                        Hint {
                            text: AppLocalizations.exportTemplateFields
                        }

                        SectionLabel {
                            text: AppLocalizations.exportPreview
                        }
                        Card {
                            objectName: "previewCard"
                            RowLayout {
                                visible: controller.previewing
                                spacing: 8
                                BusyIndicator {
                                    running: controller.previewing
                                    implicitWidth: 24
                                    implicitHeight: 24
                                }
                                Hint {
                                    text: AppLocalizations.exportPreviewLoading
                                }
                            }
                            Repeater {
                                model: controller.previewNames
                                delegate: PathLabel {
                                    required property string modelData
                                    objectName: "previewName"
                                    text: modelData
                                }
                            }
                            Hint {
                                objectName: "previewEmpty"
                                text: !controller.previewing && controller.problem === ""
                                      && controller.previewError === ""
                                      && controller.previewNames.length === 0
                                      ? AppLocalizations.exportPreviewEmpty : ""
                            }
                            Label {
                                objectName: "previewError"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: controller.problem === "" ? controller.previewError : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppPalette.colors.error
                                font.pixelSize: 13
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 12
                            spacing: 12
                            Label {
                                id: jobsLabel
                                Layout.fillWidth: true
                                text: AppLocalizations.exportJobs
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 15
                            }
                            SpinBox {
                                objectName: "jobsBox"
                                from: 1
                                to: controller.maxJobs
                                value: controller.jobs
                                Accessible.name: jobsLabel.text
                                onValueModified: controller.jobs = value
                            }
                        }

                        Hint {
                            Layout.topMargin: 8
                            text: AppLocalizations.exportResumable
                        }
                    }

                    // The export under way.
                    ColumnLayout {
                        objectName: "exportProgress"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        visible: page.exporting
                        spacing: 8

                        Label {
                            objectName: "filesText"
                            text: AppLocalizations.exportProgressFiles.arg(controller.filesText)
                            textFormat: Text.PlainText
                            color: AppPalette.colors.onSurface
                            font.pixelSize: 22
                            font.bold: true
                        }
                        ProgressBar {
                            objectName: "exportBar"
                            Layout.fillWidth: true
                            value: controller.fraction
                            Accessible.name: AppLocalizations.exportTitle
                        }
                        Label {
                            objectName: "bytesText"
                            text: AppLocalizations.exportProgressBytes.arg(controller.bytesText)
                            textFormat: Text.PlainText
                            color: AppPalette.colors.muted
                            font.pixelSize: 14
                        }
                        Label {
                            objectName: "timeLeftText"
                            visible: text !== ""
                            text: controller.paused ? AppLocalizations.exportPaused
                                  : controller.listing ? AppLocalizations.exportListing
                                  : controller.timeLeftText !== ""
                                    ? AppLocalizations.exportTimeLeft.arg(controller.timeLeftText) : ""
                            textFormat: Text.PlainText
                            color: controller.paused ? AppPalette.colors.onWarningFill
                                                     : AppPalette.colors.muted
                            font.pixelSize: 14
                        }
                        Rectangle {
                            objectName: "pauseReason"
                            Layout.fillWidth: true
                            visible: controller.pauseReason !== ""
                            implicitHeight: reasonLabel.implicitHeight + 20
                            radius: 8
                            color: AppPalette.colors.warningFill
                            Label {
                                id: reasonLabel
                                anchors.fill: parent
                                anchors.margins: 10
                                text: controller.pauseReason
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppPalette.colors.onWarningFill
                                font.pixelSize: 14
                            }
                        }
                        Card {
                            visible: controller.currentFiles.length > 0
                            Label {
                                text: AppLocalizations.exportNow
                                textFormat: Text.PlainText
                                color: AppPalette.colors.muted
                                font.pixelSize: 13
                            }
                            Repeater {
                                model: controller.currentFiles
                                delegate: PathLabel {
                                    required property string modelData
                                    objectName: "currentFile"
                                    text: modelData
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            spacing: 12
                            FilledButton {
                                objectName: "pauseButton"
                                Layout.fillWidth: true
                                text: controller.paused ? AppLocalizations.exportResume
                                                        : AppLocalizations.exportPause
                                onClicked: controller.paused ? controller.resume()
                                                             : controller.pause()
                            }
                            FilledButton {
                                objectName: "cancelExportButton"
                                Layout.fillWidth: true
                                text: AppLocalizations.cancel
                                fill: AppPalette.colors.danger
                                onClicked: controller.cancel()
                            }
                        }
                    }

                    // The summary.
                    ColumnLayout {
                        objectName: "exportSummary"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        visible: controller.ended
                        spacing: 8

                        RowLayout {
                            spacing: 10
                            AppIcon {
                                name: controller.cancelled ? "errorCircle"
                                      : controller.filesFailed > 0 ? "errorCircle" : "checkCircle"
                                size: 28
                                color: controller.cancelled ? AppPalette.colors.muted
                                       : controller.filesFailed > 0 ? AppPalette.colors.danger
                                                                    : AppPalette.colors.success
                            }
                            Label {
                                objectName: "summaryTitle"
                                text: controller.cancelled ? AppLocalizations.exportCancelled
                                                           : AppLocalizations.exportFinished
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 22
                                font.bold: true
                            }
                        }
                        Card {
                            Label {
                                objectName: "doneCount"
                                text: AppLocalizations.exportDoneCount.arg(controller.filesDone)
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 15
                            }
                            Label {
                                objectName: "skippedCount"
                                text: AppLocalizations.exportSkippedCount.arg(controller.filesSkipped)
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 15
                            }
                            Label {
                                objectName: "failedCount"
                                text: AppLocalizations.exportFailedCount.arg(controller.filesFailed)
                                textFormat: Text.PlainText
                                color: controller.filesFailed > 0 ? AppPalette.colors.danger
                                                                  : AppPalette.colors.onSurface
                                font.pixelSize: 15
                            }
                        }
                        Card {
                            objectName: "failureList"
                            visible: controller.failures.length > 0
                            Repeater {
                                model: controller.failures
                                delegate: ColumnLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: 0
                                    PathLabel {
                                        text: parent.modelData.path
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        Layout.bottomMargin: 6
                                        text: parent.modelData.reason
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: AppPalette.colors.danger
                                        font.pixelSize: 13
                                    }
                                }
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            spacing: 12
                            FilledButton {
                                objectName: "retryFailedButton"
                                visible: controller.filesFailed > 0
                                text: AppLocalizations.exportRetryFailed
                                fill: AppPalette.colors.warning
                                onClicked: controller.retryFailed()
                            }
                            FilledButton {
                                objectName: "openFolderButton"
                                text: AppLocalizations.exportOpenFolder
                                onClicked: Qt.openUrlExternally(controller.folderUrl)
                            }
                            FilledButton {
                                objectName: "newExportButton"
                                text: AppLocalizations.exportNewExport
                                fill: AppPalette.colors.secondary
                                onClicked: controller.backToChoices()
                            }
                        }
                    }
                }
            }
        }
    }
}
