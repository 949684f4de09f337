pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zeroziz

// The user's cameras as a list: sorted by name from the title bar's menu, or dragged into
// another order in reorder mode. A drop moves the camera in the shared list at once; the
// controller sends the whole order and reloads the list once the cloud has it.
Page {
    id: page

    property bool reorderMode: false

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    objectName: "cameraListScreen"
    title: AppLocalizations.manageCamerasTitle

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    StackView.onRemoved: controller.leave()

    CameraListController {
        id: controller
        cameras: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    // A flat title bar in the page's own colours.
    header: PageTitleBar {
        title: page.title
        backgroundColor: AppPalette.colors.windowBackground
        onBackClicked: page.close()

        IconToolButton {
            objectName: "fleetHealthButton"
            visible: !page.reorderMode
            iconName: "health"
            tip: AppLocalizations.fleetHealth
            onClicked: Navigator.open("FleetHealthScreen", { pushed: true })
        }
        IconToolButton {
            objectName: "liveGridButton"
            visible: !page.reorderMode
            iconName: "videocam"
            tip: AppLocalizations.liveGridAction
            onClicked: liveGridChooser.chooseFor([])
        }
        QuickSortButton {
            visible: !page.reorderMode
            onSortRequested: ascending => CameraProvider.sortCamerasByName(ascending)
        }
        IconToolButton {
            objectName: "reorderButton"
            iconName: page.reorderMode ? "check" : "sort"
            tip: page.reorderMode ? AppLocalizations.finishReordering : AppLocalizations.reorderCameras
            onClicked: page.reorderMode = !page.reorderMode
        }
    }

    LiveGridChooser {
        id: liveGridChooser
    }

    CameraReorderList {
        id: list
        objectName: "cameraList"
        anchors.fill: parent
        reordering: page.reorderMode
        namesFallBackToImei: true
        lineHeight: 72
        onMoveRequested: (oldIndex, newIndex) => controller.moveCamera(oldIndex, newIndex)
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: CameraProvider.isLoading && list.count === 0
        visible: running
    }
}
