import QtQuick
import QtQuick.Controls.Material
import QtQuick.Shapes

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
        "qrScan": "M3 8 V3 H8 M16 3 H21 V8 M21 16 V21 H16 M8 21 H3 V16 M7 7 H11 V11 H7 Z M13 13 H17 V17 H13 Z M13 7 H17 M7 13 V17"
    })

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        anchors.fill: parent
        // Multisampling gives the outlines smooth edges on any scene graph backend.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: icon.color
            strokeWidth: 2 * icon.width / 24
            fillColor: icon.filled ? icon.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: icon.outlines[icon.name] || ""
            }
        }
    }
}
