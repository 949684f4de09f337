import QtQuick
import QtTest
import Zeroziz
import ZerozizTest

// A camera row in both forms, from records as the cloud sends them: names,
// the online badge (none for a Q530), the three indicators with their texts
// and colours, the last-update line, the picture with its fallbacks, and the
// language.
TestCase {
    id: testCase
    name: "CameraRow"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property string green: "#4caf50"
    readonly property string red: "#f44336"
    readonly property string grey: "#9e9e9e"
    readonly property string defaultPicture: "qrc:/Zeroziz/assets/images/default_camera_avatar.png"

    Component {
        id: rowComponent
        CameraRow {
            width: 360
        }
    }

    function makeRow(record, mobile) {
        const row = createTemporaryObject(rowComponent, testCase, { camera: TestCameras.view(record), mobile: mobile === true })
        verify(row)
        return row
    }

    function cleanup() {
        AppLocalizations.localeName = "en_US"
    }

    function test_title_data() {
        return [
            { tag: "online", record: { bindImei: "861", cameraName: "Ridge", isOnline: true, modelName: "ZC-4G Pro" },
              name: "Ridge", badge: true, badgeText: "Online", badgeColour: green },
            { tag: "offline", record: { bindImei: "861", cameraName: "Ridge", isOnline: false },
              name: "Ridge", badge: true, badgeText: "Offline", badgeColour: grey },
            { tag: "isOnline as text counts as offline", record: { cameraName: "Ridge", isOnline: "true" },
              name: "Ridge", badge: true, badgeText: "Offline", badgeColour: grey },
            { tag: "Q530 has no badge", record: { bindImei: "861", cameraName: "Stream Bend", modelName: "Q530" },
              name: "Stream Bend", badge: false },
            { tag: "no name", record: { bindImei: "861", isOnline: true },
              name: "Unknown", badge: true, badgeText: "Online", badgeColour: green },
            { tag: "no name, Q530", record: { modelName: "Q530" }, name: "Unknown", badge: false },
            { tag: "markup in the name stays text", record: { cameraName: "<b>Gate</b>" },
              name: "<b>Gate</b>", badge: true, badgeText: "Offline", badgeColour: grey }
        ]
    }

    function test_title(data) {
        const row = makeRow(data.record)
        const title = findChild(row, "cameraRowName")
        compare(title.text, data.name)
        compare(title.textFormat, Text.PlainText)
        compare(row.Accessible.name, data.name)
        // Drawn whole, whether or not a badge follows it.
        tryCompare(title, "width", title.implicitWidth)
        verify(title.visible && title.width > 20)
        const badge = findChild(row, "onlineBadge")
        compare(badge.visible, data.badge)
        if (data.badge) {
            compare(findChild(row, "onlineBadgeText").text, data.badgeText)
            compare(String(findChild(row, "onlineBadgeText").color), data.badgeColour)
            // Right after the name.
            verify(badge.mapToItem(row, 0, 0).x >= title.mapToItem(row, 0, 0).x + title.width)
        }
    }

    function test_indicators_data() {
        return [
            { tag: "thresholds, good", record: { signalPercent: 50, mainBatPercent: 20, memoryCardStatus: "normal" },
              signal: "50%", signalColour: green, battery: "20%", batteryColour: green, card: "Normal", cardColour: green },
            { tag: "thresholds, low", record: { signalPercent: 49, mainBatPercent: 19, memoryCardStatus: "NORMAL" },
              signal: "49%", signalColour: red, battery: "19%", batteryColour: red, card: "Normal", cardColour: green },
            { tag: "absent", record: {},
              signal: "0%", signalColour: red, battery: "0%", batteryColour: red, card: "Unknown", cardColour: red },
            { tag: "words", record: { signalPercent: "75", mainBatPercent: 90, memoryCardStatus: "Abnormal" },
              signal: "75%", signalColour: green, battery: "90%", batteryColour: green, card: "Format Error", cardColour: red },
            { tag: "a word outside the table", record: { memoryCardStatus: "full" },
              signal: "0%", signalColour: red, battery: "0%", batteryColour: red, card: "full", cardColour: red }
        ]
    }

    function test_indicators(data) {
        const row = makeRow(data.record)
        const texts = indicator => findChild(findChild(row, indicator), "indicatorText")
        compare(texts("signalIndicator").text, data.signal)
        compare(String(texts("signalIndicator").color), data.signalColour)
        compare(texts("batteryIndicator").text, data.battery)
        compare(String(texts("batteryIndicator").color), data.batteryColour)
        compare(texts("memoryCardIndicator").text, data.card)
        compare(String(texts("memoryCardIndicator").color), data.cardColour)
    }

    function test_lastUpdate_data() {
        return [
            { tag: "absent: no line", record: { cameraName: "A" }, shown: false },
            { tag: "null: no line", record: { cameraName: "A", reportTime: null }, shown: false },
            { tag: "unparsable: raw, green", record: { cameraName: "A", reportTime: "soon" },
              shown: true, text: "Last Update: soon", colour: green },
            { tag: "old: red", record: { cameraName: "A", reportTime: "2001-01-01 08:00:00" },
              shown: true, prefix: "Last Update: 2001-01-01 08:00 (", colour: red },
            { tag: "future: just now, green", record: { cameraName: "A", reportTime: "2999-01-01 08:00:00" },
              shown: true, text: "Last Update: 2999-01-01 08:00 (Just now)", colour: green }
        ]
    }

    function test_lastUpdate(data) {
        const row = makeRow(data.record)
        const line = findChild(row, "lastUpdateLine")
        compare(line.visible, data.shown)
        if (!data.shown)
            return
        if (data.text)
            compare(line.text, data.text)
        else
            verify(line.text.startsWith(data.prefix), line.text)
        compare(String(line.color), data.colour)
        compare(line.elide, Text.ElideRight)
    }

    function test_picture_data() {
        return [
            { tag: "desktop, no avatar", mobile: false, avatar: undefined, height: 50 },
            { tag: "desktop, empty avatar", mobile: false, avatar: "", height: 50 },
            { tag: "desktop, avatar that fails", mobile: false, avatar: "https://127.0.0.1:1/camera.png", height: 50 },
            { tag: "mobile, no avatar", mobile: true, avatar: undefined, height: 80 },
            { tag: "mobile, avatar that fails", mobile: true, avatar: "https://127.0.0.1:1/camera.png", height: 80 },
            // Not a web address: never asked for, the default at once.
            { tag: "desktop, a local file", mobile: false, avatar: "file:///etc/camera.png", height: 50, local: true },
            { tag: "mobile, a data address", mobile: true, avatar: "data:image/png;base64,iVBORw0KGgo=", height: 80, local: true }
        ]
    }

    function test_picture(data) {
        const record = { cameraName: "deer gate" }
        if (data.avatar !== undefined)
            record.avatar = data.avatar
        const row = makeRow(record, data.mobile)
        const frame = findChild(row, "cameraPicture")
        const image = findChild(row, "cameraPictureImage")
        const letter = findChild(row, "cameraPictureLetter")
        compare(frame.width, 50)
        compare(frame.height, data.height)
        if (data.local) {
            compare(String(image.source), defaultPicture)
        } else if (data.avatar) {
            // The own picture is asked for first; the phone-style row shows the
            // name's letter while it is on its way.
            compare(String(image.source), data.avatar)
            compare(letter.visible, data.mobile)
            compare(letter.text, "D")
        }
        tryCompare(image, "source", Qt.url(defaultPicture))
        tryCompare(image, "status", Image.Ready)
        verify(!letter.visible)
    }

    function test_placeholderLetterWithoutName() {
        const row = makeRow({ avatar: "https://127.0.0.1:1/camera.png" }, true)
        compare(findChild(row, "cameraPictureLetter").text, "C")
    }

    function test_language() {
        const record = { cameraName: "A", isOnline: true, memoryCardStatus: "normal", reportTime: "yesterday" }
        const row = makeRow(record)
        AppLocalizations.localeName = "zh_CN"
        // The table's words follow at once; the camera's own line comes with its view in the
        // new language, which the camera list gives its rows on the change.
        compare(findChild(row, "onlineBadgeText").text, "在线")
        row.camera = TestCameras.view(record)
        compare(findChild(row, "lastUpdateLine").text, "最后更新: yesterday")
        const card = findChild(findChild(row, "memoryCardIndicator"), "indicatorText")
        compare(card.text, "正常")
        // The fallback name is the same in both languages.
        const unnamed = makeRow({ isOnline: false })
        compare(findChild(unnamed, "cameraRowName").text, "Unknown")
        compare(findChild(unnamed, "onlineBadgeText").text, "离线")
    }

    // A name too long for the row is cut, and the badge keeps its room.
    function test_longNameIsCut() {
        const row = makeRow({ cameraName: "A camera with a very long name on the ridge above the old tea farm", isOnline: true })
        const title = findChild(row, "cameraRowName")
        const badge = findChild(row, "onlineBadge")
        tryVerify(() => title.truncated)
        const right = badge.mapToItem(row, badge.width, 0).x
        verify(right <= row.width - row.rightPadding + 1, right)
    }

    function test_objectNameCarriesTheImei() {
        compare(makeRow({ bindImei: "861234056000104" }).objectName, "cameraRow:861234056000104")
    }
}
