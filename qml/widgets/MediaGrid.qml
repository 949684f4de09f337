pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// A gallery tab's grid: the rows of a MediaListModel (day headers and rows of square
// tiles of at most 150 pixels with 8-pixel gaps) in a vertical list that builds only the
// rows in view. With `refreshable` the list can be pulled down past its top to ask for a
// refresh; with `showLoadMore` it ends with the Load More button; it always ends with 80
// pixels of room, so the action bar never hides the last row.
//
// The end of the list (the button and the room) is part of the last row: Qt 6.4's ListView
// cannot create a header or footer declared in a file with bound components ("Component is
// not ready").
ListView {
    id: grid

    required property MediaListModel mediaModel
    required property MediaSelection selection
    // The downloaded tab: tiles carry the downloaded mark.
    property bool downloadedMarks: false
    property bool refreshable: false
    property bool showLoadMore: false
    // A page is loading: the Load More button waits, the pull indicator spins.
    property bool loading: false
    // The seen and favourite marks are kept: tiles show them, day headers offer to mark the
    // day as seen.
    property bool marksAvailable: false
    // The tiles that fill the view.
    readonly property int screenful: mediaModel.columns * Math.max(1, Math.ceil(height / (tileSide + 8)))
    readonly property real sideMargin: 12
    readonly property real tileSide: mediaModel.tileSizeFor(width - 2 * sideMargin)
    // How far the list is pulled down past its top.
    readonly property real pullDistance: refreshable && !loading ? Math.max(0, originY - contentY) : 0
    readonly property real pullThreshold: 72
    // Below the last row: the Load More button while it is offered, then 80 pixels of room.
    readonly property real endHeight: (showLoadMore ? 64 : 0) + 80

    // `ids` are the tile's captures (one, or a visit's); `index` is the place of its first
    // among the shown records: the preview's list.
    signal tileTapped(var ids, int index)
    signal tileHeld(var ids)
    signal starToggled(mediaView media)
    signal daySeenRequested(string day)
    signal loadMoreRequested()
    signal refreshRequested()

    model: mediaModel
    clip: true
    topMargin: 4
    // Rows are not reused: Qt 6.4 hands a reused row its new place but not its new tiles, so
    // a page loaded afresh would show the old records' marks.
    reuseItems: false
    boundsBehavior: refreshable ? Flickable.DragOverBounds : Flickable.StopAtBounds
    // One screenful beyond the view: enough for smooth wheel steps, and the thumbnails of
    // rows further away are let go.
    cacheBuffer: Math.max(0, height)

    onDraggingChanged: {
        if (!dragging && refreshable && !loading && originY - contentY >= pullThreshold)
            refreshRequested()
    }

    Binding {
        target: grid.mediaModel
        property: "columns"
        value: grid.mediaModel.columnsFor(grid.width - 2 * grid.sideMargin)
        when: grid.width > 0
    }

    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: row

        required property int index
        required property string kind
        required property string dayKey
        required property var cells
        readonly property bool isLast: index === grid.count - 1
        readonly property real rowHeight: kind === "header" ? 40 : grid.tileSide + 8

        width: grid.width
        height: rowHeight + (isLast ? grid.endHeight : 0)

        Label {
            objectName: "dayHeader"
            visible: row.kind === "header"
            anchors.left: parent.left
            anchors.leftMargin: grid.sideMargin + 2
            y: row.rowHeight - height - 8
            text: row.dayKey
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.bold: true
            color: AppPalette.colors.onSurface
        }

        Button {
            objectName: "markDaySeenButton"
            visible: row.kind === "header" && grid.marksAvailable && row.dayKey !== ""
            anchors.right: parent.right
            anchors.rightMargin: grid.sideMargin
            y: row.rowHeight - height - 2
            flat: true
            topInset: 0
            bottomInset: 0
            height: 32
            font.pixelSize: 12
            text: AppLocalizations.reviewMarkDaySeen
            Accessible.name: text
            onClicked: grid.daySeenRequested(row.dayKey)
        }

        Row {
            x: grid.sideMargin
            spacing: 8
            visible: row.kind === "tiles"

            Repeater {
                model: row.kind === "tiles" ? row.cells : []
                delegate: MediaTile {
                    id: tile
                    required property mediaCell modelData
                    objectName: "mediaTile_" + media.id
                    cell: modelData
                    media: modelData.media
                    width: grid.tileSide
                    height: grid.tileSide
                    marksAvailable: grid.marksAvailable
                    selecting: grid.selection.active
                    selected: grid.selection.revision >= 0 && grid.selection.containsAll(cell.ids)
                    showDownloaded: grid.downloadedMarks
                    onTapped: grid.tileTapped(tile.cell.ids, tile.cell.shownIndex)
                    onHeld: grid.tileHeld(tile.cell.ids)
                    onStarToggled: grid.starToggled(tile.media)
                }
            }
        }

        // The end of the list.
        Item {
            visible: row.isLast
            y: row.rowHeight
            width: parent.width
            height: grid.endHeight

            Button {
                id: loadMore
                objectName: "loadMoreButton"
                visible: grid.showLoadMore
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                text: AppLocalizations.loadMore
                Accessible.name: text
                enabled: !grid.loading
                flat: true
                onClicked: grid.loadMoreRequested()
            }
            BusyIndicator {
                anchors.centerIn: loadMore
                running: grid.showLoadMore && grid.loading
                visible: running
                width: 32
                height: 32
            }
        }
    }

    // The pull indicator, over the list's top: it follows the pull and turns once it is far
    // enough to refresh on letting go; while the first page of a refresh loads it spins.
    Rectangle {
        objectName: "pullIndicator"
        parent: grid
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(grid.pullDistance, grid.pullThreshold + 16) - height - 4
        z: 2
        width: 40
        height: 40
        radius: 20
        visible: grid.pullDistance > 4
        color: AppPalette.colors.surfaceContainerHigh
        border.color: AppPalette.colors.outlineVariant
        AppIcon {
            anchors.centerIn: parent
            name: "refresh"
            size: 22
            rotation: Math.min(1, grid.pullDistance / grid.pullThreshold) * 300
            color: grid.pullDistance >= grid.pullThreshold ? AppPalette.colors.primary
                                                           : AppPalette.colors.onSurfaceVariant
        }
    }
}
