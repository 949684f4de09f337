pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz
import Zeroziz.Video

// Several cameras live at once: a grid of 2, 4 or 9 views, each a camera's stream with the
// live view's player configuration, its name, and its own state: connecting, playing (with
// "No picture for 3 s" while pictures stop coming), or waiting to reconnect, which it does on
// its own. A click shows one view large, with the others in a strip below it; another click
// brings the grid back. Each view saves snapshots as the live view does. Leaving
// releases the players and tells the cloud to stop each camera's stream once.
//
//   Navigator.open("LiveGridScreen", { cameras: [record, ...], gridSize: 4 })
Page {
    id: page
    objectName: "liveGridScreen"

    // Camera records, as the camera list has them.
    property var cameras: []
    // 2, 4 or 9.
    property int gridSize: 4
    // The back-off and the picture's time limits (LiveGridController), for tests.
    property alias backoffBaseMs: controller.backoffBaseMs
    property alias backoffMaxMs: controller.backoffMaxMs
    property alias staleAfterMs: controller.staleAfterMs
    property alias pictureDeadlineMs: controller.pictureDeadlineMs
    property alias snapshotFolder: controller.snapshotFolder
    readonly property LiveGridController controller: controller

    readonly property int _count: controller.viewCount
    // The columns that show the pictures largest in the area, for the grid's size.
    readonly property int _columns: {
        let best = 1
        let bestArea = 0
        for (let columns = 1; columns <= page.gridSize; ++columns) {
            const rows = Math.ceil(page.gridSize / columns)
            const box = page._fit(0, 0, gridArea.width / columns, gridArea.height / rows)
            if (box.width * box.height > bestArea + 0.5) {
                best = columns
                bestArea = box.width * box.height
            }
        }
        return best
    }
    readonly property int _rows: Math.max(1, Math.ceil(page.gridSize / _columns))
    property bool _closed: false

    // The largest 16:9 box inside the rectangle, in its middle.
    function _fit(x: real, y: real, width: real, height: real): rect {
        const fitted = Math.max(0, Math.min(width, height * 16 / 9))
        return Qt.rect(x + (width - fitted) / 2, y + (height - fitted * 9 / 16) / 2, fitted,
                       fitted * 9 / 16)
    }

    // Where view `index` is: its cell of the grid; or, with a view large, the large one above
    // the strip of the others.
    function _boxOf(index: int, large: int, width: real, height: real, strip: real): rect {
        if (large < 0) {
            const cellWidth = width / page._columns
            const cellHeight = height / page._rows
            return page._fit((index % page._columns) * cellWidth,
                             Math.floor(index / page._columns) * cellHeight, cellWidth, cellHeight)
        }
        if (index === large)
            return page._fit(0, 0, width, height - strip)
        const others = Math.max(1, page._count - 1)
        const slot = Math.min(strip * 16 / 9, width / others)
        const start = (width - slot * others) / 2
        const place = index > large ? index - 1 : index
        return page._fit(start + place * slot, height - strip, slot, strip)
    }

    // Closing releases the players first, then the controller tells the cloud.
    function _close() {
        if (_closed)
            return
        _closed = true
        for (let i = 0; i < views.count; ++i) {
            const tile = views.itemAt(i) as LiveTile
            if (tile)
                tile.release()
        }
        controller.leave()
    }

    title: AppLocalizations.liveGridTitle

    Component.onCompleted: controller.start()
    StackView.onRemoved: _close()
    Component.onDestruction: _close()

    background: Rectangle {
        color: AppPalette.colors.backdrop
    }

    header: PageTitleBar {
        title: page.title
        titleWeight: Font.Medium
        backgroundColor: AppPalette.colors.backdrop
        foregroundColor: AppPalette.colors.onFill
        divider: false
        onBackClicked: Navigator.close(page)
    }

    LiveGridController {
        id: controller
        cameras: page.cameras
        gridSize: page.gridSize
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    // One camera's view.
    component LiveTile: Rectangle {
        id: tile

        required property int index
        required property LiveGridView modelData
        readonly property LiveGridView view: modelData
        readonly property bool large: controller.largeIndex === index
        property bool _released: false

        function release() {
            if (_released)
                return
            _released = true
            player.release()
        }

        function _takeSnapshot() {
            const path = controller.beginSnapshot(index)
            if (path.length === 0)
                return
            if (!player.requestSnapshot(path))
                controller.snapshotNotTaken(index, player.snapshotError === VideoPlayer.NoFrame,
                                            player.snapshotErrorString)
        }

        objectName: "liveTile" + index
        color: tile.view.playing ? AppPalette.colors.backdrop : AppPalette.colors.videoCell
        clip: true
        Behavior on x { NumberAnimation { duration: 150 } }
        Behavior on y { NumberAnimation { duration: 150 } }
        Behavior on width { NumberAnimation { duration: 150 } }
        Behavior on height { NumberAnimation { duration: 150 } }

        Component.onDestruction: release()

        Connections {
            target: tile.view
            function onOpenRequested(url, options) {
                player.open(url, options)
            }
            function onStopRequested() {
                player.stop()
            }
        }

        VideoPlayer {
            id: player
            objectName: "gridPlayer" + tile.index
            anchors.fill: parent
            title: controller.playerTitle
            logLevel: controller.playerLogLevel
            bufferSize: controller.playerBufferSize
            allowedProtocols: controller.allowedProtocols
            visible: tile.view.playing
            onVideoWidthChanged: tile.view.videoWidthReported(videoWidth)
            onPositionChanged: tile.view.frameReported()
            onFailed: message => tile.view.playbackFailed(message)
            onEndReached: tile.view.playbackEnded()
            onSnapshotDone: (path, written) => {
                if (written)
                    controller.finishSnapshot(tile.index, path)
                else
                    controller.snapshotNotTaken(tile.index,
                                                player.snapshotError === VideoPlayer.NoFrame,
                                                player.snapshotErrorString)
            }
        }

        // The whole view is the button that shows it large.
        MouseArea {
            objectName: "tileArea" + tile.index
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: tile.view.name + ", " + (tile.large ? AppLocalizations.liveGridBackToGrid
                                                                 : AppLocalizations.liveGridEnlarge)
            onClicked: controller.toggleLarge(tile.index)
        }

        // The camera's name, over a shade at the top.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: nameLabel.implicitHeight + 12
            color: AppPalette.colors.shade
            Label {
                id: nameLabel
                objectName: "tileName"
                anchors.left: parent.left
                anchors.right: staleBadge.visible ? staleBadge.left : parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 10
                anchors.rightMargin: 8
                text: tile.view.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onFill
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            Rectangle {
                id: staleBadge
                objectName: "staleBadge"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.view.stale
                width: staleLabel.implicitWidth + 12
                height: staleLabel.implicitHeight + 4
                radius: height / 2
                color: AppPalette.colors.warning
                Label {
                    id: staleLabel
                    anchors.centerIn: parent
                    text: AppLocalizations.liveGridStale.arg(Math.round(controller.staleAfterMs / 1000))
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onFill
                    font.pixelSize: 12
                    font.bold: true
                }
            }
        }

        // Connecting, or waiting to reconnect.
        ColumnLayout {
            objectName: "tileState"
            anchors.centerIn: parent
            width: parent.width - 24
            visible: !tile.view.playing
            spacing: 6
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: tile.view.connecting
                visible: tile.view.connecting
                implicitWidth: 36
                implicitHeight: 36
                Material.accent: AppPalette.colors.onFill
            }
            Label {
                objectName: "tileStateText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: tile.view.connecting ? AppLocalizations.liveGridConnecting
                      : AppLocalizations.liveGridReconnecting.arg(Math.max(1, Math.ceil(tile.view.retryDelayMs / 1000)))
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onFillMuted
                font.pixelSize: 14
            }
            Label {
                objectName: "tileError"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: tile.view.waiting && text !== ""
                text: tile.view.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppPalette.colors.dangerAccent
                font.pixelSize: 13
            }
        }

        // The snapshot, as the live view takes it.
        RoundButton {
            objectName: "tileSnapshot"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            visible: tile.view.playing && tile.height >= 120
            enabled: !tile.view.snapshotting
            Accessible.name: AppLocalizations.snapshot
            Material.background: AppPalette.colors.shade
            ToolTip.visible: hovered
            ToolTip.text: AppLocalizations.snapshot
            contentItem: AppIcon {
                name: "camera"
                size: 20
                color: AppPalette.colors.onFill
            }
            onClicked: tile._takeSnapshot()
        }
    }

    Item {
        id: gridArea
        objectName: "liveGridArea"
        anchors.fill: parent
        anchors.margins: 4

        // With one view large, the others in a strip under it.
        readonly property real stripHeight: controller.largeIndex >= 0 && page._count > 1
                                            ? Math.max(72, height * 0.2) : 0

        Repeater {
            id: views
            model: controller.views
            delegate: LiveTile {
                readonly property rect box: page._boxOf(index, controller.largeIndex,
                                                        gridArea.width, gridArea.height,
                                                        gridArea.stripHeight)
                x: box.x
                y: box.y
                width: box.width
                height: box.height
                z: large ? 1 : 0
            }
        }
    }
}
