pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz
import Zeroziz.Video

// The live picture of one camera: the cloud starts its stream, the player plays it
// with low-latency settings, the bar below the picture saves a snapshot to the photo
// gallery, and closing the page releases the player and tells the cloud to stop.
// Open it with Navigator.open("PlayerScreen", { imei: ..., cameraName: ... }).
Page {
    id: page

    // The camera's `bindImei`.
    property string imei
    // The title: a text, or nothing (undefined, null, "") for "Live Video".
    property var cameraName

    readonly property bool connecting: controller.connecting
    readonly property bool started: controller.started
    readonly property string errorText: controller.errorText
    readonly property bool playing: !connecting && errorText.length === 0
    // How long the stream may take to show a picture (LiveViewController).
    property alias pictureDeadlineMs: controller.pictureDeadlineMs
    property alias snapshotFolder: controller.snapshotFolder

    // A snapshot is being written.
    property bool _snapshotting: false

    function _initStream() {
        controller.initStream()
    }

    // The player writes the frame without holding up the window; the gallery gets the file
    // once it is written (_snapshotWritten).
    function _takeSnapshot() {
        if (_snapshotting)
            return
        const path = controller.beginSnapshot()
        if (path.length === 0)
            return
        if (livePlayer.requestSnapshot(path))
            _snapshotting = true
        else
            _snapshotNotTaken()
    }

    function _snapshotWritten(path, written) {
        _snapshotting = false
        if (written)
            controller.finishSnapshot(path)
        else
            _snapshotNotTaken()
    }

    function _snapshotNotTaken() {
        controller.snapshotNotTaken(livePlayer.snapshotError === VideoPlayer.NoFrame,
                                    livePlayer.snapshotErrorString)
    }

    // The player goes first, then the cloud is told; nothing waits for its answer. Both do
    // nothing the second time.
    function _close() {
        livePlayer.release()
        controller.leave()
    }

    objectName: "playerScreen"
    title: typeof cameraName === "string" && cameraName.length > 0 ? cameraName
                                                                   : AppLocalizations.liveVideoTitle

    Component.onCompleted: _initStream()
    // Popped some other way (the Escape key, a page below closed). A page that just goes (the
    // window closed) takes the player and the controller with it, and they do the same.
    StackView.onRemoved: _close()

    background: Rectangle {
        color: AppPalette.colors.backdrop
    }

    header: PageTitleBar {
        title: page.title
        titleName: "titleLabel"
        titleWeight: Font.Medium
        backgroundColor: "transparent"
        foregroundColor: AppPalette.colors.onFill
        divider: false
        // Released now rather than after the page has slid away.
        onBackClicked: {
            page._close()
            Navigator.close(page)
        }
    }

    LiveViewController {
        id: controller
        imei: page.imei
        onOpenRequested: (url, options) => livePlayer.open(url, options)
        onStopRequested: livePlayer.stop()
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    // One icon-over-label button of the bar below the picture.
    component FeatureButton: AbstractButton {
        id: feature
        property string iconName
        horizontalPadding: 12
        verticalPadding: 8
        implicitWidth: Math.max(72, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        Accessible.role: Accessible.Button
        Accessible.name: text
        // The theme's veil while hovered or pressed, and a ring while it has the
        // keyboard focus.
        background: Rectangle {
            radius: 12
            color: feature.down ? AppPalette.colors.pressed
                 : feature.hovered ? AppPalette.colors.hover : "transparent"
            border.width: feature.visualFocus ? 2 : 0
            border.color: AppPalette.colors.brandText
        }
        // No id under a deferred property such as contentItem: it would be built at once.
        contentItem: Column {
            spacing: 4
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: feature.iconName
                size: 30
                color: AppPalette.colors.brandText
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: feature.text
                textFormat: Text.PlainText
                color: AppPalette.colors.onSurface
                font.pixelSize: 14
            }
        }
    }

    // Full width, nine sixteenths of that high, and never so high that the bar
    // below it leaves the window. The player stays shown while it connects
    // (under the connecting look): it opens its stream only once it is drawn.
    Item {
        id: videoBox
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(0, Math.min(width * 9 / 16, parent.height - bottomBar.implicitHeight))
        visible: page.errorText.length === 0

        VideoPlayer {
            id: livePlayer
            objectName: "livePlayer"
            anchors.fill: parent
            title: controller.playerTitle
            logLevel: controller.playerLogLevel
            bufferSize: controller.playerBufferSize
            allowedProtocols: controller.allowedProtocols
            onVideoWidthChanged: controller.videoWidthReported(videoWidth)
            onFailed: message => controller.playbackFailed(message)
            onSnapshotDone: (path, written) => page._snapshotWritten(path, written)
        }
        // What the player draws before its first picture is not shown.
        Rectangle {
            anchors.fill: parent
            visible: page.connecting
            color: AppPalette.colors.backdrop
        }
        VideoControls {
            objectName: "liveControls"
            anchors.fill: parent
            player: livePlayer
            visible: page.playing
            fullScreenButtonVisible: false
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "liveBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: videoBox.bottom
        anchors.bottom: parent.bottom
        implicitHeight: snapshotButton.implicitHeight + 32
        visible: page.playing
        color: AppPalette.colors.card

        FeatureButton {
            id: snapshotButton
            objectName: "snapshotButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 16
            iconName: "camera"
            text: AppLocalizations.snapshot
            enabled: !page._snapshotting
            onClicked: page._takeSnapshot()
        }
    }

    Column {
        objectName: "connectingView"
        anchors.centerIn: parent
        visible: page.connecting
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: page.connecting
            Material.accent: AppPalette.colors.onFill
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppLocalizations.establishingEncryptedConnection
            textFormat: Text.PlainText
            color: AppPalette.colors.onFillMuted
            font.pixelSize: 15
        }
    }

    Label {
        objectName: "liveError"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        visible: !page.connecting && page.errorText.length > 0
        text: page.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: AppPalette.colors.danger
        font.pixelSize: 16
    }
}
