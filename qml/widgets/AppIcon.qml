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
            context.path = IconOutlines.outlines[icon.name] || ""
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
