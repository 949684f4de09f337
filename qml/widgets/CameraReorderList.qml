pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// The cameras as lines that can be dragged to another place: a handle, the
// name and the IMEI. While a line is dragged the others make room for it; the
// list itself changes nothing. On the drop it reports the move as a
// drag-to-reorder list does (moveRequested): the old index, and the new one
// counted in the list before the line was taken out, so that moving the first
// of three to the end reads 0 to 3. The owner moves the camera. Held near the
// top or bottom edge, the dragged line scrolls the list.
ListView {
    id: list

    signal moveRequested(int oldIndex, int newIndex)

    readonly property real lineHeight: 64
    // The line being dragged and the place it would drop at; -1 when none.
    property int dragFrom: -1
    property int dragTo: -1
    // How far the pointer has moved since the press, and where the list was
    // scrolled then: the line follows both.
    property real dragOffset: 0
    property real scrollAtPress: 0
    readonly property real scrolled: contentY - scrollAtPress
    // The dragged line's top in the view, and which way the list scrolls for it.
    readonly property real dragViewY: dragFrom * lineHeight + dragOffset - scrollAtPress
    readonly property int scrollDirection: {
        if (dragFrom < 0)
            return 0
        if (dragViewY < lineHeight / 3 && contentY > 0)
            return -1
        if (dragViewY + lineHeight > height - lineHeight / 3 && contentY + height < contentHeight)
            return 1
        return 0
    }

    function dropTarget(from: int, offset: real): int {
        return Math.max(0, Math.min(list.count - 1, from + Math.round(offset / list.lineHeight)))
    }

    function updateDropTarget() {
        list.dragTo = list.dropTarget(list.dragFrom, list.dragOffset + list.scrolled)
    }

    objectName: "cameraReorderList"
    clip: true
    interactive: dragFrom < 0
    boundsBehavior: Flickable.StopAtBounds
    model: CameraProvider.model
    ScrollBar.vertical: ScrollBar {}

    // Scrolls while the dragged line is held at an edge; idle otherwise.
    Timer {
        interval: 16
        repeat: true
        running: list.scrollDirection !== 0
        onTriggered: {
            const last = Math.max(0, list.contentHeight - list.height)
            list.contentY = Math.max(0, Math.min(last, list.contentY + 8 * list.scrollDirection))
            list.updateDropTarget()
        }
    }

    delegate: Item {
        id: slot

        required property int index
        required property var record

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

        objectName: "reorderLine:" + CameraReaders.bindImei(record)
        width: ListView.view.width
        height: list.lineHeight
        z: dragged ? 2 : 1

        Rectangle {
            id: line
            width: slot.width
            height: slot.height
            y: slot.dragged ? list.dragOffset + list.scrolled : slot.shift
            color: slot.dragged ? AppPalette.colors.surfaceContainerHighest : "transparent"
            radius: 8
            Accessible.role: Accessible.ListItem
            Accessible.name: name.text

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                height: 1
                visible: !slot.dragged
                color: AppPalette.colors.outlineVariant
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                AppIcon {
                    objectName: "dragHandle"
                    name: "dragHandle"
                    size: 22
                    color: AppPalette.colors.onSurfaceVariant
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        id: name
                        Layout.fillWidth: true
                        text: CameraReaders.panelRowName(slot.record)
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: CameraReaders.bindImei(slot.record)
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: AppPalette.colors.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }

            HoverHandler {
                cursorShape: slot.dragged ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            }
            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                onActiveChanged: {
                    if (active) {
                        list.scrollAtPress = list.contentY
                        list.dragOffset = 0
                        list.dragFrom = slot.index
                        list.dragTo = slot.index
                        return
                    }
                    const from = list.dragFrom
                    const to = list.dragTo
                    list.dragFrom = -1
                    list.dragTo = -1
                    list.dragOffset = 0
                    if (from >= 0 && to !== from)
                        list.moveRequested(from, to > from ? to + 1 : to)
                }
                onActiveTranslationChanged: {
                    if (!active)
                        return
                    list.dragOffset = activeTranslation.y
                    list.updateDropTarget()
                }
            }
        }
    }
}
