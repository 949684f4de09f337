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
    readonly property bool loading: cloud.loading
    readonly property bool hasMore: cloud.hasMore

    // The camera's `locationName` from the camera list, or undefined; handed to the
    // preview.
    property var _location
    // The last page load failed: an empty list then offers to try again.
    property bool _loadFailed: false
    property bool _open: true
    // A share or a cloud deletion is under way: its button waits.
    property bool _sharing: false
    property bool _deleting: false
    readonly property bool _onCloud: tabBar.currentIndex === 0
    readonly property MediaListModel _tabModel: _onCloud ? cloud.model : localModel
    readonly property string _selectAllKey: selection.revision >= 0
                                            ? selection.selectAllKey(_tabModel.ids) : "selectAll"

    function close() {
        _open = false
        Navigator.close(screen)
    }

    // A fixed entry by its key, following a change of language.
    function _text(key) {
        return AppLocalizations.language ? AppLocalizations.text(key) : key
    }

    function _showError(text) {
        if (_open)
            SnackQueue.showError(text)
    }

    function _showSuccess(text) {
        if (_open)
            SnackQueue.showSuccess(text)
    }

    function _loadCloudMedia() {
        cloud.loadNextPage()
    }

    function _refreshData() {
        _loadFailed = false
        cloud.refresh()
    }

    function _loadLocalMedia() {
        if (_open)
            localModel.setRecords(localStore.getLocalMedia(imei))
    }

    function _fetchCameraLocation() {
        try {
            _location = MediaRecords.installationLocation(CameraProvider.cameras, imei)
        } catch (error) {
            MediaRecords.writeDebugLog("Failed to fetch camera location: " + error)
            _location = undefined
        }
    }

    function _toggleSelectMode() {
        selection.toggleMode()
    }

    function _handleTabChange(index) {
        if (selection.changeTab(index))
            _loadLocalMedia()
    }

    function _openPreview(entry) {
        const local = !_onCloud
        const model = local ? localModel : cloud.model
        const properties = {
            mediaList: model.shownRecords(),
            initialIndex: entry.index,
            imei: imei,
            isLocal: local,
            installationLocation: local ? undefined : _location
        }
        Navigator.push(local ? localPreview : cloudPreview, properties)
    }

    function _tapTile(entry) {
        if (!selection.tap(entry.id))
            _openPreview(entry)
    }

    function _downloadSelected() {
        if (selection.count === 0) {
            _showError(AppLocalizations.pleaseSelectFilesToDownload)
            return
        }
        _showSuccess(AppLocalizations.downloadingFiles(selection.count))
        const records = selection.selectedRecords(cloud.model.records())
        selection.leave()
        batch.start(records)
    }

    function _shareSelected() {
        const plan = MediaRecords.sharePlan(selection.selectedRecords(cloud.model.records()),
                                            AppLocalizations.language)
        for (const message of plan.messages)
            SnackQueue.show(message.text, message.level)
        if (!plan.proceeds)
            return
        const fail = error => screen._showError(AppLocalizations.error + ": " + error)
        screen._sharing = true
        staging.stagePhotos(plan.urls).then(staged => {
            if (staged.files.length === 0) {
                screen._sharing = false
                selection.leave()
                return
            }
            sheet.share(staged.files, AppLocalizations.sharePhotos, AppLocalizations.language)
                .then(shared => {
                    screen._sharing = false
                    if (screen._open)
                        SnackQueue.show(shared.message)
                    selection.leave()
                }, error => {
                    screen._sharing = false
                    fail(error)
                })
        }, error => {
            screen._sharing = false
            fail(error)
        })
    }

    function _deleteSelected() {
        if (selection.count === 0) {
            _showError(AppLocalizations.pleaseSelectFiles)
            return
        }
        const onCloud = _onCloud
        const ids = onCloud ? selection.selectedRecords(cloud.model.records()).map(record => MediaRecords.id(record))
                            : selection.ids
        _showConfirmDialog(AppLocalizations.confirmDelete(selection.count), yes => {
            if (!yes || !screen._open)
                return
            if (!onCloud) {
                const error = localStore.deleteMedias(screen.imei, ids)
                if (error !== "") {
                    screen._showError(AppLocalizations.deleteFailed(error))
                    return
                }
                screen._showSuccess(AppLocalizations.deleteSuccess)
                screen._loadLocalMedia()
                selection.leave()
                return
            }
            screen._deleting = true
            api.deleteSDMedias(screen.imei, false, ids).then(reply => {
                screen._deleting = false
                if (reply.code === 200) {
                    screen._showSuccess(AppLocalizations.deleteSuccess)
                    screen._refreshData()
                } else {
                    // The service said no: nothing is refreshed, but the user hears why.
                    screen._showError(AppLocalizations.deleteFailed(
                        typeof reply.msg === "string" && reply.msg !== "" ? reply.msg : String(reply.code)))
                }
                selection.leave()
            }, error => {
                screen._deleting = false
                screen._showError(AppLocalizations.deleteFailed(error))
            })
        })
    }

    function _showConfirmDialog(question, onAnswer) {
        confirmDialog.ask(question, onAnswer)
    }

    title: cameraName

    Component.onCompleted: {
        _fetchCameraLocation()
        _loadCloudMedia()
        _loadLocalMedia()
    }
    Component.onDestruction: _open = false

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    ApiService {
        id: api
    }

    CloudMediaList {
        id: cloud
        imei: screen.imei
        onLoadFailed: error => {
            screen._loadFailed = true
            screen._showError(AppLocalizations.loadingFailed(error))
        }
        onPageLoaded: screen._loadFailed = false
    }

    MediaListModel {
        id: localModel
        grouped: false
    }

    MediaSelection {
        id: selection
    }

    LocalMediaService {
        id: localStore
    }

    DownloadBatch {
        id: batch
        objectName: "downloadBatch"
        imei: screen.imei
        onFinished: cancelled => {
            if (cancelled)
                SnackQueue.show(AppLocalizations.fixed.downloadCancelled)
            else
                screen._showSuccess(AppLocalizations.downloadTaskAdded)
            screen._loadLocalMedia()
        }
    }

    ShareStaging {
        id: staging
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
            onDeleted: screen._refreshData()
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
                    objectName: "selectButton"
                    text: screen._text(selection.toggleKey)
                    Accessible.name: text
                    Material.foreground: AppPalette.colors.mediaAccent
                    font.pixelSize: 15
                    font.bold: true
                    onClicked: screen._toggleSelectMode()
                }
            }
        }
        TabBar {
            id: tabBar // _tabController
            objectName: "tabBar"
            width: parent.width
            Material.background: AppPalette.colors.surface
            Material.accent: AppPalette.colors.mediaAccent
            onCurrentIndexChanged: screen._handleTabChange(currentIndex)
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
                running: cloud.loading && cloud.model.empty
                visible: running
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: !cloud.loading && cloud.model.empty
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
                    visible: screen._loadFailed
                    text: AppLocalizations.retry
                    Accessible.name: text
                    onClicked: screen._refreshData()
                }
            }

            MediaGrid {
                id: cloudGrid
                objectName: "cloudGrid"
                anchors.fill: parent
                visible: !cloud.model.empty
                mediaModel: cloud.model
                selection: selection
                refreshable: true
                loading: cloud.loading
                showLoadMore: cloud.hasMore
                onTileTapped: entry => screen._tapTile(entry)
                onTileHeld: entry => selection.pressAndHold(entry.id)
                onLoadMoreRequested: screen._loadCloudMedia()
                onRefreshRequested: screen._refreshData()
            }
        }

        // The downloaded tab.
        Item {
            EmptyState {
                objectName: "noDownloadedFiles"
                anchors.centerIn: parent
                visible: localModel.empty
                iconName: "downloadDone"
                text: AppLocalizations.noDownloadedFiles
            }

            MediaGrid {
                id: localGrid
                objectName: "localGrid"
                anchors.fill: parent
                visible: !localModel.empty
                mediaModel: localModel
                selection: selection
                downloadedMarks: true
                onTileTapped: entry => screen._tapTile(entry)
                onTileHeld: entry => selection.pressAndHold(entry.id)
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
            visible: batch.running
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
                        text: AppLocalizations.fixed.downloadBatchTitle + " " + batch.countText
                        textFormat: Text.PlainText
                        font.bold: true
                        color: AppPalette.colors.onSurface
                    }
                    Label {
                        objectName: "downloadFile"
                        Layout.fillWidth: true
                        text: batch.currentFileName
                              + (batch.bytesText !== "" ? "  ·  " + batch.bytesText : "")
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
                        value: batch.fraction
                    }
                }
                Button {
                    objectName: "cancelDownloadButton"
                    text: AppLocalizations.cancel
                    Accessible.name: text
                    flat: true
                    onClicked: batch.cancel()
                }
            }
        }

        // _buildBottomBar: the actions of selection mode.
        ToolBar {
            objectName: "actionBar"
            width: parent.width
            height: 64
            visible: selection.active
            Material.background: AppPalette.colors.surfaceContainer
            Material.elevation: 4
            RowLayout {
                anchors.fill: parent
                spacing: 0
                BarButton {
                    objectName: "deleteSelectedButton"
                    iconName: "delete"
                    tint: AppPalette.colors.galleryDelete
                    text: selection.count >= 0 ? selection.deleteLabel(AppLocalizations.language) : ""
                    enabled: !screen._deleting
                    onClicked: screen._deleteSelected()
                }
                BarButton {
                    objectName: "downloadSelectedButton"
                    visible: screen._onCloud
                    iconName: "download"
                    tint: AppPalette.colors.galleryDownload
                    text: AppLocalizations.download
                    onClicked: screen._downloadSelected()
                }
                BarButton {
                    objectName: "shareSelectedButton"
                    visible: screen._onCloud
                    iconName: "share"
                    tint: AppPalette.colors.galleryShare
                    text: AppLocalizations.share
                    enabled: !screen._sharing
                    onClicked: screen._shareSelected()
                }
                BarButton {
                    objectName: "selectAllButton"
                    iconName: "selectAll"
                    tint: AppPalette.colors.gallerySelectAll
                    text: screen._text(screen._selectAllKey)
                    onClicked: selection.toggleAll(screen._tabModel.ids)
                }
            }
        }
    }
}
