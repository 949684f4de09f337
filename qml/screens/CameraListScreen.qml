pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The user's cameras as a list: sorted by name from the title bar's menu, or dragged into
// another order in reorder mode. A drop moves the camera in the shared list at once, sends
// the whole order through the page's own ApiService and reloads the list once the cloud has
// it; a reply that arrives after the page closed goes nowhere.
Page {
    id: page

    property bool reorderMode: false

    function close() {
        const view = page.StackView.view
        if (view && view.currentItem === page)
            view.pop()
    }

    // A drop, as a drag-to-reorder list reports it.
    function _moveCamera(oldIndex, newIndex) {
        if (CameraProvider.moveCamera(oldIndex, newIndex))
            page._saveSortOrder()
    }

    function _saveSortOrder() {
        api.updateSortOrderCamera(CameraProvider.sortOrder()).then(
            // What the cloud answers is not looked at; the reload shows its order.
            () => CameraProvider.fetchCameras(),
            error => SnackQueue.show(AppLocalizations.fixed.sortSaveFailed + error))
    }

    objectName: "cameraListScreen"
    title: AppLocalizations.fixed.manageCamerasTitle

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    ApiService {
        id: api
    }

    component HeaderButton: ToolButton {
        id: headerButton
        property string iconName
        // The tooltip gives way to the menu the button opens.
        property bool menuOpen: false
        Accessible.name: ToolTip.text
        ToolTip.visible: (hovered || visualFocus) && !menuOpen
        ToolTip.delay: 500
        contentItem: AppIcon {
            name: headerButton.iconName
            color: AppPalette.colors.onSurface
            size: 24
        }
    }

    // A flat title bar in the page's own colours.
    header: ToolBar {
        Material.background: AppPalette.colors.windowBackground
        Material.foreground: AppPalette.colors.onSurface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            HeaderButton {
                objectName: "backButton"
                iconName: "back"
                ToolTip.text: AppLocalizations.fixed.back
                onClicked: page.close()
            }
            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: page.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onSurface
                font.pixelSize: 20
                font.bold: true
            }
            HeaderButton {
                id: quickSortButton
                objectName: "quickSortButton"
                visible: !page.reorderMode
                iconName: "sortByAlpha"
                menuOpen: sortMenu.visible
                ToolTip.text: AppLocalizations.quickSortByName
                onClicked: sortMenu.open()

                Menu {
                    id: sortMenu
                    objectName: "sortMenu"
                    y: quickSortButton.height
                    // Opens leftwards from the button at the window's edge.
                    x: quickSortButton.width - width

                    component SortItem: MenuItem {
                        id: sortItem
                        property string iconName
                        Accessible.name: text
                        contentItem: RowLayout {
                            spacing: 12
                            AppIcon {
                                name: sortItem.iconName
                                size: 20
                                color: AppPalette.colors.onSurfaceVariant
                            }
                            Label {
                                Layout.fillWidth: true
                                text: sortItem.text
                                textFormat: Text.PlainText
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 15
                            }
                        }
                    }

                    SortItem {
                        objectName: "sortAscending"
                        text: AppLocalizations.nameAZ
                        iconName: "arrowDown"
                        onTriggered: CameraProvider.sortCamerasByName(true)
                    }
                    SortItem {
                        objectName: "sortDescending"
                        text: AppLocalizations.nameZA
                        iconName: "arrowUp"
                        onTriggered: CameraProvider.sortCamerasByName(false)
                    }
                }
            }
            HeaderButton {
                objectName: "reorderButton"
                iconName: page.reorderMode ? "check" : "sort"
                ToolTip.text: page.reorderMode ? AppLocalizations.finishReordering
                                               : AppLocalizations.reorderCameras
                onClicked: page.reorderMode = !page.reorderMode
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppPalette.colors.outlineVariant
        }
    }

    ListView {
        id: list

        readonly property real lineHeight: 72
        // The line being dragged, and the place it would drop at; -1 when none.
        property int dragFrom: -1
        readonly property int dragTo: dragFrom < 0 ? -1
            : ReorderDrag.dropPlace(dragFrom, dragOffset, lineHeight, count)
        // Where the pointer is in the list's own coordinates, and where it was pressed in
        // the content's (so that scrolling while dragging carries the line along).
        property real pointerY: 0
        property real pressContentY: 0
        readonly property real dragOffset: pointerY + contentY - pressContentY
        // How near the list's top or bottom edge a dragged line makes the list scroll.
        readonly property real scrollZone: 56

        function beginDrag(index, y) {
            pointerY = y
            pressContentY = y + contentY
            dragFrom = index
        }

        function endDrag(drop) {
            const from = dragFrom
            const to = dragTo
            dragFrom = -1
            if (drop && from >= 0 && to >= 0 && to !== from)
                page._moveCamera(from, ReorderDrag.reportedIndex(from, to))
        }

        objectName: "cameraList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: CameraProvider.model
        ScrollBar.vertical: ScrollBar {}

        // Near an edge the list scrolls under the dragged line, so it can go anywhere.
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
                id: line
                width: slot.width
                height: slot.height
                y: slot.dragged ? list.dragOffset : slot.shift
                color: slot.dragged ? AppPalette.colors.surfaceContainerHighest : AppPalette.colors.windowBackground
                radius: slot.dragged ? 8 : 0
                border.width: slot.dragged ? 1 : 0
                border.color: AppPalette.colors.outlineVariant
                Accessible.role: Accessible.ListItem
                Accessible.name: lineName.text

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 72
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
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        Rectangle {
                            objectName: "cameraSymbol"
                            anchors.fill: parent
                            visible: !page.reorderMode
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
                            visible: page.reorderMode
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
                            text: slot.listName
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
                        visible: !page.reorderMode
                        name: "chevronRight"
                        size: 20
                        color: AppPalette.colors.onSurfaceVariant
                    }
                }
            }
        }
    }

    // In reorder mode every line is its own handle. One area over the whole list takes the
    // press, so a line that scrolls out of sight while dragged keeps its drag; the list does
    // not scroll with the press (the wheel and the scroll bar still do).
    MouseArea {
        objectName: "dragArea"
        anchors.fill: list
        // The scroll bar stays the user's.
        anchors.rightMargin: list.ScrollBar.vertical.width
        enabled: page.reorderMode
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

    BusyIndicator {
        anchors.centerIn: parent
        running: CameraProvider.isLoading && list.count === 0
        visible: running
    }
}
