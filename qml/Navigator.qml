pragma Singleton
import QtQuick
import QtQuick.Controls

// The one way a page opens on top of the current one and closes again, however
// deep inside the home layout the opener sits. The window hands over its page
// stack at start; a page opened here gets the stack's attached properties
// (StackView.onActivated ...) like any other.
//
// A page is named by its file: "GalleryScreen" is qml/screens/GalleryScreen.qml,
// and the two account routes of the login screen are names too. A page's file is
// loaded when it is first opened, not with the screen that can open it, so the
// video player and the scanner come with their pages and not at start.
//
//   Navigator.open("LocationPickerScreen", { imei: page.imei },
//                  { finished: result => ... })
//   Navigator.close(page)
QtObject {
    id: navigator

    property StackView stack: null

    // The named routes and the page each opens.
    readonly property var routes: ({
        "/register": "RegisterScreen",
        "/forgot-password": "ForgotPasswordScreen"
    })

    // The file of a page's name, or "" for a name that is no page. The URL of a file
    // of the program or on this computer (a test's own page) stands for itself; no page
    // comes from the network.
    function pageUrl(page) {
        const name = String(page)
        if (name.indexOf(":") > 0)
            return /^(qrc|file):/.test(name) ? name : ""
        const file = navigator.routes[name] ?? name
        return /^[A-Za-z]+$/.test(file) ? Qt.resolvedUrl("screens/" + file + ".qml") : ""
    }

    // Opens a page with its initial properties, and connects its signals to the
    // handlers given by signal name (they go with the page). The page item, or
    // null when there is no stack yet or no such page.
    function open(page, properties, handlers) {
        const url = navigator.pageUrl(page)
        if (!navigator.stack || url === "") {
            console.warn("Navigator: cannot open", page)
            return null
        }
        // A file that cannot be made still adds an empty place to the stack (Qt 6.4), and
        // push() answers with the page that was on top: the place goes again.
        const top = navigator.stack.currentItem
        const item = navigator.stack.push(url, properties || {})
        if (!item || item === top) {
            if (top)
                navigator.stack.pop(top, StackView.Immediate)
            console.warn("Navigator: no page made of", url)
            return null
        }
        const connections = handlers || {}
        for (const name in connections) {
            if (item[name] && typeof item[name].connect === "function")
                item[name].connect(connections[name])
            else
                console.warn("Navigator:", page, "has no signal", name)
        }
        return item
    }

    // Closes the given page and every page opened over it; the start gate stays.
    function close(page) {
        if (!navigator.stack || !page)
            return
        const index = page.StackView.index
        if (index > 0 && page.StackView.view === navigator.stack)
            navigator.stack.pop(navigator.stack.get(index - 1))
    }

    // Closes the page on top (Escape, the system's back key), unless it is the gate.
    function closeTop() {
        if (navigator.stack && navigator.stack.depth > 1)
            navigator.close(navigator.stack.currentItem)
    }
}
