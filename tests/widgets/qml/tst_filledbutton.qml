import QtQuick
import QtQuick.Controls
import QtTest
import Zeroziz

// The one filled button: what stands where while it works, its name for assistive
// technology whatever it shows, and its fill when it cannot be pressed.
TestCase {
    id: testCase
    name: "FilledButton"
    width: 400
    height: 200
    visible: true
    when: windowShown

    Component {
        id: buttonComponent
        FilledButton {
            text: "Check for Updates"
            progressName: "probeProgress"
        }
    }

    // The visible items under `item` whose `property` is `value`.
    function shownWith(item, property, value) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child[property] === value)
                found.push(child)
            found = found.concat(shownWith(child, property, value))
        }
        return found
    }

    function test_whatShows_data() {
        return [
            { tag: "label", icon: "", display: AbstractButton.TextBesideIcon, busy: false,
              label: true, symbol: false, progress: false },
            { tag: "label, working", icon: "", display: AbstractButton.TextBesideIcon, busy: true,
              label: false, symbol: false, progress: true },
            { tag: "symbol and label", icon: "upgrade", display: AbstractButton.TextBesideIcon,
              busy: false, label: true, symbol: true, progress: false },
            // The label stays; the progress takes the symbol's place.
            { tag: "symbol and label, working", icon: "upgrade",
              display: AbstractButton.TextBesideIcon, busy: true,
              label: true, symbol: false, progress: true },
            { tag: "symbol alone", icon: "qrScan", display: AbstractButton.IconOnly, busy: false,
              label: false, symbol: true, progress: false },
            { tag: "symbol alone, working", icon: "qrScan", display: AbstractButton.IconOnly,
              busy: true, label: false, symbol: false, progress: true }
        ]
    }

    function test_whatShows(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {
            iconName: data.icon, display: data.display, showsProgress: data.busy,
            enabled: !data.busy })
        verify(button)
        waitForRendering(button)
        compare(shownWith(button.contentItem, "text", button.text).length > 0, data.label)
        compare(shownWith(button.contentItem, "name", data.icon).length > 0 && data.icon !== "",
                data.symbol)
        const progress = shownWith(button.contentItem, "objectName", "probeProgress")
        compare(progress.length > 0, data.progress)
        if (data.progress && data.symbol === false && data.icon !== ""
                && data.display !== AbstractButton.IconOnly) {
            // In the symbol's place: left of the label, not over it.
            const label = shownWith(button.contentItem, "text", button.text)[0]
            const labelLeft = label.mapToItem(button.contentItem, 0, 0).x
            verify(progress[0].x + progress[0].width <= labelLeft + 1)
        }
        compare(button.Accessible.name, "Check for Updates")
    }

    function test_fill_data() {
        return [
            { tag: "enabled", enabled: true, busy: false, role: "primary" },
            { tag: "disabled", enabled: false, busy: false, role: "offline" },
            // Working is not the disabled look: the button keeps its colour.
            { tag: "working", enabled: false, busy: true, role: "primary" }
        ]
    }

    function test_fill(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {
            enabled: data.enabled, showsProgress: data.busy })
        verify(button)
        compare(button.background.color, AppPalette.colors[data.role])
    }

    function test_schemeOfItsOwn() {
        const button = createTemporaryObject(buttonComponent, testCase, { look: AppPalette.light })
        verify(button)
        compare(button.fill, AppPalette.light.primary)
        compare(button.contentColor, AppPalette.light.onFill)
    }
}
