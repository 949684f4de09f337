pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zeroziz

// The signed-in user's window at desktop widths: the sidebar, and beside it one
// of three views: the map monitor (the map of the cameras, with the camera
// panel over it on demand), the add device form and the profile. The camera
// card opens over everything. It owns the window's state; its parts show it and
// report what the user asks for.
Page {
    id: screen

    property bool satellite: false
    // "mapMonitor", "fleetHealth", "addDevice" or "profile".
    property string currentView: "mapMonitor"
    property bool panelShown: false
    property bool reordering: false
    property string versionText
    // The view beside the sidebar, and the map monitor while it is the one.
    property Item _view: null
    readonly property DesktopMapMonitor mapMonitor: _view as DesktopMapMonitor

    function _loadVersion() {
        screen.versionText = Qt.application.version
    }

    function _openingLoad() {
        home.load()
    }

    // Centres the map on the first camera in list order that has a position.
    function _moveToFirstCamera() {
        if (screen.mapMonitor)
            screen.mapMonitor.moveToFirstCamera(16)
    }

    // The sidebar's items.
    function _navigate(item: string) {
        switch (item) {
        case "mapMonitor":
            screen._showView("mapMonitor")
            screen.panelShown = false
            break
        case "cameraList": {
            const shown = screen.panelShown
            screen._showView("mapMonitor")
            screen.panelShown = !shown
            break
        }
        case "fleetHealth":
            screen._showView("fleetHealth")
            screen.panelShown = false
            break
        case "addDevice":
            screen._showView("addDevice")
            screen.panelShown = false
            break
        case "profile":
            screen._showView("profile")
            screen.panelShown = false
            break
        }
    }

    function _showView(view: string) {
        if (view === screen.currentView)
            return
        if (view === "addDevice")
            home.addFormShown()
        screen.currentView = view
        screen._buildView()
    }

    // A view leaves when another is shown and comes back afresh: the map starts
    // again from its first view, the form with empty fields.
    function _buildView() {
        const old = screen._view
        if (old) {
            old.visible = false
            old.destroy()
        }
        let component = mapMonitorView
        if (screen.currentView === "addDevice")
            component = addDeviceView
        else if (screen.currentView === "profile")
            component = profileView
        else if (screen.currentView === "fleetHealth")
            component = fleetHealthView
        // Not cast with `as Item`: Qt 6.4's QML compiler crashes on that assignment.
        screen._view = component.createObject(content)
    }

    // A camera row in the panel: the map goes to the camera, then its card opens.
    function _onCameraRowClicked(camera: cameraView) {
        if (screen.mapMonitor)
            screen.mapMonitor.moveToCamera(camera, 16)
        screen._showCameraDetails(camera)
    }

    function _showCameraDetails(camera: cameraView): CameraCard {
        return cardHost.show(camera)
    }

    function _addCamera(imei: string, name: string) {
        home.addCamera(imei, name)
    }

    objectName: "desktopHome"

    Component.onCompleted: {
        screen._buildView()
        screen._loadVersion()
        // Right after the window is first drawn.
        Qt.callLater(() => screen._openingLoad()) // qmllint disable type
    }
    // The window is going: what it waits for has nowhere to show.
    Component.onDestruction: home.leave()

    HomeController {
        id: home
        cameras: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onLoaded: screen._moveToFirstCamera()
        onCameraAdded: {
            screen._showView("mapMonitor")
            screen.panelShown = false
        }
    }

    // The camera card and the pages its actions open.
    CameraCardHost {
        id: cardHost
    }

    // Every camera's health, for the sidebar's count and the fleet health view.
    FleetHealthModel {
        id: fleet
        cameras: CameraProvider.cameras
        review: ReviewBook
    }

    DesktopSidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 260
        currentView: screen.currentView
        panelShown: screen.panelShown
        versionText: screen.versionText
        attentionCount: fleet.attentionCount
        onItemClicked: item => screen._navigate(item)
    }

    Item {
        id: content
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Component {
        id: mapMonitorView
        DesktopMapMonitor {
            anchors.fill: parent
            satellite: screen.satellite
            panelShown: screen.panelShown
            reordering: screen.reordering
            onSatelliteToggled: screen.satellite = !screen.satellite
            onPanelCloseRequested: screen.panelShown = false
            onReorderToggled: screen.reordering = !screen.reordering
            onSortRequested: ascending => CameraProvider.sortCamerasByName(ascending)
            onMoveRequested: (oldIndex, newIndex) => CameraProvider.reorderCameras(oldIndex, newIndex)
            onCameraTapped: camera => screen._showCameraDetails(camera)
            onCameraRowClicked: camera => screen._onCameraRowClicked(camera)
        }
    }
    Component {
        id: addDeviceView
        DesktopAddDeviceView {
            anchors.fill: parent
            busy: home.busy
            onSubmitted: (imei, name) => screen._addCamera(imei, name)
        }
    }
    Component {
        id: fleetHealthView
        FleetHealthScreen {
            anchors.fill: parent
            model: fleet
            onCameraOpened: camera => screen._showCameraDetails(camera)
        }
    }
    Component {
        id: profileView
        DesktopProfileView {
            anchors.fill: parent
        }
    }
}
