import QtQuick
import QtQuick.Window
import QtTest
import Zeroziz

TestCase {
    id: testCase
    name: "ResponsiveContainer"
    when: windowShown

    Component {
        id: windowWithContainer
        Window {
            property alias container: container
            property alias child: child
            visible: true
            height: 300
            ResponsiveContainer {
                id: container
                width: parent.width
                Rectangle {
                    id: child
                    implicitWidth: 100
                    implicitHeight: 50
                }
            }
        }
    }

    function test_width_data() {
        return [
            { tag: "phone 500: full width", width: 500, childWidth: 500, childX: 0 },
            { tag: "599: still phone", width: 599, childWidth: 599, childX: 0 },
            { tag: "tablet 600: at most 600", width: 600, childWidth: 600, childX: 0 },
            { tag: "tablet 800: centred, 600 wide", width: 800, childWidth: 600, childX: 100 },
            { tag: "desktop 1280: centred, 600 wide", width: 1280, childWidth: 600, childX: 340 }
        ]
    }

    function test_width(data) {
        const window = createTemporaryObject(windowWithContainer, testCase, { width: data.width })
        verify(window)
        tryCompare(window, "width", data.width)
        tryCompare(window.child, "width", data.childWidth)
        compare(window.child.x, data.childX)
        compare(window.container.height, 50)
    }

    function test_followsWindowResize() {
        const window = createTemporaryObject(windowWithContainer, testCase, { width: 800 })
        tryCompare(window.child, "width", 600)
        window.width = 500
        tryCompare(window.child, "width", 500)
        compare(window.child.x, 0)
        window.width = 1000
        tryCompare(window.child, "width", 600)
        compare(window.child.x, 200)
    }
}
