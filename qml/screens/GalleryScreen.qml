pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// A camera's photos and videos, on two tabs: "Cloud Storage", what the camera uploaded,
// fetched 60 at a time (newest first, grouped by capture day, pulled down to refresh), and
// "Downloaded", what was downloaded from it to this computer. A tile opens the media
// preview; a long press (or a right click), or Select in the title bar, starts selection
// mode, in which the action bar at the bottom deletes, downloads or shares the selection.
// A download batch shows its progress (file n of N, the bytes of the current file) and can
// be cancelled.
//
// Open it on the window's page stack with the camera's IMEI and name:
//
//   Navigator.push(Qt.resolvedUrl("GalleryScreen.qml"),   // or a Component of it
//                  { imei: record.bindImei, cameraName: record.cameraName || "Camera" })
Page {
    id: screen
    objectName: "galleryScreen"

    // The camera's `bindImei`: sent as `imei` in every call, and the local store's key.
    required property string imei
    // The page title.
    required property string cameraName

    // A page of the cloud list is on its way; more pages may follow.
    readonly property bool loading: controller.loading
    readonly property bool hasMore: controller.hasMore

    readonly property bool _onCloud: tabBar.currentIndex === 0
    readonly property MediaSelection _selection: controller.selection
    readonly property MediaListModel _tabModel: _onCloud ? controller.cloudModel
                                                         : controller.localModel
    readonly property string _selectAllKey: _selection.revision >= 0
                                            ? _selection.selectAllKey(_tabModel.ids) : "selectAll"

    function close() {
        controller.leave()
        Navigator.close(screen)
    }

    // A fixed entry by its key, following a change of language.
    function _text(key) {
        return AppLocalizations.language ? AppLocalizations.text(key) : key
    }

    function _refreshData() {
        controller.refresh()
    }

    function _openPreview(index) {
        const local = !_onCloud
        const properties = {
            mediaList: _tabModel.shownRecords(),
            initialIndex: index,
            imei: imei,
            isLocal: local,
            installationLocation: local ? "" : controller.installationLocation
        }
        Navigator.push(local ? localPreview : cloudPreview, properties)
    }

    function _tapTile(id, index) {
        if (!_selection.tap(id))
            _openPreview(index)
    }

    function _deleteSelected() {
        const question = controller.deleteQuestion()
        if (question !== "")
            confirmDialog.ask(question, yes => {
                if (yes)
                    controller.deleteSelected()
            })
    }

    title: cameraName

    Component.onCompleted: controller.start()
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    GalleryController {
        id: controller
        imei: screen.imei
        cameras: CameraProvider
        shareSheet: sheet
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    ShareSheet {
        id: sheet
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "galleryConfirmDialog"
        title: AppLocalizations.confirm
    }

    Component {
        id: cloudPreview
        MediaPreviewScreen {
            onDeleted: controller.refresh()
        }
    }
    Component {
        id: localPreview
        MediaPreviewScreen {}
    }

    // F5 reloads the cloud tab, as pulling it down does.
    Shortcut {
        sequence: "F5"
        enabled: screen._onCloud && screen.StackView.status === StackView.Active
        onActivated: screen._refreshData()
    }

    header: Column {
        ToolBar {
            width: parent.width
            Material.background: AppPalette.colors.surface
            Material.foreground: AppPalette.colors.onSurface
            Material.elevation: 0
            RowLayout {
                anchors.fill: parent
                spacing: 4
                ToolButton {
                    objectName: "backButton"
                    Accessible.name: AppLocalizations.fixed.back
                    contentItem: AppIcon {
                        name: "back"
                        color: AppPalette.colors.onSurface
                    }
                    onClicked: screen.close()
                }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    text: screen.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppPalette.colors.onSurface
                    font.pixelSize: 20
                    font.bold: true
                }
                ToolButton {
                    objectName: "exportButton"
                    text: AppLocalizations.exportAction
                    Accessible.name: text
                    Material.foreground: AppPalette.colors.brandText
                    font.pixelSize: 15
                    font.bold: true
                    onClicked: Navigator.push(Qt.resolvedUrl("ExportScreen.qml"),
                                              { preselected: [screen.imei] })
                }
                ToolButton {
                    objectName: "selectButton"
                    text: screen._text(screen._selection.toggleKey)
                    Accessible.name: text
                    Material.foreground: AppPalette.colors.mediaAccent
                    font.pixelSize: 15
                    font.bold: true
                    onClicked: screen._selection.toggleMode()
                }
            }
        }
        TabBar {
            id: tabBar // _tabController
            objectName: "tabBar"
            width: parent.width
            Material.background: AppPalette.colors.surface
            Material.accent: AppPalette.colors.mediaAccent
            onCurrentIndexChanged: controller.changeTab(currentIndex)
            TabButton {
                objectName: "cloudTab"
                text: AppLocalizations.cloudStorage
                Accessible.name: text
            }
            TabButton {
                objectName: "downloadedTab"
                text: AppLocalizations.downloaded
                Accessible.name: text
            }
        }
    }

    component EmptyState: ColumnLayout {
        id: empty
        property string iconName
        property string text
        spacing: 12
        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: empty.iconName
            size: 80
            color: AppPalette.colors.outline
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: empty.text
            textFormat: Text.PlainText
            color: AppPalette.colors.outline
            font.pixelSize: 17
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabBar.currentIndex

        // The cloud tab.
        Item {
            BusyIndicator {
                objectName: "cloudLoading"
                anchors.centerIn: parent
                running: controller.loading && controller.cloudModel.empty
                visible: running
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: !controller.loading && controller.cloudModel.empty
                spacing: 16
                EmptyState {
                    objectName: "noMediaFiles"
                    Layout.alignment: Qt.AlignHCenter
                    iconName: "photoLibrary"
                    text: AppLocalizations.noMediaFiles
                }
                // After a failed load nothing would be left to pull: this tries again.
                Button {
                    objectName: "retryButton"
                    Layout.alignment: Qt.AlignHCenter
                    visible: controller.loadFailed
                    text: AppLocalizations.retry
                    Accessible.name: text
                    onClicked: screen._refreshData()
                }
            }

            MediaGrid {
                id: cloudGrid
                objectName: "cloudGrid"
                anchors.fill: parent
                visible: !controller.cloudModel.empty
                mediaModel: controller.cloudModel
                selection: screen._selection
                refreshable: true
                loading: controller.loading
                showLoadMore: controller.hasMore
                onTileTapped: (id, index) => screen._tapTile(id, index)
                onTileHeld: id => screen._selection.pressAndHold(id)
                onLoadMoreRequested: controller.loadNextPage()
                onRefreshRequested: screen._refreshData()
            }
        }

        // The downloaded tab.
        Item {
            EmptyState {
                objectName: "noDownloadedFiles"
                anchors.centerIn: parent
                visible: controller.localModel.empty
                iconName: "downloadDone"
                text: AppLocalizations.noDownloadedFiles
            }

            MediaGrid {
                id: localGrid
                objectName: "localGrid"
                anchors.fill: parent
                visible: !controller.localModel.empty
                mediaModel: controller.localModel
                selection: screen._selection
                downloadedMarks: true
                onTileTapped: (id, index) => screen._tapTile(id, index)
                onTileHeld: id => screen._selection.pressAndHold(id)
            }
        }
    }

    component BarButton: ToolButton {
        id: barButton
        property string iconName
        property color tint
        Layout.fillWidth: true
        Layout.fillHeight: true
        Accessible.name: text
        contentItem: ColumnLayout {
            spacing: 2
            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                name: barButton.iconName
                size: 24
                color: barButton.tint
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: barButton.text
                textFormat: Text.PlainText
                color: barButton.tint
                font.pixelSize: 12
            }
        }
    }

    footer: Column {
        // The download batch under way.
        Pane {
            objectName: "downloadProgress"
            width: parent.width
            visible: controller.batch.running
            padding: 12
            Material.background: AppPalette.colors.surfaceContainer
            Material.elevation: 2
            RowLayout {
                anchors.fill: parent
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        objectName: "downloadCount"
                        Layout.fillWidth: true
                        text: AppLocalizations.fixed.downloadBatchTitle + " " + controller.batch.countText
                        textFormat: Text.PlainText
                        font.bold: true
                        color: AppPalette.colors.onSurface
                    }
                    Label {
                        objectName: "downloadFile"
                        Layout.fillWidth: true
                        text: controller.batch.currentFileName
                              + (controller.batch.bytesText !== "" ? "  ·  " + controller.batch.bytesText : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 13
                    }
                    ProgressBar {
                        objectName: "downloadBar"
                        Layout.fillWidth: true
                        from: 0
                        to: 1
                        value: controller.batch.fraction
                    }
                }
                Button {
                    objectName: "cancelDownloadButton"
                    text: AppLocalizations.cancel
                    Accessible.name: text
                    flat: true
                    onClicked: controller.batch.cancel()
                }
            }
        }

        // _buildBottomBar: the actions of selection mode.
        ToolBar {
            objectName: "actionBar"
            width: parent.width
            height: 64
            visible: screen._selection.active
            Material.background: AppPalette.colors.surfaceContainer
            Material.elevation: 4
            RowLayout {
                anchors.fill: parent
                spacing: 0
                BarButton {
                    objectName: "deleteSelectedButton"
                    iconName: "delete"
                    tint: AppPalette.colors.galleryDelete
                    text: screen._selection.count >= 0
                          ? screen._selection.deleteLabel(AppLocalizations.language) : ""
                    enabled: !controller.deleting
                    onClicked: screen._deleteSelected()
                }
                BarButton {
                    objectName: "downloadSelectedButton"
                    visible: screen._onCloud
                    iconName: "download"
                    tint: AppPalette.colors.galleryDownload
                    text: AppLocalizations.download
                    onClicked: controller.downloadSelected()
                }
                BarButton {
                    objectName: "shareSelectedButton"
                    visible: screen._onCloud
                    iconName: "share"
                    tint: AppPalette.colors.galleryShare
                    text: AppLocalizations.share
                    enabled: !controller.sharing
                    onClicked: controller.shareSelected()
                }
                BarButton {
                    objectName: "selectAllButton"
                    iconName: "selectAll"
                    tint: AppPalette.colors.gallerySelectAll
                    text: screen._text(screen._selectAllKey)
                    onClicked: screen._selection.toggleAll(screen._tabModel.ids)
                }
            }
        }
    }
}
