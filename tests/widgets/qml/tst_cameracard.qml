import QtQuick
import QtTest
import Zeroziz
import ZerozizTest

// The camera card in both forms: title, model and IMEI lines with their
// fallbacks, the buttons and their arrangement (no live view for a Q530), the
// actions with their bindImei rules, and closing on a click outside.
TestCase {
    id: testCase
    name: "CameraCard"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    readonly property var online: ({ bindImei: "861234056000101", cameraName: "Ridge Trail North",
                                     modelName: "ZC-4G Pro", isOnline: true })
    readonly property var q530: ({ bindImei: "861234056000104", cameraName: "Stream Bend", modelName: "Q530" })

    Component {
        id: cardComponent
        CameraCard {}
    }

    SignalSpy { id: settingsSpy; signalName: "settingsRequested" }
    SignalSpy { id: photoSpy; signalName: "photoRequested" }
    SignalSpy { id: liveSpy; signalName: "liveViewRequested" }
    SignalSpy { id: gallerySpy; signalName: "galleryRequested" }
    SignalSpy { id: statusSpy; signalName: "deviceStatusRequested" }

    function openCard(record, mobile) {
        const card = createTemporaryObject(cardComponent, testCase, { camera: TestCameras.view(record), mobile: mobile === true })
        verify(card)
        for (const spy of [settingsSpy, photoSpy, liveSpy, gallerySpy, statusSpy]) {
            spy.clear()
            spy.target = card
        }
        card.open()
        tryCompare(card, "opened", true)
        return card
    }

    function button(card, name) {
        return findChild(card.contentItem, name)
    }

    function cleanup() {
        AppLocalizations.localeName = "en_US"
    }

    function test_lines_data() {
        return [
            { tag: "online", record: online, title: "Ridge Trail North",
              model: "Model: ZC-4G Pro", imei: "IMEI: 861234056000101" },
            { tag: "no name", record: { bindImei: "861" , modelName: "ZC" }, title: "Unknown Camera",
              model: "Model: ZC", imei: "IMEI: 861" },
            { tag: "no bindImei, no model", record: { cameraName: "Loose" }, title: "Loose",
              model: "Model: Unknown", imei: "IMEI: Unknown" },
            { tag: "empty bindImei", record: { cameraName: "Loose", bindImei: "" }, title: "Loose",
              model: "Model: Unknown", imei: "IMEI: Unknown" },
            { tag: "markup stays text", record: { cameraName: "<i>x</i>", modelName: "<b>M</b>" },
              title: "<i>x</i>", model: "Model: <b>M</b>", imei: "IMEI: Unknown" }
        ]
    }

    function test_lines(data) {
        const card = openCard(data.record)
        const title = findChild(card.contentItem, "cameraCardTitle")
        compare(title.text, data.title)
        compare(title.textFormat, Text.PlainText)
        compare(title.font.pixelSize, 20)
        compare(title.font.bold, true)
        compare(findChild(card.contentItem, "cameraCardModel").text, data.model)
        compare(findChild(card.contentItem, "cameraCardImei").text, data.imei)
    }

    function test_titleFallbackByLanguage() {
        AppLocalizations.localeName = "zh_CN"
        // The desktop card translates its fallback; the sheet says "Unknown Camera" in both.
        const desktop = openCard({ bindImei: "861" }, false)
        compare(findChild(desktop.contentItem, "cameraCardTitle").text, "未知相机")
        compare(findChild(desktop.contentItem, "cameraCardImei").text, "IMEI: 861")
        desktop.close()
        const mobile = openCard({ bindImei: "861" }, true)
        compare(findChild(mobile.contentItem, "cameraCardTitle").text, "Unknown Camera")
        compare(findChild(mobile.contentItem, "cameraCardModel").text, "型号: 未知")
    }

    function test_desktopArrangement_data() {
        return [ { tag: "online", record: online, live: true }, { tag: "Q530", record: q530, live: false } ]
    }

    function test_desktopArrangement(data) {
        const card = openCard(data.record)
        compare(card.width, 400)
        // In the middle of the window; as high as its content.
        compare(card.x, Math.round((testCase.width - 400) / 2))
        verify(card.height < 400)
        const photo = button(card, "requestPhotoButton")
        const live = button(card, "watchLiveButton")
        const gallery = button(card, "galleryButton")
        const status = button(card, "deviceStatusButton")
        const activity = button(card, "activityButton")
        compare(live.visible, data.live)
        compare(photo.Accessible.name, "Request Photo")
        compare(gallery.Accessible.name, "Camera Gallery")
        compare(status.Accessible.name, "Device Status")
        compare(activity.Accessible.name, "Activity")
        // Device Status and Activity side by side under the gallery.
        compare(activity.y, status.y)
        verify(Math.abs(activity.width - status.width) <= 1)
        verify(status.width < photo.width / 2 + 1)
        const top = item => item.mapToItem(card.contentItem, 0, 0).y
        verify(top(gallery) > top(photo) && top(status) > top(gallery))
        if (data.live) {
            compare(live.Accessible.name, "Live Preview")
            compare(live.y, gallery.y)
            verify(Math.abs(live.width - gallery.width) <= 1)
            verify(live.width < photo.width / 2 + 1)
        } else {
            // The gallery alone spans the card.
            compare(gallery.width, photo.width)
        }
    }

    function test_mobileArrangement_data() {
        return [ { tag: "online", record: online, buttons: 4 }, { tag: "Q530", record: q530, buttons: 3 } ]
    }

    function test_mobileArrangement(data) {
        const card = openCard(data.record, true)
        compare(card.height, 400)
        compare(card.width, testCase.width)
        tryCompare(card, "y", testCase.height - 400)
        const names = ["requestPhotoButton", "watchLiveButton", "galleryButton", "deviceStatusButton"]
        const shown = names.map(name => button(card, name)).filter(item => item.visible)
        compare(shown.length, data.buttons)
        for (let i = 0; i < shown.length - 1; ++i) {
            compare(shown[i].width, shown[0].width)
            if (i > 0)
                verify(shown[i].y > shown[i - 1].y)
        }
        // The last line: Device Status and Activity side by side.
        const status = shown[shown.length - 1]
        const activity = button(card, "activityButton")
        verify(status.mapToItem(card.contentItem, 0, 0).y
               > shown[shown.length - 2].mapToItem(card.contentItem, 0, 0).y)
        compare(activity.y, status.y)
        verify(Math.abs(activity.width - status.width) <= 1)
        // The buttons sit at the bottom, the lines at the top.
        const last = shown[shown.length - 1]
        verify(last.mapToItem(card.contentItem, 0, 0).y + last.height > card.contentItem.height - 2)
        verify(findChild(card.contentItem, "cameraCardImei").mapToItem(card.contentItem, 0, 0).y < 100)
    }

    function test_actions_data() {
        return [
            { tag: "settings", button: "cameraCardSettings", spy: settingsSpy },
            { tag: "live view", button: "watchLiveButton", spy: liveSpy },
            { tag: "gallery", button: "galleryButton", spy: gallerySpy },
            { tag: "device status", button: "deviceStatusButton", spy: statusSpy },
            { tag: "request photo", button: "requestPhotoButton", spy: photoSpy }
        ]
    }

    // Each action closes the card and hands the owner the record it was opened with.
    function test_actions(data) {
        const card = openCard(online)
        mouseClick(button(card, data.button))
        tryCompare(card, "visible", false)
        compare(data.spy.count, 1)
        compare(data.spy.signalArguments[0][0].bindImei, "861234056000101")
        const spies = [settingsSpy, photoSpy, liveSpy, gallerySpy, statusSpy]
        compare(spies.reduce((sum, spy) => sum + spy.count, 0), 1)
    }

    // Without bindImei the four screens' buttons only close the card; Request
    // Photo does nothing at all.
    function test_actionsWithoutImei_data() {
        return [
            { tag: "settings", button: "cameraCardSettings", closes: true },
            { tag: "live view", button: "watchLiveButton", closes: true },
            { tag: "gallery", button: "galleryButton", closes: true },
            { tag: "device status", button: "deviceStatusButton", closes: true },
            { tag: "request photo", button: "requestPhotoButton", closes: false }
        ]
    }

    function test_actionsWithoutImei(data) {
        const card = openCard({ cameraName: "Loose", modelName: "ZC-4G Pro" })
        mouseClick(button(card, data.button))
        // A card asked to close is no longer opened from that moment, while it fades out.
        if (data.closes)
            tryCompare(card, "visible", false)
        else
            compare(card.opened, true)
        compare(card.visible, !data.closes)
        const spies = [settingsSpy, photoSpy, liveSpy, gallerySpy, statusSpy]
        compare(spies.reduce((sum, spy) => sum + spy.count, 0), 0)
    }

    function test_clickOutsideCloses_data() {
        return [ { tag: "desktop", mobile: false }, { tag: "mobile", mobile: true } ]
    }

    function test_clickOutsideCloses(data) {
        const card = openCard(online, data.mobile)
        // A click on the card itself keeps it.
        mouseClick(findChild(card.contentItem, "cameraCardImei"))
        verify(card.opened)
        mouseClick(testCase, 10, 10)
        tryCompare(card, "visible", false)
        const spies = [settingsSpy, photoSpy, liveSpy, gallerySpy, statusSpy]
        compare(spies.reduce((sum, spy) => sum + spy.count, 0), 0)
    }
}
