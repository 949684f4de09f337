pragma ComponentBehavior: Bound
import QtQuick
import Zeroziz

// One camera on the map, laid out from the top of its box: the camera's name on a plate, then
// the red pin with a camera symbol. Only the plate and the pin take clicks; the rest of the box
// leaves them to the map, so the box can be larger than what it shows.
Item {
    id: marker

    // The camera's name as the cloud gave it; no plate when empty.
    property string name
    readonly property bool hasLabel: name.length > 0
    // Where the pin's outline starts, in the marker's coordinates.
    readonly property real pinTop: hasLabel ? plate.height + 2 : 0
    readonly property alias pin: pin

    signal tapped()

    width: 120
    height: 120

    Rectangle {
        id: plateShadow
        visible: marker.hasLabel
        x: plate.x
        y: plate.y + 1
        width: plate.width
        height: plate.height
        radius: plate.radius
        color: AppPalette.colors.plateShadow
    }

    Rectangle {
        id: plate
        objectName: "markerLabel"
        visible: marker.hasLabel
        readonly property real padding: 4
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: Math.min(label.implicitWidth + 2 * padding, marker.width)
        height: label.implicitHeight + 4
        radius: 4
        color: AppPalette.colors.plate
        border.width: 0.5
        border.color: AppPalette.colors.plateEdge

        Text {
            id: label
            x: plate.padding
            anchors.verticalCenter: parent.verticalCenter
            width: plate.width - 2 * plate.padding
            text: marker.name
            // Camera names come from the cloud: never rich text.
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: AppPalette.colors.onPlate
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignHCenter
        }

        MouseArea {
            anchors.fill: parent
            enabled: marker.hasLabel
            onClicked: marker.tapped()
        }
    }

    PinPainter {
        id: pin
        objectName: "markerPin"
        x: (marker.width - pinWidth) / 2 - margin
        y: marker.pinTop - margin
        width: implicitWidth
        height: implicitHeight
        color: AppPalette.colors.danger
        onClicked: marker.tapped()

        // The camera symbol, 12 wide, 2 below the top of the pin's head.
        Canvas {
            readonly property color symbolColor: AppPalette.colors.onFill
            onSymbolColorChanged: requestPaint()
            x: pin.margin + (pin.pinWidth - width) / 2
            y: pin.margin + 2
            width: 12
            height: 12
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.scale(width / 24, height / 24);
                ctx.fillStyle = symbolColor;
                // The body with the viewfinder on top, and the lens cut out of it.
                ctx.beginPath();
                ctx.moveTo(8, 6);
                ctx.lineTo(9.5, 3.5);
                ctx.lineTo(14.5, 3.5);
                ctx.lineTo(16, 6);
                ctx.lineTo(19.5, 6);
                ctx.arcTo(22, 6, 22, 8.5, 2.5);
                ctx.lineTo(22, 18);
                ctx.arcTo(22, 20.5, 19.5, 20.5, 2.5);
                ctx.lineTo(4.5, 20.5);
                ctx.arcTo(2, 20.5, 2, 18, 2.5);
                ctx.lineTo(2, 8.5);
                ctx.arcTo(2, 6, 4.5, 6, 2.5);
                ctx.closePath();
                ctx.moveTo(16.5, 13);
                ctx.arc(12, 13, 4.5, 0, 2 * Math.PI, false);
                ctx.closePath();
                ctx.fillRule = Qt.OddEvenFill;
                ctx.fill();
                ctx.beginPath();
                ctx.arc(12, 13, 2.6, 0, 2 * Math.PI, false);
                ctx.fill();
            }
        }
    }
}
