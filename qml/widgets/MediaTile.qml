import QtQuick
import QtQuick.Controls
import Zeroziz

// One square tile of the gallery: the thumbnail, a play mark on a video, a red "HD" label
// on an item with an HD copy, and in selection mode the selection marker at the top right;
// on the downloaded tab, outside selection mode, the downloaded mark at the bottom left.
// A click (or tap) is `tapped`; a long press, or a right click, is `held`.
Item {
    id: tile

    // A record of MediaListModel's row.
    property mediaView media
    property bool selecting: false
    property bool selected: false
    property bool showDownloaded: false

    signal tapped()
    signal held()

    Accessible.role: Accessible.Button
    Accessible.name: tile.media.title
    Accessible.checkable: tile.selecting
    Accessible.checked: tile.selected

    MediaThumbnail {
        anchors.fill: parent
        url: tile.media.thumbnailUrl
        side: tile.width
    }

    // Pressed: the tile darkens a little, as a button does.
    Rectangle {
        anchors.fill: parent
        color: AppPalette.colors.shade
        opacity: mouse.pressed ? 0.35 : 0
    }

    Rectangle {
        objectName: "playMark"
        visible: tile.media.isVideo
        anchors.centerIn: parent
        width: Math.min(44, tile.width / 2.6)
        height: width
        radius: width / 2
        color: AppPalette.colors.shade
        AppIcon {
            anchors.fill: parent
            name: "playCircle"
            color: AppPalette.colors.onFill
            size: parent.width
        }
    }

    Rectangle {
        objectName: "hdBadge"
        visible: tile.media.hasHd
        x: 4
        y: 4
        width: hdText.implicitWidth + 8
        height: hdText.implicitHeight + 2
        radius: 3
        color: AppPalette.colors.danger
        Label {
            id: hdText
            anchors.centerIn: parent
            text: AppLocalizations.hdBadge
            textFormat: Text.PlainText
            color: AppPalette.colors.onFill
            font.pixelSize: 11
            font.bold: true
        }
    }

    Rectangle {
        objectName: "selectionMarker"
        visible: tile.selecting
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: 24
        height: 24
        radius: 12
        color: tile.selected ? AppPalette.colors.info : AppPalette.colors.onFillMuted
        border.color: AppPalette.colors.onFill
        border.width: 2
        AppIcon {
            visible: tile.selected
            anchors.centerIn: parent
            name: "check"
            size: 16
            color: AppPalette.colors.onFill
        }
    }

    Rectangle {
        objectName: "downloadedMark"
        visible: tile.showDownloaded && !tile.selecting
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: 24
        height: 24
        radius: 4
        color: AppPalette.colors.shade
        AppIcon {
            anchors.centerIn: parent
            name: "checkCircle"
            size: 18
            color: AppPalette.colors.success
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: event => {
            if (event.button === Qt.RightButton)
                tile.held()
            else
                tile.tapped()
        }
        onPressAndHold: event => {
            if (event.button === Qt.LeftButton)
                tile.held()
        }
    }
}
