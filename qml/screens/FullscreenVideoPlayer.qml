import QtQuick
import QtQuick.Controls
import Zeroziz
import Zeroziz.Video

// The full-screen video page: the media preview's current video on black with the
// player's controls, and a back arrow. It shares the preview's player: the player item is
// moved here while the page is shown and handed back as it closes, so playback goes on in
// the preview; this page neither makes nor releases a player. The window goes full screen
// with it and comes back as it was.
//
//   Navigator.open("FullscreenVideoPlayer", { player: previewPlayer })
Page {
    id: page
    objectName: "fullscreenVideoPlayer"

    required property VideoPlayer player

    // Where the player came from, while it is here.
    property Item _home: null
    property int _windowVisibility: Window.Windowed

    function close() {
        Navigator.close(page)
    }

    function _take() {
        if (!player || _home)
            return
        _home = player.parent
        player.parent = videoArea
        const window = page.Window.window
        if (window) {
            _windowVisibility = window.visibility
            window.visibility = Window.FullScreen
        }
    }

    function _giveBack() {
        if (!_home)
            return
        if (player)
            player.parent = _home
        _home = null
        const window = page.Window.window
        if (window && window.visibility === Window.FullScreen)
            window.visibility = _windowVisibility
    }

    // Taken once the page is laid out in the window, so the picture never leaves it.
    StackView.onActivated: _take()
    StackView.onDeactivating: _giveBack()
    StackView.onRemoved: _giveBack()
    Component.onDestruction: _giveBack()

    background: Rectangle {
        color: AppPalette.colors.backdrop
    }

    Item {
        id: videoArea
        objectName: "fullscreenVideoArea"
        anchors.fill: parent
    }

    VideoControls {
        objectName: "fullscreenControls"
        anchors.fill: parent
        player: page.player
        fullScreen: true
        foreground: AppPalette.colors.onFill
        shade: AppPalette.colors.backdrop
        accent: AppPalette.colors.secondary
        onFullScreenRequested: page.close()
    }

    RoundButton {
        objectName: "fullscreenBackButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 12
        width: 48
        height: 48
        flat: true
        Accessible.name: AppLocalizations.back
        background: Rectangle {
            radius: width / 2
            color: AppPalette.colors.shade
        }
        contentItem: AppIcon {
            name: "back"
            size: 24
            color: AppPalette.colors.onFill
        }
        onClicked: page.close()
    }
}
