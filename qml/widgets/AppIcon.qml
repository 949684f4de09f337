import QtQuick
import QtQuick.Controls.Material

// A small line icon drawn from our own 24×24 outlines, so the program needs no
// icon font. Decorative: assistive technology reads the control it sits in.
Item {
    id: icon

    property string name
    // The text colour where it sits, unless the control gives another.
    property color color: Material.foreground
    property real size: 24
    // Filled outlines (closed shapes painted in `color`), as for a "selected" state.
    property bool filled: false

    readonly property var outlines: ({
        "mail": "M3 6 H21 V18 H3 Z M3 6.5 L12 13 L21 6.5",
        "lock": "M5 11 H19 V21 H5 Z M8 11 V7.5 A4 4 0 0 1 16 7.5 V11 M12 15 V17",
        "history": "M4.6 15 A8 8 0 1 0 4.6 9 M4 4.5 V9.5 H9 M12 8 V12 L15 14",
        "arrowUp": "M6 15 L12 9 L18 15",
        "arrowDown": "M6 9 L12 15 L18 9",
        "back": "M20 12 H4.5 M10.5 6 L4.5 12 L10.5 18",
        "code": "M3 7 H21 V17 H3 Z M7.5 12 H7.6 M12 12 H12.1 M16.5 12 H16.6",
        "person": "M12 12 A4 4 0 1 0 12 4 A4 4 0 1 0 12 12 M4 21 A8 6 0 0 1 20 21",
        "layers": "M12 3.5 L21 8.5 L12 13.5 L3 8.5 Z M3 12.5 L12 17.5 L21 12.5 M3 16.5 L12 21.5 L21 16.5",
        "image": "M3 5 H21 V19 H3 Z M3 16 L8.5 10.5 L14 16 M12 14 L15.5 10.5 L21 16 M15.5 7.5 H15.6",
        "brokenImage": "M3 5 H21 V19 H3 Z M3 15.5 L7.5 11 L10.5 14 M14 12.5 L16 10.5 L21 15.5 M13 5 L11 9.5 L13.5 12 L11.5 19",
        "photoLibrary": "M7 3 H21 V17 H7 Z M3 7 V21 H17 M7 14 L11 10 L14 13 L16 11 L21 16 M16.5 6.5 H16.6",
        "playCircle": "M12 2.5 A9.5 9.5 0 1 0 12 21.5 A9.5 9.5 0 1 0 12 2.5 M10 8 L16 12 L10 16 Z",
        "star": "M12 3 L14.7 8.6 L20.8 9.4 L16.4 13.6 L17.5 19.7 L12 16.8 L6.5 19.7 L7.6 13.6 L3.2 9.4 L9.3 8.6 Z",
        "barChart": "M4 20 H20 M6.5 20 V13 M10.5 20 V8 M14.5 20 V11 M18.5 20 V5",
        "keyboard": "M2.5 6 H21.5 V18 H2.5 Z M6 10 H6.1 M10 10 H10.1 M14 10 H14.1 M18 10 H18.1 M7 14 H17",
        "moreVert": "M12 5 H12.1 M12 12 H12.1 M12 19 H12.1",
        "filter": "M4 5 H20 L14 12.5 V19 L10 17 V12.5 Z",
        "checkCircle": "M12 2.5 A9.5 9.5 0 1 0 12 21.5 A9.5 9.5 0 1 0 12 2.5 M7.5 12.5 L10.5 15.5 L16.5 9",
        "errorCircle": "M12 2.5 A9.5 9.5 0 1 0 12 21.5 A9.5 9.5 0 1 0 12 2.5 M12 7 V13 M12 16.5 V16.6",
        "check": "M5 12.5 L10 17.5 L19 7",
        "delete": "M4 7 H20 M9 7 V4.5 H15 V7 M6 7 L7 20 H17 L18 7 M10 11 V16 M14 11 V16",
        "download": "M12 4 V15 M7 10 L12 15 L17 10 M5 19.5 H19",
        "downloadDone": "M5 19.5 H19 M6 10.5 L10 14.5 L18 6",
        "share": "M18 8 A2.5 2.5 0 1 0 18 3 A2.5 2.5 0 1 0 18 8 M6 14.5 A2.5 2.5 0 1 0 6 9.5 A2.5 2.5 0 1 0 6 14.5 M18 21 A2.5 2.5 0 1 0 18 16 A2.5 2.5 0 1 0 18 21 M8.2 10.8 L15.8 6.7 M8.2 13.2 L15.8 17.3",
        "selectAll": "M4 4 H20 V20 H4 Z M8 12 L11 15 L16 9",
        "chevronLeft": "M15 5 L8 12 L15 19",
        "chevronRight": "M9 5 L16 12 L9 19",
        "close": "M6 6 L18 18 M18 6 L6 18",
        "hd": "M3 6 H21 V18 H3 Z M6.5 9.5 V14.5 M10 9.5 V14.5 M6.5 12 H10 M13 9.5 V14.5 H14.5 A2.5 2.5 0 0 0 14.5 9.5 Z",
        "refresh": "M19.5 12 A7.5 7.5 0 1 1 17.3 6.7 M19 3 V7.5 H14.5",
        "cameraOff": "M3 8 H7 L9 5.5 H15 L17 8 H21 V19 H3 Z M12 10 A3.5 3.5 0 1 0 12 17 A3.5 3.5 0 1 0 12 10 M3.5 3.5 L20.5 20.5",
        "qrScan": "M3 8 V3 H8 M16 3 H21 V8 M21 16 V21 H16 M8 21 H3 V16 M7 7 H11 V11 H7 Z M13 13 H17 V17 H13 Z M13 7 H17 M7 13 V17",
        // The camera pages, the desktop home and the camera rows and card.
        "camera": "M3 8 H7 L9 5.5 H15 L17 8 H21 V19 H3 Z M12 10 A3.5 3.5 0 1 0 12 17 A3.5 3.5 0 1 0 12 10",
        "info": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M12 11 V16.5 M12 7.5 V7.6",
        "videocam": "M3 7 H15 V17 H3 Z M15 10.5 L21 7 V17 L15 13.5 Z",
        "play": "M8 5 L19 12 L8 19 Z",
        "photoLibrary": "M7 3 H21 V17 H7 Z M3 7 V21 H17 M7 14 L11 10 L14 13 L16 11 L21 16",
        "settings": "M10.2 3 H13.8 L14.3 5.4 L16.4 6.6 L18.7 5.8 L20.5 8.9 L18.7 10.6 V13.4 L20.5 15.1 L18.7 18.2 L16.4 17.4 L14.3 18.6 L13.8 21 H10.2 L9.7 18.6 L7.6 17.4 L5.3 18.2 L3.5 15.1 L5.3 13.4 V10.6 L3.5 8.9 L5.3 5.8 L7.6 6.6 L9.7 5.4 Z M12 9 A3 3 0 1 0 12 15 A3 3 0 1 0 12 9",
        "signal": "M4 20 V17 M9 20 V13 M14 20 V9 M19 20 V4.5",
        "battery": "M3 8 H19 V16 H3 Z M21.5 10.5 V13.5 M6 11 V13",
        "sdCard": "M9 3 H18 V21 H6 V6 Z M10 6.5 V9.5 M13 6.5 V9.5 M16 6.5 V9.5",
        "close": "M6 6 L18 18 M18 6 L6 18",
        "sort": "M4 7 H20 M4 12 H15 M4 17 H10",
        "check": "M5 12.5 L10 17.5 L19 7",
        "sortByAlpha": "M2.5 18 L6.5 6 L10.5 18 M4 14 H9 M13.5 6 H20 L13.5 18 H20.5",
        "dragHandle": "M5 9 H19 M5 15 H19",
        "chevronRight": "M9.5 6 L15.5 12 L9.5 18",
        "qrCode": "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H16.5 V16.5 H14 Z M17.5 17.5 H20 V20 H17.5 Z M14 20 H14.1 M20 14 H20.1",
        "map": "M3 6 L9 4 L15 6 L21 4 V18 L15 20 L9 18 L3 20 Z M9 4 V18 M15 6 V20",
        "list": "M8.5 6 H20 M8.5 12 H20 M8.5 18 H20 M4 6 H4.1 M4 12 H4.1 M4 18 H4.1",
        "addCircle": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M12 8 V16 M8 12 H16",
        "add": "M12 5 V19 M5 12 H19",
        // The camera configuration pages.
        "refresh": "M19.5 12 A7.5 7.5 0 1 1 17.3 6.7 M18 3 V7.5 H13.5",
        "copy": "M9 9 H20 V20 H9 Z M15 9 V4 H4 V15 H9",
        "warning": "M12 3.5 L21.5 20 H2.5 Z M12 9.5 V14 M12 17 V17.1",
        "error": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M12 7.5 V13 M12 16.5 V16.6",
        "simCard": "M6 3 H15 L19 7 V21 H6 Z M9 12 H16 V18 H9 Z",
        "batteryBolt": "M3 8 H18 V16 H3 Z M18 10.5 H20.5 V13.5 H18 M11.5 9.5 L8.5 12.5 H12.5 L9.5 15",
        "thermometer": "M10 13.5 V5.5 A2 2 0 0 1 14 5.5 V13.5 A4 4 0 1 1 10 13.5 M12 16 V9",
        "clock": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M12 7 V12 L15.5 14",
        "badge": "M3 6 H21 V18 H3 Z M7 10 H12 M7 14 H13.5 M15.5 10 H18 V14 H15.5 Z",
        "chip": "M7 7 H17 V17 H7 Z M10 3 V7 M14 3 V7 M10 17 V21 M14 17 V21 M3 10 H7 M3 14 H7 M17 10 H21 M17 14 H21",
        "antenna": "M12 11 V21 M8 21 H16 M8.2 4.5 A6 6 0 0 0 8.2 13.5 M15.8 4.5 A6 6 0 0 1 15.8 13.5 M12 8 A1 1 0 1 0 12 10 A1 1 0 1 0 12 8",
        "upgrade": "M12 20 V9 M7.5 13.5 L12 9 L16.5 13.5 M5 4.5 H19",
        "myLocation": "M12 5 A7 7 0 1 0 12 19 A7 7 0 1 0 12 5 M12 2 V5 M12 19 V22 M2 12 H5 M19 12 H22 M12 10 A2 2 0 1 0 12 14 A2 2 0 1 0 12 10",
        "health": "M2.5 12.5 H7 L9.5 6 L14.5 19 L17 12.5 H21.5",
        "search": "M10.5 4 A6.5 6.5 0 1 0 10.5 17 A6.5 6.5 0 1 0 10.5 4 M15.5 15.5 L20.5 20.5",
        "place": "M12 21 C12 21 5 14.5 5 9.5 A7 7 0 0 1 19 9.5 C19 14.5 12 21 12 21 Z M12 7 A2.5 2.5 0 1 0 12 12 A2.5 2.5 0 1 0 12 7",
        // The account pages and the profile views.
        "phone": "M7.5 2.5 H16.5 V21.5 H7.5 Z M11 18.5 H13",
        "logout": "M10 4 H5 V20 H10 M15 8 L19 12 L15 16 M19 12 H9",
        "moon": "M20 14.5 A8.5 8.5 0 1 1 9.5 4 A7 7 0 0 0 20 14.5 Z",
        "sun": "M12 8 A4 4 0 1 0 12 16 A4 4 0 1 0 12 8 M12 2.5 V4.5 M12 19.5 V21.5 M2.5 12 H4.5 M19.5 12 H21.5 M5.3 5.3 L6.7 6.7 M17.3 17.3 L18.7 18.7 M5.3 18.7 L6.7 17.3 M17.3 6.7 L18.7 5.3",
        "videocam": "M3 7 H15 V17 H3 Z M15 10.5 L21 7 V17 L15 13.5 Z"
    })

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // Painted once into a texture (antialiased by the painter) and again only
    // when the look changes: a multisampled layer per icon costs the first
    // frame tens of milliseconds on a software renderer.
    Canvas {
        anchors.fill: parent
        // Anything that changes the picture repaints it.
        readonly property var look: [icon.name, icon.color, icon.filled, width, height]
        onLookChanged: requestPaint()

        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.scale(width / 24, height / 24)
            context.path = icon.outlines[icon.name] || ""
            if (icon.filled) {
                context.fillStyle = icon.color
                context.fill()
            }
            context.lineWidth = 2
            context.lineCap = "round"
            context.lineJoin = "round"
            context.strokeStyle = icon.color
            context.stroke()
        }
    }
}
