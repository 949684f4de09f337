pragma ComponentBehavior: Bound
import QtQuick
import Zeroziz

// The map of both home layouts: the Tianditu base layer with its annotation layer over it, in
// the vector or the satellite style, and a pin for each camera that has a position, in list
// order (later ones on top). The owner moves the map with moveTo() or through `view`, and hears
// of a click on a camera's label or pin through cameraTapped.
Item {
    id: root

    property bool satellite: false
    property string tileKey: TiandituLayers.tileKey
    property string tileHost: TiandituLayers.tileHost
    // The map controller.
    readonly property alias view: map
    readonly property var layerCodes: TiandituLayers.layers(satellite)

    signal cameraTapped(cameraView camera)

    function moveTo(latitude: real, longitude: real, zoom: real) {
        map.moveTo(latitude, longitude, zoom);
    }

    // Moves to the camera when its position parses; false when it has none.
    function moveToCamera(camera: cameraView, zoom: real): bool {
        if (!camera.hasPosition)
            return false;
        map.moveTo(camera.latitude, camera.longitude, zoom);
        return true;
    }

    // Moves to the first camera in list order that has a position; without one the map
    // stays where it is.
    function moveToFirstCamera(zoom: real) {
        root.moveToCamera(CameraProvider.model.firstCameraWithPosition(), zoom);
    }

    MapView {
        id: map
        objectName: "mapView"
        anchors.fill: parent
        latitude: 39.907334
        longitude: 116.391231
        zoom: 11
        bearing: 0
        maximumTileLevel: 19

        // Changing the style swaps the addresses; the view keeps its position.
        layers: [
            TileLayer {
                urlTemplate: TiandituLayers.tileUrl(root.layerCodes[0], root.tileHost, root.tileKey)
                subdomains: TiandituLayers.subdomains
                userAgent: TiandituLayers.homeUserAgent
            },
            TileLayer {
                urlTemplate: TiandituLayers.tileUrl(root.layerCodes[1], root.tileHost, root.tileKey)
                subdomains: TiandituLayers.subdomains
                userAgent: TiandituLayers.homeUserAgent
            }
        ]

        Repeater {
            model: CameraProvider.model

            MapMarker {
                id: pinMarker
                objectName: "cameraMarker"

                required property int index
                required property cameraView camera

                // A camera without a usable position stays off the map.
                visible: camera.hasPosition
                enabled: camera.hasPosition
                // While a row is taken away its roles may already be gone.
                latitude: camera.hasPosition ? camera.latitude ?? NaN : NaN
                longitude: camera.hasPosition ? camera.longitude ?? NaN : NaN
                z: index
                width: 120
                height: 120
                // The box hangs below the point, its top edge centred on it.
                anchorPoint: Qt.point(width / 2, 0)

                CameraMarker {
                    anchors.fill: parent
                    name: pinMarker.camera.markerLabel
                    onTapped: root.cameraTapped(pinMarker.camera)
                }
            }
        }
    }
}
