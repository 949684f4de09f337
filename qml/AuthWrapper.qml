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
    readonly property real snackClearance: (loader.item as MapScreen)?.snackClearance ?? 0

    objectName: "authWrapper"

    // Right after this build step, without waiting for the answer; the
    // program's root usually has it already (a read still running is shared).
    // (The lint of Qt 6.4 takes Qt.callLater for a property.)
    Component.onCompleted: {
        if (AuthProvider.isChecking)
            Qt.callLater(() => AuthProvider.checkLoginStatus()) // qmllint disable type
    }

    Loader {
        id: loader
        anchors.fill: parent
        // A new stage brings a fresh page: nothing carries over.
        sourceComponent: {
            switch (gate.stage) {
            case "checking":
                return checkingPage
            case "login":
                return loginPage
            case "desktop":
                return desktopHome
            default:
                return mobileHome
            }
        }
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
    Component {
        id: desktopHome
        DesktopHomeScreen {}
    }
    Component {
        id: mobileHome
        MapScreen {}
    }
}
