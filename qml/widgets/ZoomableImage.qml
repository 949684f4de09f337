import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// A picture that can be zoomed between `minimumZoom` and `maximumZoom` (the wheel zooms
// about the pointer, a pinch about its centre) and, once larger than the view, dragged
// around. It shows a progress indicator while it loads and a large error mark when it
// fails. A click or tap on it is `tapped`.
Flickable {
    id: view

    property url source
    // Image.PreserveAspectFit (the whole picture) or Image.PreserveAspectCrop (filling the
    // view).
    property int fillMode: Image.PreserveAspectFit
    property real zoom: 1
    readonly property real minimumZoom: 0.5
    readonly property real maximumZoom: 4
    readonly property bool zoomed: Math.abs(zoom - 1) > 0.001
    readonly property int status: picture.status

    signal tapped()

    // Zooms by `factor` keeping the point `at` (in the view) where it is.
    function zoomBy(factor, at) {
        const next = Math.max(minimumZoom, Math.min(maximumZoom, zoom * factor))
        if (next === zoom)
            return
        const px = (contentX + at.x) / contentWidth
        const py = (contentY + at.y) / contentHeight
        zoom = next
        contentX = Math.max(0, Math.min(contentWidth - width, px * contentWidth - at.x))
        contentY = Math.max(0, Math.min(contentHeight - height, py * contentHeight - at.y))
    }

    function resetZoom() {
        zoom = 1
        contentX = 0
        contentY = 0
    }

    clip: true
    contentWidth: Math.max(width, width * zoom)
    contentHeight: Math.max(height, height * zoom)
    interactive: zoom > 1.001
    boundsBehavior: Flickable.StopAtBounds

    Item {
        id: frame
        width: view.width * view.zoom
        height: view.height * view.zoom
        // Smaller than the view, the picture stays in its middle.
        x: Math.max(0, (view.contentWidth - width) / 2)
        y: Math.max(0, (view.contentHeight - height) / 2)

        Image {
            id: picture
            objectName: "zoomableImage"
            anchors.fill: parent
            source: view.source
            fillMode: view.fillMode
            asynchronous: true
            smooth: true
            mipmap: true
            // Decoded at most at the screen's size: a 12-megapixel photo would otherwise
            // take some 48 MB.
            sourceSize.width: Math.ceil(Screen.width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(Screen.height * Screen.devicePixelRatio)
        }
    }

    BusyIndicator {
        objectName: "imageLoading"
        parent: view
        anchors.centerIn: parent
        running: picture.status === Image.Loading
        visible: running
        Material.accent: AppPalette.colors.onFill
    }

    AppIcon {
        objectName: "imageError"
        parent: view
        anchors.centerIn: parent
        visible: picture.status === Image.Error
        name: "errorCircle"
        size: 64
        color: AppPalette.colors.onFill
    }

    WheelHandler {
        parent: view
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => view.zoomBy(Math.pow(1.0015, event.angleDelta.y), Qt.point(event.x, event.y))
    }

    PinchHandler {
        id: pinch
        property real startZoom: 1
        property real startScale: 1
        parent: view
        target: null
        onActiveChanged: {
            if (active) {
                startZoom = view.zoom
                startScale = scale
            }
        }
        onScaleChanged: {
            if (active && startScale > 0)
                view.zoomBy(startZoom * scale / startScale / view.zoom, centroid.position)
        }
    }

    TapHandler {
        parent: view
        onTapped: view.tapped()
    }
}
