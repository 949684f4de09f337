import QtQuick
import QtTest
import Zeroziz.Video
import ZerozizTest.Video

// The player as the media preview uses it: one player at a time, made from a
// component when the page turns and released before the next, with a
// preparation (the HD link) that may finish after the page has moved on.
Item {
    id: page
    width: 640
    height: 480

    property VideoPlayer _player: null
    property int endsSeen: 0

    Component {
        id: playerComponent
        VideoPlayer {
            anchors.fill: parent
            // The preview returns to the start, paused, at the end.
            onEndReached: {
                page.endsSeen += 1
                seek(0)
                pause()
            }
        }
    }

    Component {
        id: preparation
        Timer {
            property var done
            running: true
            onTriggered: {
                done()
                destroy()
            }
        }
    }

    function _disposeVideo() {
        if (_player) {
            _player.release()
            _player.destroy()
            _player = null
        }
    }

    // Opens `url` in a new player after `delay` milliseconds, unless the page
    // has moved on by then.
    function _initCurrentMedia(url, delay) {
        _disposeVideo()
        const player = playerComponent.createObject(page)
        _player = player
        preparation.createObject(page, {
            interval: delay,
            done: () => {
                if (player === page._player)
                    player.open(url)
            }
        })
        return player
    }

    TestCase {
        name: "PlayerPage"
        when: windowShown

        function cleanup() {
            page._disposeVideo()
            page.endsSeen = 0
        }

        function test_fixture() {
            verify(VideoFixture.video.toString().length > 0, "gst-launch-1.0 made the test video")
        }

        function test_playsToTheEndAndReturnsToTheStartPaused() {
            const player = page._initCurrentMedia(VideoFixture.video, 0)
            tryCompare(player, "videoWidth", 320, 10000)
            compare(player.status, VideoPlayer.Ready)
            tryCompare(page, "endsSeen", 1, 10000)
            tryVerify(() => player.paused && player.position < 0.05, 5000)
            tryCompare(player, "status", VideoPlayer.Ready)
            wait(300)
            verify(!player.playing)
            compare(page.endsSeen, 1)
        }

        function test_anAbandonedPreparationOpensNothing() {
            const first = page._initCurrentMedia(VideoFixture.video, 400)
            const firstWidths = []
            first.videoWidthChanged.connect(() => firstWidths.push(first.videoWidth))
            // The page turns before the first preparation finishes.
            const second = page._initCurrentMedia(VideoFixture.video, 0)
            compare(first.status, VideoPlayer.Released)
            tryCompare(second, "videoWidth", 320, 10000)
            wait(600)
            compare(firstWidths.length, 0)
            verify(second === page._player)
            verify(second.playing || second.status === VideoPlayer.Ended)
        }

        function test_aReleasedPlayerIgnoresOpen() {
            const player = page._initCurrentMedia(VideoFixture.video, 0)
            tryCompare(player, "videoWidth", 320, 10000)
            player.release()
            compare(player.status, VideoPlayer.Released)
            verify(player.released)
            player.open(VideoFixture.video)
            player.play()
            wait(400)
            compare(player.status, VideoPlayer.Released)
            compare(player.videoWidth, 0)
        }
    }
}
