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

    signal deleted()

    property int _currentIndex: Math.max(0, Math.min(initialIndex, mediaList.length - 1))
    property VideoPlayer _player: null
    // Why the current video does not play, from the player.
    property string _videoError: ""
    property bool _zoomed: false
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
        if (index === _currentIndex || index < 0 || index >= mediaList.length)
            return
        _currentIndex = index
        _initCurrentMedia()
    }

    function _showFullscreen(media, isVideo) {
        if (isVideo && _player)
            Navigator.push(fullscreenVideo, { player: _player })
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
        confirmDialog.ask(AppLocalizations.fixed.previewConfirmDelete, yes => {
            if (yes)
                controller.deleteItem(index)
        })
    }

    // Turns `step` pages with the arrows' easing; a turn while one runs goes on from where
    // that one is going.
    function _turn(step) {
        const target = (turnAnimation.running ? turnAnimation.toIndex : _currentIndex) + step
        if (target < 0 || target >= mediaList.length || pager.width <= 0)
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
    })
    StackView.onRemoved: {
        controller.leave()
        _disposeVideo()
    }
    Component.onDestruction: _disposeVideo()

    background: Rectangle {
        color: AppPalette.colors.mediaBackdrop
    }

    MediaPreviewController {
        id: controller
        imei: page.imei
        local: page.isLocal
        records: page.mediaList
        installationLocation: page.installationLocation
        shareSheet: sheet
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onPlaybackReady: (index, url) => page._playbackReady(index, url)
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
        title: AppLocalizations.fixed.previewConfirmDeleteTitle
        cancelText: AppLocalizations.fixed.previewCancel
        confirmText: AppLocalizations.fixed.previewDelete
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

    Component {
        id: fullscreenVideo
        FullscreenVideoPlayer {}
    }

    header: ToolBar {
        Material.elevation: 0
        background: Rectangle {
            color: AppPalette.colors.mediaBackdrop
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                Accessible.name: AppLocalizations.fixed.back
                contentItem: AppIcon {
                    name: "back"
                    color: AppPalette.colors.onMedia
                }
                onClicked: page.close()
            }
            Label {
                objectName: "previewTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 4
                text: page.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onMedia
                font.pixelSize: 18
                font.bold: true
            }
            Repeater {
                model: [
                    { name: "shareButton", icon: "share", label: AppLocalizations.share, action: "share" },
                    { name: "downloadButton", icon: "download", label: AppLocalizations.download, action: "download" },
                    { name: "deleteButton", icon: "delete", label: AppLocalizations.language ? AppLocalizations.text("delete") : "", action: "delete" }
                ]
                delegate: ToolButton {
                    id: action
                    required property var modelData
                    objectName: modelData.name
                    enabled: !controller.busy
                    Accessible.name: modelData.label
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.label
                    contentItem: AppIcon {
                        name: action.modelData.icon
                        color: AppPalette.colors.onMedia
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
    }

    // _pageController: one item per page, swiped sideways; the arrows turn it with an easing.
    ListView {
        id: pager
        objectName: "pageController"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: !page._zoomed && page.mediaList.length > 1
        clip: true
        model: page.mediaList.length
        cacheBuffer: 0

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
                color: AppPalette.colors.onMedia
                padding: 8
                background: Rectangle {
                    radius: 6
                    color: AppPalette.colors.mediaShade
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
            foreground: AppPalette.colors.onMedia
            shade: AppPalette.colors.mediaBackdrop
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
            color: arrow.hovered ? AppPalette.colors.mediaGradient : AppPalette.colors.mediaShade
        }
        contentItem: AppIcon {
            name: arrow.iconName
            size: 28
            color: AppPalette.colors.onMedia
        }
    }

    ArrowButton {
        objectName: "previousButton"
        anchors.left: parent.left
        anchors.leftMargin: 12
        visible: page._currentIndex > 0
        iconName: "chevronLeft"
        Accessible.name: AppLocalizations.fixed.mediaPrevious
        onClicked: page._turn(-1)
    }

    ArrowButton {
        objectName: "nextButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        visible: page._currentIndex < page.mediaList.length - 1
        iconName: "chevronRight"
        Accessible.name: AppLocalizations.fixed.mediaNext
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
            GradientStop { position: 1; color: AppPalette.colors.mediaGradient }
        }

        ColumnLayout {
            id: bottomColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            spacing: 8

            Label {
                objectName: "locationLine"
                Layout.fillWidth: true
                visible: page._locationLine !== ""
                text: page._locationLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppPalette.colors.onMedia
                font.pixelSize: 14
            }

            Rectangle {
                objectName: "hdLabel"
                visible: !page.isLocal && page._current.hasHd
                implicitWidth: hdLabelText.implicitWidth + 16
                implicitHeight: hdLabelText.implicitHeight + 6
                radius: 4
                color: AppPalette.colors.mediaHdBadge
                Label {
                    id: hdLabelText
                    anchors.centerIn: parent
                    text: AppLocalizations.fixed.hdBadge
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onMedia
                    font.pixelSize: 13
                    font.bold: true
                }
            }

            Button {
                id: hdButton
                objectName: "requestHdButton"
                visible: !page.isLocal && !page._current.hasHd
                enabled: !controller.busy
                text: AppLocalizations.fixed.previewRequestHd
                Accessible.name: text
                flat: true
                Material.foreground: AppPalette.colors.onMedia
                leftPadding: 12
                rightPadding: 16
                background: Rectangle {
                    radius: 4
                    color: AppPalette.colors.mediaShade
                    border.color: AppPalette.colors.onMedia
                    border.width: 1
                    opacity: hdButton.enabled ? 1 : 0.5
                }
                contentItem: RowLayout {
                    spacing: 8
                    AppIcon {
                        name: "hd"
                        size: 22
                        color: AppPalette.colors.onMedia
                    }
                    Label {
                        text: hdButton.text
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onMedia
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
            color: AppPalette.colors.mediaBackdrop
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
            Accessible.name: AppLocalizations.fixed.mediaClose
            background: Rectangle {
                radius: width / 2
                color: AppPalette.colors.mediaShade
            }
            contentItem: AppIcon {
                name: "close"
                size: 24
                color: AppPalette.colors.onMedia
            }
            onClicked: photoView.close()
        }
    }

    Shortcut {
        sequence: "Left"
        enabled: page._active && !photoView.visible
        onActivated: page._turn(-1)
    }
    Shortcut {
        sequence: "Right"
        enabled: page._active && !photoView.visible
        onActivated: page._turn(1)
    }

    // While busy: a dark layer with a progress indicator takes every click.
    Rectangle {
        objectName: "busyLayer"
        parent: page
        anchors.fill: parent
        z: 10
        visible: controller.busy
        color: AppPalette.colors.mediaShade
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            Material.accent: AppPalette.colors.onMedia
        }
    }
}
