pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Where a camera stands: a map with a pin fixed at its centre. The user drags the map, jumps
// to the device's own position or to a place found by name, reads the address the geocoder
// gives for the spot, and confirms; the position and the address are then stored for the
// camera.
//
//   Navigator.open("LocationPickerScreen",
//                  { imei: imei, latitude: latitude || 0, longitude: longitude || 0 })
//
// `finished(true)` is emitted as the page closes after the position was stored; leaving it
// emits nothing.
Page {
    id: page
    objectName: "locationPickerScreen"

    property string imei
    // The camera's position; 0 for an unknown value.
    property real latitude: 0
    property real longitude: 0

    signal finished(bool result)

    // Confirm Location waits while the device position is found and while saving.
    readonly property bool busy: controller.busy

    function _close(result) {
        controller.leave()
        if (result)
            page.finished(true)
        Navigator.close(page)
    }

    function _initLocation() {
        controller.start(page.latitude, page.longitude)
        map.latitude = controller.currentLatitude
        map.longitude = controller.currentLongitude
        map.zoom = controller.cameraZoom
    }

    function _showSearchDialog() {
        controller.beginSearch(map.west, map.south, map.east, map.north)
        const dialog = searchDialog.createObject(page) as Dialog
        dialog.open()
    }

    title: AppLocalizations.selectLocation

    Component.onCompleted: _initLocation()
    StackView.onRemoved: controller.leave()

    header: PageTitleBar {
        title: page.title
        onBackClicked: page._close(false)

        ToolButton {
            objectName: "searchButton"
            Accessible.name: AppLocalizations.search
            contentItem: AppIcon {
                name: "search"
                size: 24
                color: AppPalette.colors.onSurface
            }
            onClicked: page._showSearchDialog()
        }
    }

    LocationPickerController {
        id: controller
        objectName: "pickerController"
        imei: page.imei
        locating: devicePosition.active
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onLocateRequested: devicePosition.locate()
        onMoveRequested: (latitude, longitude, zoom) => map.moveTo(latitude, longitude, zoom)
        onStored: page._close(true)
    }
    DevicePosition {
        id: devicePosition
        onLocated: (latitude, longitude) => controller.devicePositionFound(latitude, longitude)
        onFailed: reason => controller.devicePositionFailed(reason)
    }

    Component {
        id: searchDialog
        SearchDialog {
            picker: controller
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            MapView {
                id: map
                objectName: "pickerMap"
                anchors.fill: parent
                zoom: controller.cameraZoom
                bearing: 0
                maximumTileLevel: 18
                onMoveEnded: byUser => {
                    // Only a movement of the user's; the page's own moves set the position.
                    if (byUser)
                        controller.mapMoved(map.latitude, map.longitude)
                }

                layers: [
                    TileLayer {
                        urlTemplate: TiandituLayers.tileUrl(TiandituLayers.layers(false)[0],
                                                            TiandituLayers.tileHost, TiandituLayers.tileKey)
                        subdomains: TiandituLayers.subdomains
                        userAgent: TiandituLayers.pickerUserAgent
                    },
                    TileLayer {
                        urlTemplate: TiandituLayers.tileUrl(TiandituLayers.layers(false)[1],
                                                            TiandituLayers.tileHost, TiandituLayers.tileKey)
                        subdomains: TiandituLayers.subdomains
                        userAgent: TiandituLayers.pickerUserAgent
                    }
                ]
            }

            // The pin's tip is on the map's centre; it takes no input, so drags reach the map.
            PinPainter {
                id: pin
                objectName: "centrePin"
                enabled: false
                pinWidth: 30
                pinHeight: 50
                color: AppPalette.colors.danger
                x: map.width / 2 - pin.margin - pin.pinWidth / 2
                y: map.height / 2 - pin.margin - pin.pinHeight
            }

            BusyIndicator {
                objectName: "busyIndicator"
                anchors.centerIn: parent
                visible: page.busy
                running: visible
            }

            RoundButton {
                objectName: "myPositionButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                width: 52
                height: 52
                Material.background: AppPalette.colors.surface
                Material.elevation: 4
                Accessible.name: AppLocalizations.myPosition
                onClicked: devicePosition.locate()

                AppIcon {
                    anchors.centerIn: parent
                    name: "myLocation"
                    size: 24
                    color: AppPalette.colors.onPrimaryContainer
                }
            }
        }

        // The chosen position and its address, and Confirm Location.
        Pane {
            objectName: "bottomPanel"
            Layout.fillWidth: true
            padding: 16
            Material.elevation: 8
            background: Rectangle {
                color: AppPalette.colors.surface
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    color: AppPalette.colors.outlineVariant
                }
            }

            ResponsiveContainer {
                anchors.left: parent.left
                anchors.right: parent.right

                ColumnLayout {
                    spacing: 6
                    Label {
                        text: AppLocalizations.currentLocation
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 13
                    }
                    Label {
                        objectName: "addressText"
                        Layout.fillWidth: true
                        text: controller.address !== "" ? controller.address : AppLocalizations.gettingAddress
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "coordinatesText"
                        text: controller.coordinatesText
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 13
                    }
                    FilledButton {
                        id: confirmButton
                        objectName: "confirmLocationButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        implicitHeight: 50
                        radius: 10
                        enabled: !page.busy
                        showsProgress: page.busy
                        progressName: "confirmProgress"
                        text: AppLocalizations.confirmLocation
                        onClicked: controller.save()
                    }
                }
            }
        }
    }

    // `_SearchDialog`: finds places by name within the visible map and moves the pin to the
    // chosen one; closing it in any other way changes nothing. Each opening is a fresh dialog
    // with an empty list.
    component SearchDialog: Dialog {
        id: dialog
        objectName: "searchDialog"
        focus: true

        required property LocationPickerController picker

        function _choose(row) {
            if (dialog.picker.choosePlace(row))
                dialog.close()
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        height: 400
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 16
        onClosed: dialog.destroy()

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    placeholderText: AppLocalizations.searchLocation
                    Accessible.name: AppLocalizations.searchLocation
                    selectByMouse: true
                    focus: true
                    onAccepted: dialog.picker.search(searchField.text)
                }
                RoundButton {
                    objectName: "searchGo"
                    flat: true
                    Accessible.name: AppLocalizations.search
                    onClicked: dialog.picker.search(searchField.text)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "search"
                        size: 22
                        color: AppPalette.colors.onPrimaryContainer
                    }
                }
            }

            ProgressBar {
                objectName: "searchProgress"
                Layout.fillWidth: true
                visible: dialog.picker.searching
                indeterminate: true
            }

            ListView {
                id: resultList
                objectName: "searchResults"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !dialog.picker.searching
                clip: true
                model: dialog.picker.places
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: result
                    required property int index
                    required property string name
                    required property string address
                    objectName: "searchResult" + index
                    width: resultList.width
                    Accessible.name: result.name
                    onClicked: dialog._choose(result.index)

                    contentItem: RowLayout {
                        spacing: 12
                        AppIcon {
                            name: "place"
                            size: 22
                            color: AppPalette.colors.danger
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: result.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.bold: true
                            }
                            Label {
                                Layout.fillWidth: true
                                text: result.address
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: AppPalette.colors.onSurfaceVariant
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }
        }
    }
}
