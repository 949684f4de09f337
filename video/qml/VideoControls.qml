pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz.Core
import Zeroziz.Video

// The player's standard on-screen controls, laid over the picture: a busy
// indicator while the video opens and, along the bottom, the position with its
// slider, play/pause, the time, volume and mute, and the full-screen button.
// Place it over the VideoPlayer it drives (anchors.fill). Every button's
// accessible name is the text of its tool tip.
Item {
    id: controls

    property VideoPlayer player: null
    // Whether the picture is shown full screen now (the button then offers to leave).
    property bool fullScreen: false
    property bool fullScreenButtonVisible: true

    // Light marks on a dark shade, whatever the theme, as on any picture; a
    // page may set its theme's colours instead.
    property color foreground: "white"
    property color shade: "black"
    property color accent: Material.accent

    // The page shows or leaves the full-screen view.
    signal fullScreenRequested()

    readonly property bool loaded: player !== null
        && (player.status === VideoPlayer.Ready || player.status === VideoPlayer.Ended)

    BusyIndicator {
        anchors.centerIn: parent
        running: controls.player !== null && controls.player.status === VideoPlayer.Loading
        visible: running
        Material.accent: controls.foreground
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: column.implicitHeight + 8
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.45; color: Qt.rgba(controls.shade.r, controls.shade.g, controls.shade.b, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(controls.shade.r, controls.shade.g, controls.shade.b, 0.75) }
        }

        // Clicks on the bar stay with the controls, not the page below.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.bottomMargin: 4
            spacing: 0

            Slider {
                id: positionSlider
                objectName: "positionSlider"
                Layout.fillWidth: true
                from: 0
                to: controls.player && controls.player.duration > 0 ? controls.player.duration : 1
                enabled: controls.loaded && controls.player.seekable && controls.player.duration > 0
                visible: !controls.player || !controls.player.live
                Material.accent: controls.accent
                Accessible.name: AppLocalizations.videoPosition
                onMoved: controls.player.seek(value)

                Binding on value {
                    when: !positionSlider.pressed
                    value: controls.player ? controls.player.position : 0
                    restoreMode: Binding.RestoreNone
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                ToolButton {
                    id: playButton
                    objectName: "playButton"
                    readonly property string label: controls.player && controls.player.playing
                        ? AppLocalizations.videoPause : AppLocalizations.videoPlay
                    enabled: controls.loaded
                    contentItem: PlayerIcon {
                        name: controls.player && controls.player.playing ? "pause" : "play"
                        color: controls.foreground
                        opacity: playButton.enabled ? 1 : 0.5
                    }
                    Accessible.name: label
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: controls.player.togglePause()
                }

                Label {
                    objectName: "timeLabel"
                    visible: controls.player !== null && !controls.player.live
                    color: controls.foreground
                    textFormat: Text.PlainText
                    text: !controls.player ? ""
                        : controls.player.duration > 0
                            ? controls.player.timeText(controls.player.position) + " / "
                                + controls.player.timeText(controls.player.duration)
                            : controls.player.timeText(controls.player.position)
                }

                Item {
                    Layout.fillWidth: true
                }

                ToolButton {
                    id: muteButton
                    objectName: "muteButton"
                    readonly property string label: controls.player && controls.player.muted
                        ? AppLocalizations.videoUnmute : AppLocalizations.videoMute
                    enabled: controls.player !== null && !controls.player.released
                    contentItem: PlayerIcon {
                        name: controls.player && controls.player.muted ? "muted" : "volume"
                        color: controls.foreground
                        opacity: muteButton.enabled ? 1 : 0.5
                    }
                    Accessible.name: label
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: controls.player.muted = !controls.player.muted
                }

                Slider {
                    id: volumeSlider
                    objectName: "volumeSlider"
                    Layout.preferredWidth: 96
                    from: 0
                    to: 100
                    stepSize: 1
                    enabled: muteButton.enabled
                    Material.accent: controls.accent
                    Accessible.name: AppLocalizations.videoVolume
                    onMoved: {
                        controls.player.volume = Math.round(value)
                        if (controls.player.muted && value > 0)
                            controls.player.muted = false
                    }

                    Binding on value {
                        when: !volumeSlider.pressed
                        value: controls.player ? controls.player.volume : 100
                        restoreMode: Binding.RestoreNone
                    }
                }

                ToolButton {
                    id: fullScreenButton
                    objectName: "fullScreenButton"
                    readonly property string label: controls.fullScreen
                        ? AppLocalizations.videoExitFullScreen
                        : AppLocalizations.videoFullScreen
                    visible: controls.fullScreenButtonVisible
                    contentItem: PlayerIcon {
                        name: controls.fullScreen ? "exitFullScreen" : "fullScreen"
                        color: controls.foreground
                    }
                    Accessible.name: label
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: controls.fullScreenRequested()
                }
            }
        }
    }
}
