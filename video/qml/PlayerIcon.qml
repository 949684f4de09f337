import QtQuick
import QtQuick.Shapes

// A line icon of the player's controls, drawn from 24×24 outlines so the
// module needs no icon font. Decorative: assistive technology reads the
// button it sits in.
Item {
    id: icon

    property string name
    property color color
    property real size: 24

    readonly property var outlines: ({
        "play": "M8 5 L19 12 L8 19 Z",
        "pause": "M7 5 H10 V19 H7 Z M14 5 H17 V19 H14 Z",
        "volume": "M4 9 H8 L13 5 V19 L8 15 H4 Z M16 9.5 A3.5 3.5 0 0 1 16 14.5 M18.5 6.5 A8 8 0 0 1 18.5 17.5",
        "muted": "M4 9 H8 L13 5 V19 L8 15 H4 Z M16 9.5 L21 14.5 M21 9.5 L16 14.5",
        "fullScreen": "M4 9 V4 H9 M15 4 H20 V9 M20 15 V20 H15 M9 20 H4 V15",
        "exitFullScreen": "M9 4 V9 H4 M20 9 H15 V4 M15 20 V15 H20 M4 15 H9 V20"
    })
    // The shapes that are painted solid rather than outlined.
    readonly property bool filled: name === "play" || name === "pause"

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
            strokeWidth: 2
            fillColor: icon.filled ? icon.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: icon.outlines[icon.name] || ""
            }
        }
    }
}
