import QtQuick
import QtQuick.Controls
import Zeroziz

// One square tile of the gallery: the thumbnail, a play mark on a video, a red "HD" label
// on an item with an HD copy, and in selection mode the selection marker at the top right;
// on the downloaded tab, outside selection mode, the downloaded mark at the bottom left.
// A click (or tap) is `tapped`; a long press, or a right click, is `held`.
//
// With the marks available it also shows a dot on a capture not seen yet and a star button
// (`starToggled`) that stars it; a visit's tile shows how many captures it holds and when,
// and a star when any of them is starred. An item without id cannot take marks: hovering
// its tile says so.
Item {
    id: tile

    // A record of MediaListModel's row.
    property mediaView media
    // What the row tells of the tile beyond its record (MediaListModel's cells).
    property mediaCell cell
    property bool marksAvailable: false
    property bool selecting: false
    property bool selected: false
    property bool showDownloaded: false

    signal tapped()
    signal held()
    signal starToggled()

    Accessible.role: Accessible.Button
    Accessible.name: tile.cell.isVisit
                     ? AppLocalizations.reviewVisitOf.arg(tile.cell.count) + ", " + tile.cell.span
                     : tile.media.title
    Accessible.checkable: tile.selecting
    Accessible.checked: tile.selected

    MediaThumbnail {
        anchors.fill: parent
        url: tile.media.thumbnailUrl
        side: tile.width
    }

    // Pressed: the tile darkens a little, as a filled button does.
    Rectangle {
        anchors.fill: parent
        visible: mouse.pressed
        color: AppPalette.colors.fillPressed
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

    // Not seen yet.
    Rectangle {
        objectName: "unseenMark"
        visible: tile.marksAvailable && !tile.selecting && tile.cell.unseen > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: 12
        height: 12
        radius: 6
        color: AppPalette.colors.unseen
        border.color: AppPalette.colors.onFill
        border.width: 2
    }

    // A visit: how many captures, and when.
    Rectangle {
        objectName: "visitBadge"
        visible: tile.cell.isVisit
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: visitRow.implicitWidth + 10
        height: visitRow.implicitHeight + 4
        radius: 4
        color: AppPalette.colors.shade
        Row {
            id: visitRow
            anchors.centerIn: parent
            spacing: 6
            Label {
                objectName: "visitCount"
                text: String(tile.cell.count)
                textFormat: Text.PlainText
                color: AppPalette.colors.onFill
                font.pixelSize: 13
                font.bold: true
            }
            Label {
                text: tile.cell.span
                textFormat: Text.PlainText
                color: AppPalette.colors.onFillMuted
                font.pixelSize: 11
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        ToolTip.visible: tile.marksAvailable && !tile.cell.markable && containsMouse
        ToolTip.delay: 500
        ToolTip.text: AppLocalizations.reviewNoId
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

    // The star: a button on a single capture, a mark on a visit with a starred capture.
    ToolButton {
        id: star
        objectName: "starButton"
        // Only while it is starred or the pointer is over the tile: an unseen button would
        // take the clicks and drags meant for the tile.
        visible: tile.marksAvailable && tile.cell.markable && !tile.selecting
                 && (starred || (!tile.cell.isVisit && (mouse.containsMouse || hovered)))
        enabled: !tile.cell.isVisit
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 36
        height: 36
        padding: 6
        readonly property bool starred: tile.cell.favourites > 0
        Accessible.name: starred ? AppLocalizations.reviewUnfavourite : AppLocalizations.reviewFavourite
        Accessible.checkable: true
        Accessible.checked: starred
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: Accessible.name
        background: Rectangle {
            radius: width / 2
            color: AppPalette.colors.shade
            opacity: star.starred ? 0.35 : 0.6
        }
        contentItem: AppIcon {
            name: "star"
            filled: star.starred
            size: 22
            color: star.starred ? AppPalette.colors.favourite : AppPalette.colors.onFill
        }
        onClicked: tile.starToggled()
    }
}
