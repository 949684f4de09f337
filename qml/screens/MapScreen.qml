pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Zeroziz

// The signed-in user's home at narrow widths: the map of the cameras over the whole window,
// a column of round buttons at the top right (the layers, the profile, add camera and the
// camera list page), and at the bottom the wide button that raises the camera sheet. The
// camera card is the phone-style sheet. The window's other pages are pushed over this one,
// which stays as it was underneath, map position included; the markers and the sheet follow
// the camera list.
HomeLayout {
    id: screen

    // The messages shown over this screen keep clear of the wide button below them.
    snackClearance: showListButton.visible
                    ? showListButton.height + showListButton.anchors.bottomMargin
                    : 0
    property bool satellite: false
    // The map controller.
    readonly property MapView mapView: mapContent.view

    function _openingLoad() {
        home.load()
    }

    // Centres the map on the first camera in list order that has a position.
    function _moveToFirstCamera() {
        mapContent.moveToFirstCamera(16)
    }

    function _showCameraList() {
        sheet.open()
    }

    // A row of the sheet: the sheet goes, the map goes to the camera, then its card opens.
    function _onCameraRowClicked(camera: cameraView) {
        sheet.close()
        mapContent.moveToCamera(camera, 16)
        screen._showCameraDetails(camera)
    }

    function _showCameraDetails(camera: cameraView): CameraCard {
        return cardHost.show(camera)
    }

    function _openProfile() {
        Navigator.open("ProfileScreen")
    }

    objectName: "mapScreen"

    Component.onCompleted: {
        // Right after the screen is first drawn.
        Qt.callLater(() => screen._openingLoad()) // qmllint disable type
    }
    // The screen is going: what it waits for has nowhere to show.
    Component.onDestruction: home.leave()

    HomeController {
        id: home
        cameras: CameraProvider
        onLoaded: screen._moveToFirstCamera()
    }

    // Every camera's health, for the count on the camera list button.
    FleetHealthModel {
        id: fleet
        cameras: CameraProvider.cameras
    }

    // The camera card and the pages its actions open.
    CameraCardHost {
        id: cardHost
        mobile: true
    }

    MapContent {
        id: mapContent
        objectName: "homeMap"
        anchors.fill: parent
        satellite: screen.satellite
        onCameraTapped: camera => screen._showCameraDetails(camera)
    }

    // The cloud cannot be reached: the cameras are what was last fetched.
    OfflineBanner {
        objectName: "homeOfflineBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: CameraProvider.offline
        fetchedText: CameraProvider.offlineFetchedText
        onRetryRequested: home.load()
    }

    component MapButton: RoundButton {
        id: mapButton
        property string iconName
        property string tip
        width: 44
        height: 44
        padding: 0
        Material.elevation: 4
        Material.background: AppPalette.colors.surfaceContainerHigh
        Accessible.name: tip
        ToolTip.visible: hovered
        ToolTip.text: tip
        ToolTip.delay: 500
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                name: mapButton.iconName
                size: 22
                color: AppPalette.colors.onSurface
            }
        }
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 50
        anchors.rightMargin: 20
        spacing: 10

        MapButton {
            objectName: "layerButton"
            iconName: "layers"
            tip: AppLocalizations.satelliteLayers
            Accessible.checkable: true
            Accessible.checked: screen.satellite
            onClicked: screen.satellite = !screen.satellite
        }
        MapButton {
            objectName: "profileButton"
            iconName: "person"
            tip: AppLocalizations.profile
            onClicked: screen._openProfile()
        }
        MapButton {
            objectName: "addCameraButton"
            iconName: "add"
            tip: AppLocalizations.addCamera
            onClicked: Navigator.open("AddCameraScreen")
        }
        MapButton {
            objectName: "cameraListButton"
            iconName: "list"
            tip: AppLocalizations.manageCameras
            onClicked: Navigator.open("CameraListScreen")

            CountBadge {
                objectName: "attentionBadge"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -4
                anchors.topMargin: -4
                count: fleet.attentionCount
                description: AppLocalizations.fleetBadgeName.arg(fleet.attentionCount)
            }
        }
    }

    BusyIndicator {
        objectName: "mapLoading"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 50
        anchors.leftMargin: 20
        width: 44
        height: 44
        running: CameraProvider.isLoading
        visible: running
    }

    Button {
        id: showListButton
        objectName: "showCameraListButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        height: 52
        text: AppLocalizations.showCameraList
        Accessible.name: text
        font.pixelSize: 16
        font.bold: true
        onClicked: screen._showCameraList()

        contentItem: Label {
            text: showListButton.text
            textFormat: Text.PlainText
            font: showListButton.font
            color: AppPalette.colors.brand
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 14
            color: AppPalette.colors.plate
            layer.enabled: true
            layer.effect: DropShadow {
                verticalOffset: 2
                radius: 8
                samples: 17
                color: AppPalette.colors.plateShadow
            }
            // The plate's veils while pressed and hovered.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                visible: showListButton.down || showListButton.hovered
                color: showListButton.down ? AppPalette.colors.platePressed
                                           : AppPalette.colors.plateHover
            }
        }
    }

    CameraSheet {
        id: sheet
        onCameraClicked: camera => screen._onCameraRowClicked(camera)
    }
}
