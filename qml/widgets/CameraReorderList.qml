pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// The cameras as lines of a name and an IMEI. While `reordering`, each line has a drag
// handle and can be dragged to another place: the others make room for it, and a line held
// near the top or bottom edge scrolls the list, so it can go anywhere. The list itself
// changes nothing: on the drop it reports the move as a drag-to-reorder list does
// (moveRequested), with the old index and the new one counted among the lines before the
// moved one was taken out, so that moving the first of three to the end reads 0 to 3. The
// owner moves the camera. Outside reorder mode a line shows a camera symbol and a chevron
// instead, and a click on it does nothing.
ListView {
    id: list

    signal moveRequested(int oldIndex, int newIndex)

    property bool reordering: true
    // The name of a camera without `cameraName`: its IMEI, else "Unknown"; otherwise
    // "Unknown" straight away.
    property bool namesFallBackToImei: false
    property real lineHeight: 64
    // The line being dragged, and the place it would drop at; -1 when none.
    property int dragFrom: -1
    readonly property int dragTo: dragFrom < 0 ? -1
        : ReorderDrag.dropPlace(dragFrom, dragOffset, lineHeight, count)
    // Where the pointer is in the list's own coordinates, and where it was pressed in the
    // content's (so that scrolling while dragging carries the line along).
    property real pointerY: 0
    property real pressContentY: 0
    readonly property real dragOffset: pointerY + contentY - pressContentY
    // How near the list's top or bottom edge a dragged line makes the list scroll.
    readonly property real scrollZone: 56

    function beginDrag(index: int, y: real) {
        list.pointerY = y
        list.pressContentY = y + list.contentY
        list.dragFrom = index
    }

    function endDrag(drop: bool) {
        const from = list.dragFrom
        const to = list.dragTo
        list.dragFrom = -1
        if (drop && from >= 0 && to >= 0 && to !== from)
            list.moveRequested(from, ReorderDrag.reportedIndex(from, to))
    }

    objectName: "cameraReorderList"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: CameraProvider.model
    ScrollBar.vertical: ScrollBar {}
    // Leaving reorder mode mid-drag drops nothing.
    onReorderingChanged: if (!reordering) list.endDrag(false)

    // Near an edge the list scrolls under the dragged line.
    Timer {
        interval: 16
        repeat: true
        running: list.dragFrom >= 0
                 && (list.pointerY < list.scrollZone || list.pointerY > list.height - list.scrollZone)
        onTriggered: {
            const step = list.pointerY < list.scrollZone ? -8 : 8
            const top = list.originY
            const bottom = list.originY + Math.max(0, list.contentHeight - list.height)
            list.contentY = Math.max(top, Math.min(bottom, list.contentY + step))
        }
    }

    delegate: Item {
        id: slot

        required property int index
        required property string panelName
        required property string listName
        required property string bindImei

        readonly property bool dragged: list.dragFrom === index
        // Room made for the dragged line.
        readonly property real shift: {
            if (list.dragFrom < 0 || dragged)
                return 0
            if (list.dragFrom < index && index <= list.dragTo)
                return -list.lineHeight
            if (list.dragTo <= index && index < list.dragFrom)
                return list.lineHeight
            return 0
        }

        objectName: "cameraLine:" + bindImei
        width: ListView.view.width
        height: list.lineHeight
        z: dragged ? 2 : 1

        Rectangle {
            width: slot.width
            height: slot.height
            y: slot.dragged ? list.dragOffset : slot.shift
            color: slot.dragged ? AppPalette.colors.surfaceContainerHighest : "transparent"
            radius: 8
            border.width: slot.dragged ? 1 : 0
            border.color: AppPalette.colors.outlineVariant
            Accessible.role: Accessible.ListItem
            Accessible.name: lineName.text

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: list.reordering ? 16 : 72
                anchors.rightMargin: 16
                height: 1
                visible: !slot.dragged
                color: AppPalette.colors.outlineVariant
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 16

                Item {
                    Layout.preferredWidth: list.reordering ? 26 : 40
                    Layout.preferredHeight: 40
                    Rectangle {
                        objectName: "cameraSymbol"
                        anchors.fill: parent
                        visible: !list.reordering
                        radius: width / 2
                        color: AppPalette.colors.primaryContainer
                        AppIcon {
                            anchors.centerIn: parent
                            name: "camera"
                            size: 22
                            color: AppPalette.colors.onPrimaryContainer
                        }
                    }
                    AppIcon {
                        objectName: "dragHandle"
                        anchors.centerIn: parent
                        visible: list.reordering
                        name: "dragHandle"
                        size: 26
                        color: AppPalette.colors.onSurfaceVariant
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        id: lineName
                        objectName: "lineName"
                        Layout.fillWidth: true
                        text: list.namesFallBackToImei ? slot.listName : slot.panelName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppPalette.colors.onSurface
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "lineImei"
                        Layout.fillWidth: true
                        text: slot.bindImei
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 13
                    }
                }
                AppIcon {
                    objectName: "chevron"
                    visible: !list.reordering
                    name: "chevronRight"
                    size: 20
                    color: AppPalette.colors.onSurfaceVariant
                }
            }
        }
    }

    // In reorder mode every line is its own handle. One area over the whole list takes the
    // press, so a line that scrolls out of sight while dragged keeps its drag; the list does
    // not scroll with the press (the wheel and the scroll bar still do).
    MouseArea {
        objectName: "dragArea"
        parent: list
        anchors.fill: parent
        // The scroll bar stays the user's.
        anchors.rightMargin: list.ScrollBar.vertical.width
        z: 10
        enabled: list.reordering
        preventStealing: true
        cursorShape: list.dragFrom >= 0 ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: mouse => {
            const index = list.indexAt(mouse.x, mouse.y + list.contentY)
            if (index >= 0)
                list.beginDrag(index, mouse.y)
        }
        onPositionChanged: mouse => list.pointerY = mouse.y
        onReleased: list.endDrag(true)
        onCanceled: list.endDrag(false)
        onWheel: wheel => wheel.accepted = false
    }
}
