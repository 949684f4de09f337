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
// Over the cloud tab, the filter bar: visits (captures less than the chosen gap apart shown
// as one tile, opening into a strip in the preview), all, unseen or starred captures, photos
// or videos, a range of days, an hour picked on the activity chart; kept per camera. While it
// leaves less than a screenful, older pages are fetched by themselves, with their progress.
//
// Open it with the camera's IMEI and name:
//
//   Navigator.open("GalleryScreen", { imei: record.bindImei,
//                                     cameraName: record.cameraName || "Camera" })
//
// and, from the activity chart, `openHour` or `openDay` to show only that hour's or day's
// captures.
Page {
    id: screen
    objectName: "galleryScreen"

    // The camera's `bindImei`: sent as `imei` in every call, and the local store's key.
    required property string imei
    // The page title.
    required property string cameraName
    // Shows only the captures of this hour (0 to 23), or of this day ("2026-12-23").
    property int openHour: -1
    property string openDay: ""
    // The item the preview showed last: the list is brought back to it.
    property string _lastShown: ""
    // The filter bar, opened from the title bar; it stays while it filters or shows visits.
    property bool _filterOpened: false
    readonly property bool _filterShown: _filterOpened || controller.filter.active
                                         || controller.filter.visits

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
        if (!local) {
            properties.gallery = controller
            properties.visitMinutes = controller.filter.gapMinutes
        }
        // What the cloud preview deletes or shows comes back to the list.
        Navigator.open("MediaPreviewScreen", properties, local ? {} : {
            deleted: () => controller.refresh(),
            shownItem: id => screen._lastShown = id
        })
    }

    function _tapTile(ids, index) {
        if (!_selection.tapAll(ids))
            _openPreview(index)
    }

    function _showLastShown() {
        if (_lastShown === "" || !_onCloud)
            return
        const row = controller.cloudModel.rowOf(_lastShown)
        if (row >= 0)
            cloudGrid.positionViewAtIndex(row, ListView.Contain)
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

    Component.onCompleted: {
        if (openHour >= 0)
            controller.filter.showHour(openHour)
        else if (openDay !== "")
            controller.filter.showDay(openDay)
        controller.start()
    }
    StackView.onRemoved: controller.leave()
    StackView.onActivated: _showLastShown()

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    GalleryController {
        id: controller
        imei: screen.imei
        cameras: CameraProvider
        review: ReviewBook
        shareSheet: sheet
        screenful: screen._onCloud && cloudGrid.visible ? cloudGrid.screenful : 0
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

    // F5 reloads the cloud tab, as pulling it down does.
    Shortcut {
        sequence: "F5"
        enabled: screen._onCloud && screen.StackView.status === StackView.Active
        onActivated: screen._refreshData()
    }

    header: Column {
        PageTitleBar {
            width: parent.width
            title: screen.title
            divider: false
            onBackClicked: screen.close()

            ToolButton {
                objectName: "filterButton"
                visible: screen._onCloud
                checkable: true
                checked: screen._filterShown
                Accessible.name: AppLocalizations.reviewFilter
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: Accessible.name
                contentItem: AppIcon {
                    name: "filter"
                    filled: screen._filterShown
                    color: screen._filterShown ? AppPalette.colors.brandText
                                               : AppPalette.colors.onSurface
                }
                onClicked: screen._filterOpened = !screen._filterOpened
            }
            ToolButton {
                objectName: "activityButton"
                visible: screen._onCloud
                Accessible.name: AppLocalizations.reviewActivity
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: Accessible.name
                contentItem: AppIcon {
                    name: "barChart"
                    color: AppPalette.colors.onSurface
                }
                onClicked: Navigator.open("ActivityScreen",
                                          { imei: screen.imei, cameraName: screen.cameraName })
            }
            ToolButton {
                objectName: "exportButton"
                visible: screen._onCloud
                Accessible.name: AppLocalizations.exportAction
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: Accessible.name
                contentItem: AppIcon {
                    name: "download"
                    color: AppPalette.colors.onSurface
                }
                onClicked: Navigator.open("ExportScreen", { preselected: [screen.imei] })
            }
            ToolButton {
                objectName: "selectButton"
                text: AppLocalizations[screen._selection.toggleKey]
                Accessible.name: text
                Material.foreground: AppPalette.colors.brandText
                font.pixelSize: 15
                font.bold: true
                onClicked: screen._selection.toggleMode()
            }
        }
        TabBar {
            id: tabBar // _tabController
            objectName: "tabBar"
            width: parent.width
            Material.background: AppPalette.colors.surface
            Material.accent: AppPalette.colors.brandText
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
        // The cloud cannot be reached: the list is the pages last fetched.
        OfflineBanner {
            objectName: "galleryOfflineBanner"
            width: parent.width
            visible: screen._onCloud && controller.offline
            fetchedText: controller.offlineFetchedText
            onRetryRequested: controller.refresh()
        }
        GalleryFilterBar {
            id: filterBar
            width: parent.width
            visible: screen._onCloud && screen._filterShown
            filter: controller.filter
            marksAvailable: controller.marksAvailable
            onMarkAllSeenRequested: controller.markAllSeen()
            onDaysEdited: (from, to) => {
                if (!controller.filter.setDays(from, to)) {
                    SnackQueue.showError(AppLocalizations.reviewBadDate)
                    filterBar.showDays()
                }
            }
        }
        // Older pages fetched by themselves while the filter or the visits leave the screen
        // short.
        Pane {
            objectName: "fillingProgress"
            width: parent.width
            visible: screen._onCloud && controller.filling
            padding: 6
            Material.background: AppPalette.colors.surfaceContainer
            RowLayout {
                anchors.fill: parent
                spacing: 8
                BusyIndicator {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    running: parent.visible
                }
                Label {
                    objectName: "fillingText"
                    Layout.fillWidth: true
                    text: AppLocalizations.reviewFilling.arg(controller.cloudModel.recordCount)
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onSurfaceVariant
                    font.pixelSize: 13
                }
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
                marksAvailable: controller.marksAvailable
                onTileTapped: (ids, index) => screen._tapTile(ids, index)
                onTileHeld: ids => screen._selection.pressAndHoldAll(ids)
                onLoadMoreRequested: controller.loadNextPage()
                onRefreshRequested: screen._refreshData()
                onStarToggled: media => controller.toggleFavourite(media)
                onDaySeenRequested: day => controller.markDaySeen(day)
            }

            // Fetched captures, but none the filter lets through.
            ColumnLayout {
                objectName: "noMatch"
                anchors.centerIn: parent
                visible: !controller.cloudModel.empty && controller.cloudModel.shownCount === 0
                         && !controller.filling && !controller.loading
                spacing: 12
                EmptyState {
                    Layout.alignment: Qt.AlignHCenter
                    iconName: "filter"
                    text: AppLocalizations.reviewNoMatch
                }
                Button {
                    objectName: "noMatchClear"
                    Layout.alignment: Qt.AlignHCenter
                    visible: controller.filter.active
                    text: AppLocalizations.reviewClearFilter
                    Accessible.name: text
                    onClicked: controller.filter.clear()
                }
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
                onTileTapped: (ids, index) => screen._tapTile(ids, index)
                onTileHeld: ids => screen._selection.pressAndHoldAll(ids)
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
                        text: AppLocalizations.downloadBatchTitle + " " + controller.batch.countText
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
                    tint: AppPalette.colors.danger
                    text: screen._selection.deleteLabel
                    enabled: !controller.deleting
                    onClicked: screen._deleteSelected()
                }
                BarButton {
                    objectName: "downloadSelectedButton"
                    visible: screen._onCloud
                    iconName: "download"
                    tint: AppPalette.colors.info
                    text: AppLocalizations.download
                    onClicked: controller.downloadSelected()
                }
                BarButton {
                    objectName: "shareSelectedButton"
                    visible: screen._onCloud
                    iconName: "share"
                    tint: AppPalette.colors.success
                    text: AppLocalizations.share
                    enabled: !controller.sharing
                    onClicked: controller.shareSelected()
                }
                BarButton {
                    objectName: "selectAllButton"
                    iconName: "selectAll"
                    tint: AppPalette.colors.onSurface
                    text: AppLocalizations[screen._selectAllKey]
                    onClicked: screen._selection.toggleAll(screen._tabModel.ids)
                }
            }
        }
    }
}
