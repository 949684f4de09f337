import QtQuick
import QtTest
import Zeroziz

TestCase {
    id: testCase
    name: "SnackHost"
    visible: true
    width: 800
    height: 600
    when: windowShown

    Component {
        id: hostComponent
        Item {
            property alias host: host
            width: 800
            height: 600
            SnackHost { id: host }
        }
    }

    function init() {
        SnackQueue.clear()
    }

    function test_colours_data() {
        return [
            { tag: "default", kind: "default", color: "#323232" },
            { tag: "success is green", kind: "success", color: "#4caf50" },
            { tag: "error is red accent", kind: "error", color: "#ff5252" }
        ]
    }

    function test_colours(data) {
        const root = createTemporaryObject(hostComponent, testCase)
        const bar = findChild(root, "snackBar")
        const label = findChild(root, "snackText")
        SnackQueue.show("Message " + data.kind, data.kind, 200)
        tryCompare(bar, "visible", true)
        compare(label.text, "Message " + data.kind)
        compare(String(bar.color), data.color)
        // At the bottom of its window.
        verify(bar.mapToItem(root, 0, 0).y + bar.height <= root.height)
        verify(bar.mapToItem(root, 0, 0).y > root.height / 2)
        tryCompare(bar, "visible", false)
    }

    function test_plainText() {
        const root = createTemporaryObject(hostComponent, testCase)
        const label = findChild(root, "snackText")
        SnackQueue.show("<b>bold</b> <img src='x'>", "error", 200)
        tryCompare(label, "text", "<b>bold</b> <img src='x'>")
        compare(label.textFormat, Text.PlainText)
    }

    function test_nextWaits() {
        const root = createTemporaryObject(hostComponent, testCase)
        const label = findChild(root, "snackText")
        SnackQueue.show("one", "default", 150)
        SnackQueue.show("two", "success", 150)
        compare(label.text, "one")
        tryCompare(label, "text", "two")
    }
}
