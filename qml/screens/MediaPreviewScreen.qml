pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz
import Zeroziz.Video

// One photo or video of a camera at full size on black, paged through the list it came
// from: photos zoom (0.5 to 4 times) and open full screen; the current video plays with
// the player's controls, from its HD copy where the cloud has one, and opens the
// full-screen video page; the title bar shares, downloads and deletes the item in the
// cloud; the bottom lines tell the installation location and the HD state (or ask for an
// HD copy). Left and right arrow keys turn the page; Escape closes it.
//
// One video player at a time: it is made when a video page becomes current and released
// before the next one, and a preparation that finishes after the page turned finds its
// player gone and opens nothing. Closing the preview releases it.
//
// After deleting the item the page emits `deleted` and closes: the gallery's cloud tab
// then reloads.
//
// Keyboard review: Right or J, Left or K turn to the next and the previous capture at once
// (past the end of what was fetched, the gallery's next page is fetched); F stars, D
// downloads, Delete asks to delete, Space plays or pauses a video, H asks for an HD copy,
// Escape goes back to the gallery, which shows the item last seen here (`shownItem`); "?"
// lists the keys. The pictures on either side are fetched ahead. An item shown for a moment
// (ReviewBook's delay) counts as seen; opened from the visits view, a strip at the bottom
// shows the captures of the current visit.
Page {
    id: page
    objectName: "mediaPreviewScreen"

    // The records to page through, in display order.
    property var mediaList: []
    property int initialIndex: 0
    property string imei
    // The list is the downloaded list: no HD link, no HD row.
    property bool isLocal: false
    // The camera's `locationName`; empty for none.
    property string installationLocation
    // The gallery the list came from: its later pages continue the list.
    property GalleryController gallery: null
    // The visits' gap of the list's order; 0 for none (no strip).
    property int visitMinutes: 0

    signal deleted()
    // The item now on screen, by id.
    signal shownItem(string id)

    property int _currentIndex: Math.max(0, Math.min(initialIndex, mediaList.length - 1))
    property VideoPlayer _player: null
    // Why the current video does not play, from the player.
    property string _videoError: ""
    property bool _zoomed: false
    // A step past the end is waiting for the next page.
    property bool _pendingNext: false
    readonly property int _count: controller.count
    readonly property bool _favourite: controller.marksRevision >= 0 && controller.isFavourite(_currentIndex)
    readonly property var _visit: controller.count > 0 && controller.visitMinutes > 0
                                  ? controller.visitOf(_currentIndex) : []
    readonly property mediaView _current: controller.count > 0 ? controller.media(_currentIndex)
                                                               : controller.media(-1)
    readonly property bool _currentIsVideo: _current.isVideo
    readonly property string _locationLine: controller.locationLine
    readonly property bool _active: page.StackView.status === StackView.Active

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    function _disposeVideo() {
        if (_player) {
            _player.release()
            _player.destroy()
            _player = null
        }
    }

    function _initCurrentMedia() {
        _disposeVideo()
        _videoError = ""
        if (!_currentIsVideo)
            return
        _player = playerComponent.createObject(videoLayer)
        controller.preparePlayback(_currentIndex)
    }

    function _playbackReady(index, url) {
        // The page has turned meanwhile: this address is not the current video's.
        if (index !== _currentIndex || !_player)
            return
        if (url !== "")
            _player.open(url)
        else
            _disposeVideo() // nothing to play: the still picture stays
    }

    function _onPageChanged(index) {
        if (index === _currentIndex || index < 0 || index >= controller.count)
            return
        _currentIndex = index
        _initCurrentMedia()
        _announce()
    }

    // The current item counts as seen after a moment, and the gallery learns where to be.
    function _announce() {
        controller.shown(_currentIndex)
        shownItem(controller.media(_currentIndex).id)
    }

    // At once, as keyboard review wants: no animation.
    function _jump(target) {
        if (target < 0 || target >= controller.count || pager.width <= 0)
            return
        turnAnimation.stop()
        _onPageChanged(target)
        pager.contentX = _currentIndex * pager.width
    }

    function _step(delta) {
        const target = controller.step(_currentIndex, delta)
        if (target >= 0)
            _jump(target)
        else if (delta > 0 && controller.canLoadMore)
            _pendingNext = true
    }

    function _togglePlay() {
        if (_player)
            _player.togglePause()
    }

    function _showFullscreen(media, isVideo) {
        if (isVideo && _player)
            Navigator.open("FullscreenVideoPlayer", { player: _player })
        else
            photoView.showMedia(media)
    }

    function _requestHdFile() {
        controller.requestHd(_currentIndex)
    }

    function _handleDownload() {
        controller.download(_currentIndex)
    }

    function _handleShare() {
        controller.share(_currentIndex)
    }

    function _handleDelete() {
        const index = _currentIndex
        confirmDialog.ask(AppLocalizations.previewConfirmDelete, yes => {
            if (yes)
                controller.deleteItem(index)
        })
    }

    // Turns `step` pages with the arrows' easing; a turn while one runs goes on from where
    // that one is going.
    function _turn(step) {
        const target = (turnAnimation.running ? turnAnimation.toIndex : _currentIndex) + step
        if (step > 0 && target >= controller.count && controller.canLoadMore) {
            _step(1)
            return
        }
        if (target < 0 || target >= controller.count || pager.width <= 0)
            return
        turnAnimation.stop()
        turnAnimation.toIndex = target
        turnAnimation.from = pager.contentX
        turnAnimation.to = target * pager.width
        turnAnimation.start()
    }

    function _settlePager() {
        if (pager.width <= 0)
            return
        _onPageChanged(Math.round(pager.contentX / pager.width))
        pager.contentX = _currentIndex * pager.width
    }

    title: _current.title

    Component.onCompleted: Qt.callLater(() => { // qmllint disable type
        pager.contentX = page._currentIndex * pager.width
        page._initCurrentMedia()
        page._announce()
    })
    StackView.onRemoved: {
        controller.leave()
        _disposeVideo()
    }
    Component.onDestruction: _disposeVideo()

    background: Rectangle {
        color: AppPalette.colors.backdrop
    }

    MediaPreviewController {
        id: controller
        imei: page.imei
        local: page.isLocal
        records: page.mediaList
        installationLocation: page.installationLocation
        shareSheet: sheet
        review: ReviewBook
        gallery: page.gallery
        visitMinutes: page.visitMinutes
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onPlaybackReady: (index, url) => page._playbackReady(index, url)
        onMoreArrived: {
            if (page._pendingNext) {
                page._pendingNext = false
                page._jump(page._currentIndex + 1)
            }
        }
        onDeleted: {
            page.deleted()
            page.close()
        }
    }

    ShareSheet {
        id: sheet
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "previewConfirmDialog"
        title: AppLocalizations.previewConfirmDeleteTitle
        cancelText: AppLocalizations.previewCancel
        confirmText: AppLocalizations.previewDelete
    }

    Component {
        id: playerComponent
        VideoPlayer {
            id: player
            objectName: "previewPlayer"
            anchors.fill: parent
            onEndReached: {
                // Back to the start, paused.
                seek(0)
                pause()
            }
            onFailed: message => {
                if (player !== page._player)
                    return
                page._videoError = message
                SnackQueue.showError(message)
                page._disposeVideo()
            }
        }
    }

    header: PageTitleBar {
        title: page.title
        titleName: "previewTitle"
        titleSize: 18
        backgroundColor: AppPalette.colors.backdrop
        foregroundColor: AppPalette.colors.onFill
        divider: false
        onBackClicked: page.close()

        ToolButton {
            objectName: "favouriteButton"
            visible: controller.marksAvailable
            enabled: controller.marksRevision >= 0 && controller.isMarkable(page._currentIndex)
            Accessible.name: page._favourite ? AppLocalizations.reviewUnfavourite
                                             : AppLocalizations.reviewFavourite
            Accessible.checkable: true
            Accessible.checked: page._favourite
            ToolTip.visible: hovered
            ToolTip.text: enabled ? Accessible.name : AppLocalizations.reviewNoId
            contentItem: AppIcon {
                name: "star"
                filled: page._favourite
                color: page._favourite ? AppPalette.colors.favourite : AppPalette.colors.onFill
                opacity: parent.enabled ? 1 : 0.4
            }
            onClicked: controller.toggleFavourite(page._currentIndex)
        }
        ToolButton {
            objectName: "keysButton"
            Accessible.name: AppLocalizations.reviewKeysTitle
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            contentItem: AppIcon {
                name: "keyboard"
                color: AppPalette.colors.onFill
            }
            onClicked: keysOverlay.visible = !keysOverlay.visible
        }
        Repeater {
            model: [
                // Each label is the table's entry of `key`, read in the delegate so that it
                // follows the language.
                { name: "shareButton", icon: "share", key: "share", action: "share" },
                { name: "downloadButton", icon: "download", key: "download", action: "download" },
                { name: "deleteButton", icon: "delete", key: "delete", action: "delete" }
            ]
            delegate: ToolButton {
                id: action
                required property var modelData
                objectName: modelData.name
                enabled: !controller.busy
                Accessible.name: AppLocalizations[modelData.key]
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                contentItem: AppIcon {
                    name: action.modelData.icon
                    color: AppPalette.colors.onFill
                    opacity: action.enabled ? 1 : 0.4
                }
                onClicked: {
                    if (modelData.action === "share")
                        page._handleShare()
                    else if (modelData.action === "download")
                        page._handleDownload()
                    else
                        page._handleDelete()
                }
            }
        }
    }

    // _pageController: one item per page, swiped sideways; the arrows turn it with an easing.
    ListView {
        id: pager
        objectName: "pageController"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: !page._zoomed && page._count > 1
        clip: true
        model: page._count
        // The pages on either side are made, and their pictures fetched, before they are
        // turned to.
        cacheBuffer: Math.max(0, width)
        onCountChanged: Qt.callLater(() => { // qmllint disable type
            if (!turnAnimation.running)
                pager.contentX = page._currentIndex * pager.width
        })

        onMovementEnded: page._settlePager()
        onWidthChanged: {
            turnAnimation.stop()
            contentX = page._currentIndex * width
        }

        delegate: Item {
            id: slot
            required property int index
            readonly property mediaView media: controller.count > 0 ? controller.media(index)
                                                                    : controller.media(-1)
            readonly property bool isCurrent: index === page._currentIndex
            readonly property bool isVideo: media.isVideo
            // The current video's player draws over this page instead of the picture.
            readonly property bool playing: isCurrent && page._player !== null

            width: pager.width
            height: pager.height

            onIsCurrentChanged: {
                if (!isCurrent)
                    image.resetZoom()
            }

            ZoomableImage {
                id: image
                objectName: slot.isCurrent ? "previewImage" : "neighbourImage"
                anchors.fill: parent
                visible: !slot.playing
                source: slot.media.thumbnailUrl
                onTapped: page._showFullscreen(slot.media, false)
            }

            Binding {
                when: slot.isCurrent
                target: page
                property: "_zoomed"
                value: image.zoomed
            }

            Label {
                objectName: "videoError"
                visible: slot.isCurrent && slot.isVideo && page._videoError !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: bottomPanel.height + 16
                width: Math.min(implicitWidth, parent.width - 48)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page._videoError
                textFormat: Text.PlainText
                color: AppPalette.colors.onFill
                padding: 8
                background: Rectangle {
                    radius: 6
                    color: AppPalette.colors.shade
                }
            }
        }

        NumberAnimation {
            id: turnAnimation
            property int toIndex: 0
            target: pager
            property: "contentX"
            duration: 280
            easing.type: Easing.OutCubic
            onFinished: {
                page._onPageChanged(turnAnimation.toIndex)
                pager.contentX = page._currentIndex * pager.width
            }
        }
    }

    // The current video, over its page; it moves with the page while it is swiped. The
    // bottom lines keep their own room below it, so its controls stay in view.
    Item {
        id: videoLayer
        objectName: "videoLayer"
        x: page._currentIndex * pager.width - pager.contentX
        y: 0
        width: pager.width
        height: pager.height - Math.max(0, bottomPanel.height - 40)
        visible: page._player !== null

        // A click on the picture opens it full screen; the controls keep their own.
        TapHandler {
            onTapped: page._showFullscreen(page._current, true)
        }

        VideoControls {
            objectName: "previewControls"
            anchors.fill: parent
            z: 1
            // Hidden under the full-screen page, so no tool tip of its stays up there.
            visible: page._active
            player: page._player
            foreground: AppPalette.colors.onFill
            shade: AppPalette.colors.backdrop
            accent: AppPalette.colors.secondary
            onFullScreenRequested: page._showFullscreen(page._current, true)
        }
    }

    component ArrowButton: RoundButton {
        id: arrow
        property string iconName
        width: 48
        height: 48
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        background: Rectangle {
            radius: width / 2
            color: arrow.hovered ? AppPalette.colors.dim : AppPalette.colors.shade
        }
        contentItem: AppIcon {
            name: arrow.iconName
            size: 28
            color: AppPalette.colors.onFill
        }
    }

    ArrowButton {
        objectName: "previousButton"
        anchors.left: parent.left
        anchors.leftMargin: 12
        visible: page._currentIndex > 0
        iconName: "chevronLeft"
        Accessible.name: AppLocalizations.mediaPrevious
        onClicked: page._turn(-1)
    }

    ArrowButton {
        objectName: "nextButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        visible: page._currentIndex < page._count - 1 || controller.canLoadMore
        iconName: "chevronRight"
        Accessible.name: AppLocalizations.mediaNext
        onClicked: page._turn(1)
    }

    // The installation location and the HD row, over a dark gradient.
    Rectangle {
        id: bottomPanel
        objectName: "bottomPanel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The gradient starts well above the lines, so they read on a bright picture too.
        height: bottomColumn.visibleChildren.length > 0 ? bottomColumn.implicitHeight + 64 : 0
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: AppPalette.colors.dim }
        }

        ColumnLayout {
            id: bottomColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            spacing: 8

            // The captures of the current visit.
            ListView {
                id: strip
                objectName: "visitStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                visible: page._visit.length > 1
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: page._visit
                Accessible.name: AppLocalizations.reviewStrip
                delegate: Rectangle {
                    id: thumb
                    required property int modelData
                    required property int index
                    readonly property bool current: modelData === page._currentIndex
                    objectName: "stripItem_" + index
                    width: 56
                    height: 56
                    radius: 4
                    color: "transparent"
                    border.width: current ? 3 : 1
                    border.color: current ? AppPalette.colors.favourite : AppPalette.colors.onFillMuted
                    Accessible.role: Accessible.Button
                    Accessible.name: controller.media(thumb.modelData).title
                    MediaThumbnail {
                        anchors.fill: parent
                        anchors.margins: thumb.border.width
                        url: controller.media(thumb.modelData).thumbnailUrl
                        side: width
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page._jump(thumb.modelData)
                    }
                }
                onVisibleChanged: positionViewAtIndex(Math.max(0, page._visit.indexOf(page._currentIndex)), ListView.Contain)
                Connections {
                    target: page
                    function on_CurrentIndexChanged() {
                        strip.positionViewAtIndex(Math.max(0, page._visit.indexOf(page._currentIndex)),
                                                  ListView.Contain)
                    }
                }
            }

            Label {
                objectName: "locationLine"
                Layout.fillWidth: true
                visible: page._locationLine !== ""
                text: page._locationLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppPalette.colors.onFill
                font.pixelSize: 14
            }

            Rectangle {
                objectName: "hdLabel"
                visible: !page.isLocal && page._current.hasHd
                implicitWidth: hdLabelText.implicitWidth + 16
                implicitHeight: hdLabelText.implicitHeight + 6
                radius: 4
                color: AppPalette.colors.danger
                Label {
                    id: hdLabelText
                    anchors.centerIn: parent
                    text: AppLocalizations.hdBadge
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onFill
                    font.pixelSize: 13
                    font.bold: true
                }
            }

            Button {
                id: hdButton
                objectName: "requestHdButton"
                visible: !page.isLocal && !page._current.hasHd
                enabled: !controller.busy
                text: AppLocalizations.previewRequestHd
                Accessible.name: text
                flat: true
                Material.foreground: AppPalette.colors.onFill
                leftPadding: 12
                rightPadding: 16
                background: Rectangle {
                    radius: 4
                    color: AppPalette.colors.shade
                    border.color: AppPalette.colors.onFill
                    border.width: 1
                    opacity: hdButton.enabled ? 1 : 0.5
                }
                contentItem: RowLayout {
                    spacing: 8
                    AppIcon {
                        name: "hd"
                        size: 22
                        color: AppPalette.colors.onFill
                    }
                    Label {
                        text: hdButton.text
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onFill
                        font.pixelSize: 14
                    }
                }
                onClicked: page._requestHdFile()
            }
        }
    }

    // The full-screen photo view: the item's own picture (never the HD copy or a video's
    // still), filling the screen, zoomable; a click on it or the close button closes it.
    Popup {
        id: photoView
        objectName: "photoView"

        property url source

        function showMedia(media: mediaView) {
            source = media.fileUrl
            open()
        }

        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        background: Rectangle {
            color: AppPalette.colors.backdrop
        }
        onClosed: fullImage.resetZoom()

        ZoomableImage {
            id: fullImage
            objectName: "fullscreenImage"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: photoView.source
            onTapped: photoView.close()
        }

        RoundButton {
            objectName: "photoViewClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: 48
            height: 48
            flat: true
            Accessible.name: AppLocalizations.mediaClose
            background: Rectangle {
                radius: width / 2
                color: AppPalette.colors.shade
            }
            contentItem: AppIcon {
                name: "close"
                size: 24
                color: AppPalette.colors.onFill
            }
            onClicked: photoView.close()
        }
    }

    // Keyboard review.
    readonly property bool _keysOn: page._active && !photoView.visible && !confirmDialog.visible
    Shortcut {
        sequences: ["Right", "J"]
        enabled: page._keysOn
        onActivated: page._step(1)
    }
    Shortcut {
        sequences: ["Left", "K"]
        enabled: page._keysOn
        onActivated: page._step(-1)
    }
    Shortcut {
        sequence: "F"
        enabled: page._keysOn
        onActivated: controller.toggleFavourite(page._currentIndex)
    }
    Shortcut {
        sequence: "D"
        enabled: page._keysOn && !controller.busy
        onActivated: page._handleDownload()
    }
    Shortcut {
        sequence: "Delete"
        enabled: page._keysOn && !controller.busy
        onActivated: page._handleDelete()
    }
    Shortcut {
        sequence: "Space"
        enabled: page._keysOn
        onActivated: page._togglePlay()
    }
    Shortcut {
        sequence: "H"
        enabled: page._keysOn && !page.isLocal && !page._current.hasHd && !controller.busy
        onActivated: page._requestHdFile()
    }
    Shortcut {
        sequences: ["?", "Shift+?", "Shift+/"]
        enabled: page._active && !photoView.visible
        onActivated: keysOverlay.visible = !keysOverlay.visible
    }

    // The keys, listed over the picture.
    Rectangle {
        id: keysOverlay
        objectName: "keysOverlay"
        visible: false
        z: 5
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, keysColumn.implicitWidth + 48)
        height: keysColumn.implicitHeight + 40
        radius: 8
        color: AppPalette.colors.shade
        border.color: AppPalette.colors.onFillMuted
        Accessible.role: Accessible.Dialog
        Accessible.name: AppLocalizations.reviewKeysTitle
        MouseArea {
            anchors.fill: parent
            onClicked: keysOverlay.visible = false
        }
        ColumnLayout {
            id: keysColumn
            anchors.centerIn: parent
            spacing: 6
            Label {
                text: AppLocalizations.reviewKeysTitle
                textFormat: Text.PlainText
                color: AppPalette.colors.onFill
                font.pixelSize: 16
                font.bold: true
                Layout.bottomMargin: 6
            }
            Repeater {
                model: [
                    { keys: "→  J", what: AppLocalizations.reviewKeyNext },
                    { keys: "←  K", what: AppLocalizations.reviewKeyPrevious },
                    { keys: "F", what: AppLocalizations.reviewKeyFavourite },
                    { keys: "D", what: AppLocalizations.reviewKeyDownload },
                    { keys: "Delete", what: AppLocalizations.reviewKeyDelete },
                    { keys: "Space", what: AppLocalizations.reviewKeyPlay },
                    { keys: "H", what: AppLocalizations.reviewKeyHd },
                    { keys: "Esc", what: AppLocalizations.reviewKeyBack },
                    { keys: "?", what: AppLocalizations.reviewKeyHelp }
                ]
                delegate: RowLayout {
                    id: keyRow
                    required property var modelData
                    spacing: 16
                    Label {
                        Layout.preferredWidth: 72
                        text: keyRow.modelData.keys
                        textFormat: Text.PlainText
                        color: AppPalette.colors.favourite
                        font.pixelSize: 14
                        font.bold: true
                    }
                    Label {
                        text: keyRow.modelData.what
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onFill
                        font.pixelSize: 14
                    }
                }
            }
        }
    }

    // While busy: a dark layer with a progress indicator takes every click.
    Rectangle {
        objectName: "busyLayer"
        parent: page
        anchors.fill: parent
        z: 10
        visible: controller.busy
        color: AppPalette.colors.shade
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            Material.accent: AppPalette.colors.onFill
        }
    }
}
