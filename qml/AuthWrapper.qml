import QtQuick
import QtQuick.Controls
import Zeroziz

// The start gate: restores the session once, shows a progress indicator while
// that runs, then the login screen or the home layout, following the session
// and the window's width. It alone moves between signed-out and signed-in.
Item {
    id: gate

    // "checking", "login", "desktop" or "mobile".
    readonly property string stage: {
        if (AuthProvider.isChecking)
            return "checking"
        if (!AuthProvider.isLoggedIn)
            return "login"
        return ResponsiveLayout.isDesktop(Window.width) ? "desktop" : "mobile"
    }
    readonly property Item current: loader.item as Item
    // What the home layout keeps clear of the messages.
    readonly property real snackClearance: (loader.item as HomeLayout)?.snackClearance ?? 0

    // Only the progress indicator and the login screen are compiled with the window. The
    // home layouts come by address, so the map, the camera pages and what they import load
    // when a signed-in home is first shown; once the first screen is drawn they are compiled
    // in the background, so signing in does not wait for them.
    readonly property url desktopHomeUrl: Qt.resolvedUrl("screens/desktop/DesktopHomeScreen.qml")
    readonly property url mobileHomeUrl: Qt.resolvedUrl("screens/MapScreen.qml")
    property var _compiledHomes: []

    function _show() {
        // A new stage brings a fresh page: nothing carries over.
        switch (gate.stage) {
        case "checking":
            loader.sourceComponent = checkingPage
            break
        case "login":
            loader.sourceComponent = loginPage
            break
        case "desktop":
            loader.setSource(gate.desktopHomeUrl, {})
            break
        default:
            loader.setSource(gate.mobileHomeUrl, {})
            break
        }
    }

    // The home the window's width would show; held here, so the engine keeps the compiled
    // type for the Loader to find.
    function _compileHome() {
        if (gate._compiledHomes.length > 0)
            return
        const url = ResponsiveLayout.isDesktop(gate.Window.width) ? gate.desktopHomeUrl
                                                                   : gate.mobileHomeUrl
        gate._compiledHomes = [Qt.createComponent(url, Component.Asynchronous)]
    }

    objectName: "authWrapper"

    onStageChanged: gate._show()

    // Right after this build step, without waiting for the answer; the
    // program's root usually has it already (a read still running is shared).
    // (The lint of Qt 6.4 takes Qt.callLater for a property.)
    Component.onCompleted: {
        gate._show()
        if (AuthProvider.isChecking)
            Qt.callLater(() => AuthProvider.checkLoginStatus()) // qmllint disable type
    }

    Connections {
        target: gate.Window.window
        enabled: gate._compiledHomes.length === 0
        function onFrameSwapped() { gate._compileHome() }
    }

    Loader {
        id: loader
        anchors.fill: parent
    }

    Component {
        id: checkingPage
        Page {
            objectName: "checkingPage"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }
    Component {
        id: loginPage
        LoginScreen {}
    }
}
