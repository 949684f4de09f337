pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// The root window: the theme, the page stack with the start gate at its
// bottom (pages open on it through Navigator), and the snack messages over
// everything.
ApplicationWindow {
    id: window

    // The theme the window shows, and with it every screen (AppPalette). It
    // trails ThemeProvider by the moment it takes to photograph the old look,
    // which then fades out over the new one.
    property bool appliedDark: ThemeProvider.isDarkMode
    readonly property appColorScheme appliedColors: AppPalette.colors
    property var fadeGrab: null

    function applyTheme() {
        const dark = ThemeProvider.isDarkMode
        if (dark === appliedDark)
            return
        const grabbing = visible && shell.width > 0 && shell.height > 0
            && shell.grabToImage(result => {
                window.fadeGrab = result
                fadeImage.source = result.url
                fadeImage.opacity = 1
                window.setAppliedTheme(dark)
                fadeOut.restart()
            })
        if (!grabbing)
            setAppliedTheme(dark)
    }

    function setAppliedTheme(dark) {
        appliedDark = dark
    }

    width: 1280
    height: 800
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Zeroziz Native"
    color: appliedColors.windowBackground
    font.family: ThemeProvider.fontFamily

    Material.theme: appliedDark ? Material.Dark : Material.Light
    Material.primary: appliedColors.primary
    Material.accent: appliedColors.secondary
    Material.background: appliedColors.windowBackground
    Material.foreground: appliedColors.onBackground

    Component.onCompleted: {
        // From here on the window follows the provider through applyTheme.
        appliedDark = ThemeProvider.isDarkMode
        Navigator.stack = stack
    }

    Binding {
        target: AppPalette
        property: "dark"
        value: window.appliedDark
    }

    Connections {
        target: ThemeProvider
        function onIsDarkModeChanged() { window.applyTheme() }
    }

    // Everything but the fade, so that it can be photographed for the fade.
    Rectangle {
        id: shell
        anchors.fill: parent
        color: window.appliedColors.windowBackground

        StackView {
            id: stack
            objectName: "pageStack"
            anchors.fill: parent
            initialItem: AuthWrapper {
                id: gate
            }
        }

        SnackHost {
            // Only over the home layout: a page pushed over it has a bottom of its own.
            bottomInset: stack.depth === 1 ? gate.snackClearance : 0
        }
    }

    // Escape closes a pushed page, like its back arrow. (The lint of Qt 6.4
    // does not see StandardKey's values.)
    Shortcut {
        sequences: [StandardKey.Cancel, StandardKey.Back] // qmllint disable unqualified
        enabled: stack.depth > 1
        onActivated: Navigator.closeTop()
    }

    Image {
        id: fadeImage
        anchors.fill: parent
        z: 1000
        opacity: 0
        visible: opacity > 0
        cache: false
        NumberAnimation {
            id: fadeOut
            target: fadeImage
            property: "opacity"
            from: 1
            to: 0
            duration: 200
            onFinished: {
                fadeImage.source = ""
                window.fadeGrab = null
            }
        }
    }
}
