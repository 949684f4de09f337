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
//   Navigator.push(Qt.resolvedUrl("LocationPickerScreen.qml"),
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

    // `_currentLocation`: the chosen position.
    property real currentLatitude: LocationChoices.defaultLatitude
    property real currentLongitude: LocationChoices.defaultLongitude
    // What the geocoder (or a chosen place) says of it; empty until something did.
    property string address: ""
    property bool saving: false
    readonly property bool busy: saving || devicePosition.active
    readonly property string coordinatesText: LocationChoices.coordinatesLine(currentLatitude,
                                                                              currentLongitude)
    readonly property var _life: ({ open: true })

    function _close(result) {
        page._life.open = false
        if (result)
            page.finished(true)
        Navigator.close(page)
    }

    function _initLocation() {
        const { latitude, longitude, known } = LocationChoices.start(page.latitude, page.longitude)
        page.currentLatitude = latitude
        page.currentLongitude = longitude
        map.latitude = page.currentLatitude
        map.longitude = page.currentLongitude
        map.zoom = LocationChoices.cameraZoom
        if (known)
            page._getAddress(page.currentLatitude, page.currentLongitude)
        else
            page._getCurrentLocation()
    }

    function _onMapMoveEnd() {
        page.currentLatitude = map.latitude
        page.currentLongitude = map.longitude
        page._getAddress(page.currentLatitude, page.currentLongitude)
    }

    function _getCurrentLocation() {
        devicePosition.locate()
    }

    // Several answers may be on their way; only the one asked for the position chosen now,
    // and newer than the one shown, may label it.
    function _getAddress(latitude, longitude) {
        const ticket = geocodes.begin(latitude, longitude)
        tianditu.geocode(latitude, longitude).then(reply => {
            if (reply.address !== undefined
                    && geocodes.accept(ticket, page.currentLatitude, page.currentLongitude))
                page.address = reply.address
        })
    }

    function _moveTo(latitude, longitude) {
        page.currentLatitude = latitude
        page.currentLongitude = longitude
        map.moveTo(latitude, longitude, LocationChoices.foundZoom)
    }

    function _showSearchDialog() {
        const bounds = LocationChoices.boundsText(map.west, map.south, map.east, map.north)
        const dialog = searchDialog.createObject(page, { bounds: bounds }) as Dialog
        dialog.open()
    }

    function _takePlace(latitude, longitude, name) {
        const position = LocationChoices.parsePosition(latitude, longitude)
        if (position === undefined)
            return
        page.address = name
        page._moveTo(position.latitude, position.longitude)
        page._getAddress(position.latitude, position.longitude)
    }

    function _saveLocation() {
        if (page.busy)
            return
        page.saving = true
        // What is stored is what the panel shows now; a drag meanwhile changes nothing of it.
        api.setLocationCamera(page.imei, page.address, page.currentLatitude, page.currentLongitude).then(() => {
            SnackQueue.show(AppLocalizations.locationUpdated)
            page._close(true)
        }, error => {
            SnackQueue.show(AppLocalizations.saveFailed(error))
            page.saving = false
        })
    }

    title: AppLocalizations.selectLocation

    Component.onCompleted: _initLocation()
    Component.onDestruction: _life.open = false

    header: PageTitleBar {
        title: page.title
        onBackClicked: page._close(false)

        ToolButton {
            objectName: "searchButton"
            Accessible.name: AppLocalizations.fixed.search
            contentItem: AppIcon {
                name: "search"
                size: 24
                color: AppPalette.colors.onSurface
            }
            onClicked: page._showSearchDialog()
        }
    }

    ApiService {
        id: api
    }
    TiandituService {
        id: tianditu
    }
    GeocodeSequence {
        id: geocodes
    }
    DevicePosition {
        id: devicePosition
        onLocated: (latitude, longitude) => {
            page._moveTo(latitude, longitude)
            page._getAddress(latitude, longitude)
        }
        onFailed: reason => SnackQueue.show(AppLocalizations.locationFailed(reason))
    }

    Component {
        id: searchDialog
        SearchDialog {
            onPlaceChosen: (latitude, longitude, name) => page._takePlace(latitude, longitude, name)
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
                latitude: LocationChoices.defaultLatitude
                longitude: LocationChoices.defaultLongitude
                zoom: LocationChoices.cameraZoom
                bearing: 0
                maximumTileLevel: 18
                onMoveEnded: byUser => {
                    // Only a movement of the user's; the page's own moves set the position.
                    if (byUser)
                        page._onMapMoveEnd()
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
                color: AppPalette.colors.markerPin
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
                Accessible.name: AppLocalizations.fixed.myPosition
                onClicked: page._getCurrentLocation()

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
                        text: page.address !== "" ? page.address : AppLocalizations.gettingAddress
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "coordinatesText"
                        text: page.coordinatesText
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 13
                    }
                    Button {
                        id: confirmButton
                        objectName: "confirmLocationButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        implicitHeight: 50
                        topInset: 0
                        bottomInset: 0
                        enabled: !page.busy
                        text: AppLocalizations.confirmLocation
                        Accessible.name: text
                        onClicked: page._saveLocation()

                        contentItem: Item {
                            implicitHeight: 26
                            Label {
                                anchors.centerIn: parent
                                visible: !page.busy
                                text: confirmButton.text
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onButton
                                font.pixelSize: 16
                                font.bold: true
                            }
                            BusyIndicator {
                                objectName: "confirmProgress"
                                anchors.centerIn: parent
                                implicitWidth: 28
                                implicitHeight: 28
                                visible: page.busy
                                running: visible
                                Material.accent: AppPalette.colors.onButton
                            }
                        }
                        background: Rectangle {
                            radius: 10
                            color: !confirmButton.enabled ? AppPalette.colors.disabledButton
                                 : confirmButton.down ? Qt.darker(AppPalette.colors.primary, 1.2)
                                 : confirmButton.hovered ? Qt.lighter(AppPalette.colors.primary, 1.1)
                                 : AppPalette.colors.primary
                        }
                    }
                }
            }
        }
    }

    // `_SearchDialog`: finds places by name within the visible map and hands back the chosen
    // one (latitude, longitude and name, as texts) by placeChosen; closing it in any other way
    // hands back nothing. Each opening is a fresh dialog with an empty list.
    component SearchDialog: Dialog {
        id: dialog
        objectName: "searchDialog"
        focus: true

        // The visible bounds text of the map when the dialog opened.
        property string bounds
        property bool searching: false
        property var results: []

        signal placeChosen(string latitude, string longitude, string name)

        function _search() {
            const keyword = searchField.text
            if (keyword === "")
                return
            dialog.searching = true
            searchService.search(keyword, dialog.bounds).then(reply => {
                if (reply.places !== undefined)
                    dialog.results = reply.places
                dialog.searching = false
            })
        }

        function _choose(place) {
            const chosen = LocationChoices.choosePlace(place)
            if (chosen === undefined)
                return
            dialog.placeChosen(chosen.latitude, chosen.longitude, chosen.name)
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

        TiandituService {
            id: searchService
        }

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
                    onAccepted: dialog._search()
                }
                RoundButton {
                    objectName: "searchGo"
                    flat: true
                    Accessible.name: AppLocalizations.fixed.search
                    onClicked: dialog._search()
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
                visible: dialog.searching
                indeterminate: true
            }

            ListView {
                id: resultList
                objectName: "searchResults"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !dialog.searching
                clip: true
                model: dialog.results
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: result
                    required property int index
                    required property var modelData
                    objectName: "searchResult" + index
                    width: resultList.width
                    Accessible.name: LocationChoices.placeName(modelData)
                    onClicked: dialog._choose(result.modelData)

                    contentItem: RowLayout {
                        spacing: 12
                        AppIcon {
                            name: "place"
                            size: 22
                            color: AppPalette.colors.markerPin
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: LocationChoices.placeName(result.modelData)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.bold: true
                            }
                            Label {
                                Layout.fillWidth: true
                                text: LocationChoices.placeAddress(result.modelData)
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
