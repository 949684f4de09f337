import QtQuick
import QtQuick.Controls
import QtTest
import Zeroziz

// The one way pages open and close: by the page's name (a file of qml/screens or a named
// route) or a URL, with initial properties and handlers of the page's signals; closing a
// page takes the pages over it along, and the page at the bottom stays.
TestCase {
    id: testCase
    name: "Navigator"
    width: 420
    height: 700
    visible: true
    when: windowShown

    readonly property string probe: Qt.resolvedUrl("pages/ProbePage.qml")

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Page { objectName: "basePage" }
    }

    function init() {
        Navigator.stack = stack
    }

    function cleanup() {
        stack.pop(null, StackView.Immediate)
        compare(stack.depth, 1)
        Navigator.stack = null
    }

    function settle() {
        tryCompare(stack, "busy", false)
    }

    function test_namedPages_data() {
        return [
            { tag: "a named route", page: "/forgot-password", objectName: "forgotPasswordScreen" },
            { tag: "the other route", page: "/register", objectName: "registerScreen" },
            { tag: "a screen's name", page: "ForgotPasswordScreen", objectName: "forgotPasswordScreen" }
        ]
    }

    function test_namedPages(data) {
        const page = Navigator.open(data.page)
        verify(page)
        compare(page.objectName, data.objectName)
        settle()
        compare(stack.currentItem, page)
    }

    function test_noSuchPage_data() {
        return [
            { tag: "unknown name", page: "NoSuchScreen", missing: true },
            { tag: "unknown route", page: "/nowhere" },
            { tag: "a path out of the screens", page: "../Main" },
            { tag: "empty", page: "" },
            { tag: "a web address", page: "https://example.com/Page.qml" }
        ]
    }

    function test_noSuchPage(data) {
        if (data.missing) {
            ignoreWarning(new RegExp("Component is not ready"))
            ignoreWarning(new RegExp("No such file or directory"))
            ignoreWarning(new RegExp("Navigator: no page made of"))
        } else {
            ignoreWarning(new RegExp("Navigator: cannot open"))
        }
        compare(Navigator.open(data.page, {}, { answered: () => {} }), null)
        compare(stack.depth, 1)
    }

    function test_noStackOpensNothing() {
        Navigator.stack = null
        ignoreWarning(new RegExp("Navigator: cannot open"))
        compare(Navigator.open(testCase.probe), null)
    }

    function test_propertiesAndHandlers() {
        let answers = []
        const page = Navigator.open(testCase.probe, { value: 7 }, {
            answered: value => answers.push(value)
        })
        verify(page)
        compare(page.value, 7)
        page.answered(3)
        page.answered(4)
        compare(answers, [3, 4])
    }

    function test_unknownSignalStillOpens() {
        ignoreWarning(new RegExp("has no signal noSuchSignal"))
        const page = Navigator.open(testCase.probe, {}, { noSuchSignal: () => {} })
        verify(page)
        compare(stack.depth, 2)
    }

    function test_closeTakesThePagesOverIt() {
        const first = Navigator.open(testCase.probe, { value: 1 })
        const second = Navigator.open(testCase.probe, { value: 2 })
        Navigator.open(testCase.probe, { value: 3 })
        settle()
        compare(stack.depth, 4)
        Navigator.close(second)
        settle()
        compare(stack.depth, 2)
        compare(stack.currentItem, first)
        // A page that is gone, or none, closes nothing.
        Navigator.close(null)
        settle()
        compare(stack.depth, 2)
    }

    function test_closeTopKeepsTheBase() {
        Navigator.open(testCase.probe)
        settle()
        Navigator.closeTop()
        settle()
        compare(stack.depth, 1)
        Navigator.closeTop()
        Navigator.close(stack.currentItem)
        settle()
        compare(stack.depth, 1)
        compare(stack.currentItem.objectName, "basePage")
    }
}
