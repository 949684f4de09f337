pragma Singleton
import QtQuick
import QtQuick.Controls

// The one way a screen opens a page on top of the current one and closes it
// again, however deep inside the home layout it sits. The window hands over
// its page stack at start; a page pushed here gets the stack's attached
// properties (StackView.onActivated ...) like any other.
QtObject {
    id: navigator

    property StackView stack: null

    // Pushes a page (a Component or a QML file URL) with initial properties;
    // the page item, or null when there is no stack yet.
    function push(page, properties) {
        if (!navigator.stack)
            return null
        return navigator.stack.push(page, properties || {})
    }

    // Closes the page on top, unless it is the start gate.
    function pop() {
        if (navigator.stack && navigator.stack.depth > 1)
            navigator.stack.pop()
    }

    // Closes the given page and every page pushed over it.
    function close(page) {
        if (!navigator.stack || !page)
            return
        const index = page.StackView.index
        if (index > 0)
            navigator.stack.pop(navigator.stack.get(index - 1))
    }
}
