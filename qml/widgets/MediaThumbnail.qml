import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// The picture of one gallery tile: a photo, or a video's first frame as the object store
// renders it, cropped to fill the square, through the engine's network image cache. A grey
// square while it loads (with a small progress indicator), when it fails (with a broken
// picture) and when the item has no file at all (plain).
Rectangle {
    id: thumbnail

    // The record's thumbnailUrl: "" for an item without a file.
    property string url
    // The square's side in logical pixels: the picture is decoded at about this size, never
    // at the camera's full size.
    property real side: width

    readonly property int status: url === "" ? Image.Null : picture.status

    color: AppPalette.colors.placeholder
    clip: true

    Image {
        id: picture
        objectName: "thumbnailImage"
        anchors.fill: parent
        visible: status === Image.Ready
        source: thumbnail.url
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        smooth: true
        // Both sides given: the picture is scaled while it is decoded so that it still covers
        // the square. A whole number of device pixels, so a resize by a fraction does not
        // decode it again.
        sourceSize.width: Math.ceil(thumbnail.side * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(thumbnail.side * Screen.devicePixelRatio)
    }

    BusyIndicator {
        objectName: "thumbnailLoading"
        anchors.centerIn: parent
        width: Math.min(28, thumbnail.width / 3)
        height: width
        running: picture.status === Image.Loading && thumbnail.url !== ""
        visible: running
        Material.accent: AppPalette.colors.offline
    }

    AppIcon {
        objectName: "thumbnailBroken"
        anchors.centerIn: parent
        visible: thumbnail.url !== "" && picture.status === Image.Error
        name: "brokenImage"
        size: Math.min(36, thumbnail.width / 3)
        color: AppPalette.colors.offline
    }
}
