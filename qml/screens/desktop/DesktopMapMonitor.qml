pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The desktop home's map monitor view: the map of the cameras with the layer
// button, and the camera panel over its left edge while `panelShown`. The
// panel lists the cameras as rows, or, in reorder mode, as lines to drag into
// another order. It shows the home's state and reports what the user asks for;
// the home owns the state and the camera list's operations.
Item {
    id: monitor

    property bool satellite: false
    property bool panelShown: false
    property bool reordering: false
    // The map controller of this view.
    readonly property MapView view: mapContent.view
    // The camera last clicked in the panel: the live grid shows it first.
    property string _panelImei

    signal satelliteToggled()
    signal panelCloseRequested()
    signal reorderToggled()
    signal sortRequested(bool ascending)
    // As a drag-to-reorder list reports it (CameraReorderList).
    signal moveRequested(int oldIndex, int newIndex)
    // A marker's camera, and a row's.
    signal cameraTapped(cameraView camera)
    signal cameraRowClicked(cameraView camera)

    function moveToCamera(camera: cameraView, zoom: real): bool {
        return mapContent.moveToCamera(camera, zoom)
    }

    function moveToFirstCamera(zoom: real) {
        mapContent.moveToFirstCamera(zoom)
    }

    objectName: "mapMonitor"

    MapContent {
        id: mapContent
        objectName: "homeMap"
        anchors.fill: parent
        satellite: monitor.satellite
        onCameraTapped: camera => monitor.cameraTapped(camera)
    }

    // The layer switch: the filled symbol while the satellite layers are on.
    RoundButton {
        objectName: "layerButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        Material.elevation: 6
        Material.background: AppPalette.colors.surfaceContainerHigh
        Accessible.name: AppLocalizations.satelliteLayers
        Accessible.checkable: true
        Accessible.checked: monitor.satellite
        ToolTip.visible: hovered
        ToolTip.text: AppLocalizations.satelliteLayers
        ToolTip.delay: 500
        onClicked: monitor.satelliteToggled()

        AppIcon {
            objectName: "layerIcon"
            anchors.centerIn: parent
            name: "layers"
            size: 26
            filled: monitor.satellite
            color: AppPalette.colors.primary
        }
    }

    LiveGridChooser {
        id: liveGridChooser
    }

    Rectangle {
        id: panel
        objectName: "cameraPanel"
        visible: monitor.panelShown
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        color: AppPalette.colors.panel

        // Clicks and the wheel over the panel stay off the map below it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        // Its edge towards the map.
        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: AppPalette.colors.outlineVariant
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 4
                Layout.topMargin: 8
                Layout.bottomMargin: 4
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: AppLocalizations.showCameraList
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.bold: true
                    elide: Text.ElideRight
                }
                IconToolButton {
                    objectName: "liveGridButton"
                    visible: !monitor.reordering
                    iconName: "videocam"
                    iconSize: 22
                    tip: AppLocalizations.liveGridAction
                    onClicked: liveGridChooser.chooseFor(monitor._panelImei !== "" ? [monitor._panelImei] : [])
                }
                IconToolButton {
                    objectName: "reorderButton"
                    iconName: monitor.reordering ? "check" : "sort"
                    iconSize: 22
                    tip: monitor.reordering ? AppLocalizations.finishReordering : AppLocalizations.reorderCameras
                    onClicked: monitor.reorderToggled()
                }
                QuickSortButton {
                    visible: !monitor.reordering
                    iconSize: 22
                    onSortRequested: ascending => monitor.sortRequested(ascending)
                }
                IconToolButton {
                    objectName: "closePanelButton"
                    iconName: "close"
                    iconSize: 22
                    tip: AppLocalizations.close
                    onClicked: monitor.panelCloseRequested()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: AppPalette.colors.outlineVariant
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    objectName: "cameraListLoading"
                    anchors.centerIn: parent
                    running: CameraProvider.isLoading
                    visible: running
                }

                // The lists stay while a load runs, so that they keep their place.
                ListView {
                    id: rows
                    objectName: "cameraRows"
                    anchors.fill: parent
                    visible: !CameraProvider.isLoading && !monitor.reordering
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: CameraProvider.model
                    ScrollBar.vertical: ScrollBar {}
                    delegate: CameraRow {
                        id: cameraRow
                        width: ListView.view.width
                        onClicked: {
                            monitor._panelImei = cameraRow.camera.bindImei
                            monitor.cameraRowClicked(cameraRow.camera)
                        }

                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            height: 1
                            color: AppPalette.colors.outlineVariant
                        }
                    }
                }

                CameraReorderList {
                    anchors.fill: parent
                    visible: !CameraProvider.isLoading && monitor.reordering
                    onMoveRequested: (oldIndex, newIndex) => monitor.moveRequested(oldIndex, newIndex)
                }
            }
        }
    }
}
