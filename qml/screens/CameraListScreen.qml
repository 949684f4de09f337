pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zeroziz

// The user's cameras as a list: sorted by name from the title bar's menu, or dragged into
// another order in reorder mode. A drop moves the camera in the shared list at once, sends
// the whole order through the page's own ApiService and reloads the list once the cloud has
// it; a reply that arrives after the page closed goes nowhere.
Page {
    id: page

    property bool reorderMode: false

    function close() {
        const view = page.StackView.view
        if (view && view.currentItem === page)
            view.pop()
    }

    // A drop, as a drag-to-reorder list reports it.
    function _moveCamera(oldIndex, newIndex) {
        if (CameraProvider.moveCamera(oldIndex, newIndex))
            page._saveSortOrder()
    }

    function _saveSortOrder() {
        api.updateSortOrderCamera(CameraProvider.sortOrder()).then(
            // What the cloud answers is not looked at; the reload shows its order.
            () => CameraProvider.fetchCameras(),
            error => SnackQueue.show(AppLocalizations.fixed.sortSaveFailed + error))
    }

    objectName: "cameraListScreen"
    title: AppLocalizations.fixed.manageCamerasTitle

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    ApiService {
        id: api
    }

    // A flat title bar in the page's own colours.
    header: PageTitleBar {
        title: page.title
        backgroundColor: AppPalette.colors.windowBackground
        onBackClicked: page.close()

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

    CameraReorderList {
        id: list
        objectName: "cameraList"
        anchors.fill: parent
        reordering: page.reorderMode
        namesFallBackToImei: true
        lineHeight: 72
        onMoveRequested: (oldIndex, newIndex) => page._moveCamera(oldIndex, newIndex)
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: CameraProvider.isLoading && list.count === 0
        visible: running
    }
}
