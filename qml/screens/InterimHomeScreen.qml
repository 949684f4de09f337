import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// What a signed-in user sees at narrow widths until the mobile map screen
// exists: the cameras on the map with the layer switch, who is signed in, and
// a way out.
Page {
    id: screen

    property bool satellite: false

    readonly property string displayName: {
        const info = AuthProvider.userInfo
        if (info && info.username)
            return String(info.username)
        if (info && info.email)
            return String(info.email)
        return AppLocalizations.unknown
    }

    // Centres the map on the first camera in list order that has a position.
    function _centreOnFirstCamera() {
        const cameras = CameraProvider.cameras
        for (let i = 0; i < cameras.length; ++i) {
            if (CameraReaders.hasPosition(cameras[i])) {
                mapContent.moveTo(CameraReaders.latitude(cameras[i]),
                                  CameraReaders.longitude(cameras[i]), mapContent.view.zoom)
                return
            }
        }
    }

    objectName: "mobileHome"

    Component.onCompleted: CameraProvider.fetchCameras().then(function () {
        screen._centreOnFirstCamera()
    })

    MapContent {
        id: mapContent
        objectName: "homeMap"
        anchors.fill: parent
        satellite: screen.satellite
        onCameraTapped: record => SnackQueue.show(CameraReaders.markerLabel(record)
                                                  || CameraReaders.bindImei(record))
    }

    // Who is signed in, over the map.
    Pane {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        Material.elevation: 4
        padding: 12

        RowLayout {
            spacing: 12

            AppIcon {
                name: "person"
                size: 28
                color: screen.Material.foreground
            }
            Label {
                objectName: "userName"
                Layout.maximumWidth: 260
                text: screen.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.bold: true
            }
            Button {
                objectName: "logoutButton"
                text: AppLocalizations.logout
                highlighted: true
                Accessible.name: AppLocalizations.logout
                onClicked: AuthProvider.logout()
            }
        }
    }

    BusyIndicator {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 16
        running: CameraProvider.isLoading
        visible: running
    }

    // The layer switch: filled while the satellite layers are on.
    RoundButton {
        objectName: "layerButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        Material.elevation: 6
        Accessible.name: AppLocalizations.fixed.satelliteLayers
        onClicked: screen.satellite = !screen.satellite

        AppIcon {
            anchors.centerIn: parent
            name: "layers"
            size: 26
            filled: screen.satellite
            color: screen.Material.foreground
        }
    }
}
