pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Every camera at a glance, to see which one needs a trip: the fleet health table with its
// search and filters, the count of cameras that need attention, a refresh that keeps the
// table when the cloud cannot be reached, and the selection of cameras that get the same
// settings in one go. A view of the desktop home, or a page of its own on the narrow layout
// (`pushed`), where it opens the camera card itself.
Page {
    id: screen

    // The table's rows; by default its own, over the shared camera list.
    property FleetHealthModel model: FleetHealthModel {
        cameras: CameraProvider.cameras
        review: ReviewBook
    }
    property bool pushed: false
    readonly property int _showIndex: screen.model.show === "attention" ? 1
                                      : screen.model.show === "offline" ? 2 : 0

    // A row's camera, for the home's camera card (the pushed page opens its own).
    signal cameraOpened(cameraView camera)

    function close() {
        controller.leave()
        Navigator.close(screen)
    }

    function _openCamera(camera: cameraView) {
        if (screen.pushed)
            cardHost.show(camera)
        else
            screen.cameraOpened(camera)
    }

    function _applySettings() {
        Navigator.open("BulkSettingsScreen", { cameras: screen.model.selectedCameras() })
    }

    objectName: "fleetHealthScreen"
    title: AppLocalizations.fleetHealth

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    Component.onCompleted: controller.refresh()
    Component.onDestruction: controller.leave()
    StackView.onRemoved: controller.leave()

    FleetHealthController {
        id: controller
        cameras: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    CameraCardHost {
        id: cardHost
        mobile: true
    }

    header: PageTitleBar {
        visible: screen.pushed
        height: visible ? implicitHeight : 0
        title: screen.title
        backgroundColor: AppPalette.colors.windowBackground
        onBackClicked: screen.close()

        IconToolButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tip: AppLocalizations.refresh
            enabled: !controller.busy
            onClicked: controller.refresh()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.pushed ? 12 : 24
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    visible: !screen.pushed
                    text: screen.title
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    font.bold: true
                    color: AppPalette.colors.onSurface
                }
                Label {
                    objectName: "fleetSummary"
                    Layout.fillWidth: true
                    text: {
                        const parts = [AppLocalizations.fleetCameraCount.arg(screen.model.totalCount),
                                       AppLocalizations.fleetAttentionCount.arg(screen.model.attentionCount)]
                        if (controller.updatedText !== "")
                            parts.push(controller.updatedText)
                        return parts.join(" · ")
                    }
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: AppPalette.colors.onSurfaceVariant
                }
            }
            BusyIndicator {
                implicitWidth: 32
                implicitHeight: 32
                running: controller.busy
                visible: running
            }
            Button {
                objectName: "refreshWideButton"
                visible: !screen.pushed
                enabled: !controller.busy
                flat: true
                text: AppLocalizations.refresh
                Accessible.name: text
                icon.width: 0
                onClicked: controller.refresh()
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8

            IconTextField {
                id: search
                objectName: "fleetSearch"
                width: screen.pushed ? parent.width : Math.min(360, parent.width)
                label: AppLocalizations.fleetSearch
                iconName: "search"
                onTextChanged: screen.model.filterText = text
            }
            ChoiceChip {
                objectName: "showAll"
                value: 0
                current: screen._showIndex
                text: AppLocalizations.fleetShowAll
                onClicked: screen.model.show = "all"
            }
            ChoiceChip {
                objectName: "showAttention"
                value: 1
                current: screen._showIndex
                text: AppLocalizations.fleetShowAttention + " (" + screen.model.attentionCount + ")"
                onClicked: screen.model.show = "attention"
            }
            ChoiceChip {
                objectName: "showOffline"
                value: 2
                current: screen._showIndex
                text: AppLocalizations.fleetShowOffline
                onClicked: screen.model.show = "offline"
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: AppPalette.colors.surface
            border.width: 1
            border.color: AppPalette.colors.outlineVariant
            clip: true

            FleetHealthTable {
                id: table
                objectName: "fleetTable"
                anchors.fill: parent
                anchors.margins: 1
                model: screen.model
                onCameraClicked: camera => screen._openCamera(camera)
            }

            Label {
                objectName: "fleetEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: table.count === 0 && !(controller.busy && screen.model.totalCount === 0)
                text: screen.model.totalCount === 0 ? AppLocalizations.fleetNoCameras
                                                    : AppLocalizations.fleetNoMatch
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 15
                color: AppPalette.colors.onSurfaceVariant
            }
        }

        // What is selected, and what can be done with it.
        RowLayout {
            objectName: "selectionBar"
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "selectedCount"
                Layout.fillWidth: true
                text: AppLocalizations.fleetSelectedCount.arg(screen.model.selectedCount)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                color: AppPalette.colors.onSurface
            }
            Button {
                objectName: "selectShownButton"
                flat: true
                text: AppLocalizations.selectAll
                Accessible.name: text
                enabled: table.count > 0
                onClicked: screen.model.selectShown()
            }
            Button {
                objectName: "clearSelectionButton"
                visible: !screen.pushed || screen.model.selectedCount > 0
                flat: true
                text: AppLocalizations.fleetClearSelection
                Accessible.name: text
                enabled: screen.model.selectedCount > 0
                onClicked: screen.model.clearSelection()
            }
            FilledButton {
                objectName: "applySettingsButton"
                implicitHeight: 44
                text: AppLocalizations.fleetApplySettings
                enabled: screen.model.selectedCount > 0
                onClicked: screen._applySettings()
            }
        }
    }
}
