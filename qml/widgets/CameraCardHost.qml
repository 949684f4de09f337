pragma ComponentBehavior: Bound
import QtQuick
import Zeroziz

// The camera card of a home layout and what its actions open: the card itself (the
// desktop dialog, or the phone-style sheet while `mobile`), the camera's pages pushed on
// top of the window, and the photo request. A child of the home layout, so a photo
// request's result still shows after the card has gone but goes nowhere once the layout
// has closed.
Item {
    id: host

    property bool mobile: false

    // Opens the card of `record`; the card, for the tests.
    function show(record): CameraCard {
        const card = cardComponent.createObject(host, { record: record, mobile: host.mobile }) as CameraCard
        card.open()
        return card
    }

    function openSettings(record) {
        Navigator.push(settingsScreen, {
            imei: CameraReaders.bindImei(record),
            cameraName: CameraReaders.settingsName(record),
            latitude: CameraReaders.latitude(record),
            longitude: CameraReaders.longitude(record),
            locationName: CameraReaders.locationName(record)
        })
    }

    function openDeviceStatus(record) {
        Navigator.push(deviceStatusScreen, {
            imei: CameraReaders.bindImei(record),
            cameraName: CameraReaders.screenName(record)
        })
    }

    // The desktop names an unnamed camera "Camera"; the phone-style card leaves the name
    // out, and the page shows its own title.
    function openLiveView(record) {
        Navigator.push(playerScreen, {
            imei: CameraReaders.bindImei(record),
            cameraName: host.mobile ? CameraReaders.mobileLiveName(record) : CameraReaders.screenName(record)
        })
    }

    function openGallery(record) {
        Navigator.push(galleryScreen, {
            imei: CameraReaders.bindImei(record),
            cameraName: CameraReaders.screenName(record)
        })
    }

    function requestPhoto(record) {
        photoRequester.request(CameraReaders.bindImei(record))
    }

    PhotoRequester {
        id: photoRequester
    }

    Component {
        id: cardComponent
        CameraCard {
            id: card
            onClosed: card.destroy()
            onPhotoRequested: record => host.requestPhoto(record)
            onSettingsRequested: record => host.openSettings(record)
            onLiveViewRequested: record => host.openLiveView(record)
            onGalleryRequested: record => host.openGallery(record)
            onDeviceStatusRequested: record => host.openDeviceStatus(record)
        }
    }

    Component {
        id: settingsScreen
        CameraSettingsScreen {}
    }
    Component {
        id: deviceStatusScreen
        DeviceStatusScreen {}
    }
    Component {
        id: playerScreen
        PlayerScreen {}
    }
    Component {
        id: galleryScreen
        GalleryScreen {}
    }
}
