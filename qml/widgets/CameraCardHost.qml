pragma ComponentBehavior: Bound
import QtQuick
import Zeroziz

// The camera card of a home layout and what its actions open: the card itself (the
// desktop dialog, or the phone-style sheet while `mobile`), the camera's pages opened on
// top of the window, and the photo request. A child of the home layout, so a photo
// request's result still shows after the card has gone but goes nowhere once the layout
// has closed.
Item {
    id: host

    property bool mobile: false

    // Opens the card of `camera`; the card, for the tests.
    function show(camera: cameraView): CameraCard {
        const card = cardComponent.createObject(host, { camera: camera, mobile: host.mobile }) as CameraCard
        card.open()
        return card
    }

    function openSettings(camera: cameraView) {
        Navigator.open("CameraSettingsScreen", {
            imei: camera.bindImei,
            cameraName: camera.settingsName,
            latitude: camera.latitude,
            longitude: camera.longitude,
            locationName: camera.locationName
        })
    }

    function openDeviceStatus(camera: cameraView) {
        Navigator.open("DeviceStatusScreen", {
            imei: camera.bindImei,
            cameraName: camera.screenName
        })
    }

    // The desktop names an unnamed camera "Camera"; the phone-style card leaves the name
    // out, and the page shows its own title.
    function openLiveView(camera: cameraView) {
        Navigator.open("PlayerScreen", {
            imei: camera.bindImei,
            cameraName: host.mobile ? camera.mobileLiveName : camera.screenName
        })
    }

    function openGallery(camera: cameraView) {
        Navigator.open("GalleryScreen", {
            imei: camera.bindImei,
            cameraName: camera.screenName
        })
    }

    function openExport(camera: cameraView) {
        Navigator.open("ExportScreen", { preselected: [camera.bindImei] })
    }

    function openActivity(camera: cameraView) {
        Navigator.open("ActivityScreen", {
            imei: camera.bindImei,
            cameraName: camera.screenName
        })
    }

    function requestPhoto(camera: cameraView) {
        photoRequests.request(camera.bindImei)
    }

    // The home layout is going: a photo request's answer has nowhere to show.
    Component.onDestruction: photoRequests.leave()

    PhotoRequestController {
        id: photoRequests
        objectName: "photoRequests"
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    Component {
        id: cardComponent
        CameraCard {
            id: card
            onClosed: card.destroy()
            onPhotoRequested: camera => host.requestPhoto(camera)
            onSettingsRequested: camera => host.openSettings(camera)
            onLiveViewRequested: camera => host.openLiveView(camera)
            onGalleryRequested: camera => host.openGallery(camera)
            onDeviceStatusRequested: camera => host.openDeviceStatus(camera)
            onExportRequested: camera => host.openExport(camera)
            onActivityRequested: camera => host.openActivity(camera)
        }
    }
}
