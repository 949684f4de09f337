pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// What a camera last reported about itself, read when the page opens and again when the user
// asks (the refresh button, pulling the list down, Retry). It changes nothing on the camera
// and hands nothing back.
//
//   Navigator.open("DeviceStatusScreen", {
//       imei: camera.bindImei, cameraName: camera.screenName })   // camera: a cameraView
Page {
    id: page
    objectName: "deviceStatusScreen"

    // The camera record's `bindImei`, and the title ("Camera" when the camera has no name).
    property string imei
    property string cameraName: "Camera"

    // How far the list must be pulled down to reload.
    readonly property real pullDistance: 72

    function _loadStatus() {
        controller.load()
    }

    function _copyToClipboard(label, value) {
        SystemClipboard.setText(value)
        controller.confirmCopy(label, value)
    }

    function _openUpgrade() {
        Navigator.open("OTAUpgradeScreen", { imei: page.imei, cameraName: page.cameraName })
    }

    function _levelColor(level) {
        if (level === "good")
            return AppPalette.colors.success
        if (level === "warning")
            return AppPalette.colors.warning
        return AppPalette.colors.danger
    }

    function _symbol(rowId) {
        switch (rowId) {
        case "signalStrength": return "signal"
        case "simStatus": return "sdCard"
        case "mainBattery": return "battery"
        case "emergencyBattery": return "batteryBolt"
        case "temperature": return "thermometer"
        case "lastUpdate": return "clock"
        case "iccid": return "simCard"
        case "deviceModel": return "camera"
        case "firmwareVersion": return "upgrade"
        case "basebandVersion": return "antenna"
        case "mcuVersion": return "chip"
        default: return "badge"
        }
    }

    title: cameraName

    Component.onCompleted: _loadStatus()
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.surfaceContainerLowest
    }

    header: PageTitleBar {
        title: page.title
        onBackClicked: {
            controller.leave()
            Navigator.close(page)
        }

        ToolButton {
            objectName: "refreshButton"
            Accessible.name: AppLocalizations.refresh
            contentItem: AppIcon {
                name: "refresh"
                size: 24
                color: AppPalette.colors.onSurface
            }
            onClicked: page._loadStatus()
        }
    }

    DeviceStatusController {
        id: controller
        imei: page.imei
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: controller.busy
        running: visible
    }

    ColumnLayout {
        objectName: "failureView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: !controller.busy && controller.failureText !== ""
        spacing: 16

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "error"
            size: 64
            color: AppPalette.colors.onSurfaceVariant
        }
        Label {
            objectName: "failureMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: controller.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.colors.onSurfaceVariant
            font.pixelSize: 16
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: AppLocalizations.retry
            highlighted: true
            Accessible.name: text
            onClicked: page._loadStatus()
        }
    }

    Flickable {
        id: list
        objectName: "statusList"
        anchors.fill: parent
        visible: !controller.busy && controller.failureText === ""
        contentWidth: width
        contentHeight: Math.max(height + 1, container.implicitHeight)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: {
            if (list.contentY < -page.pullDistance)
                page._loadStatus()
        }

        // Above the list while it is pulled down.
        Label {
            objectName: "pullHint"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 16
            visible: list.contentY < -16
            text: AppLocalizations.releaseToRefresh
            textFormat: Text.PlainText
            opacity: Math.min(1, -list.contentY / page.pullDistance)
            color: AppPalette.colors.onSurfaceVariant
        }

        ResponsiveContainer {
            id: container
            width: list.width

            Item {
                implicitHeight: cardColumn.implicitHeight + 40

                ColumnLayout {
                    id: cardColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16

                    Repeater {
                        model: controller.status.cards

                        Rectangle {
                            id: card
                            required property statusCardView modelData
                            objectName: modelData.titleKey + "Card"
                            Layout.fillWidth: true
                            implicitHeight: rows.implicitHeight + 8
                            radius: 12
                            color: AppPalette.colors.surfaceContainerLow
                            border.width: 1
                            border.color: AppPalette.colors.outlineVariant

                            ColumnLayout {
                                id: rows
                                width: parent.width
                                spacing: 0

                                Label {
                                    Layout.fillWidth: true
                                    Layout.margins: 16
                                    Layout.bottomMargin: 10
                                    text: card.modelData.title
                                    textFormat: Text.PlainText
                                    font.pixelSize: 17
                                    font.bold: true
                                }
                                Rectangle {
                                    Layout.fillWidth: true
                                    implicitHeight: 1
                                    color: AppPalette.colors.outlineVariant
                                }
                                Repeater {
                                    model: card.modelData.rows
                                    StatusRow {}
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // One row (`_buildStatusItem`): symbol, label, value, an arrow when it opens a page or a
    // copy symbol when it can be copied, and the bar under signal and battery values.
    component StatusRow: SettingsRow {
        id: statusRow
        required property statusRowView modelData

        objectName: modelData.rowId + "Row"
        tappable: modelData.opensPage || modelData.copyable
        minimumHeight: 0
        Accessible.role: modelData.opensPage ? Accessible.Button : Accessible.StaticText
        iconName: page._symbol(modelData.rowId)
        iconSize: 20
        title: modelData.label
        titleSize: 15
        titleWeight: Font.Normal
        textColor: AppPalette.colors.onSurfaceVariant
        value: modelData.value
        valueName: modelData.rowId + "Value"
        valueColor: AppPalette.colors.onSurface
        valueBold: true
        valueElide: Text.ElideMiddle
        valueShare: 0.6
        trailingIcon: modelData.opensPage ? "chevronRight" : modelData.copyable ? "copy" : ""
        trailingIconSize: modelData.copyable ? 16 : 20
        trailingSpacing: 8
        rightPadding: 16
        onClicked: {
            if (statusRow.modelData.opensPage)
                page._openUpgrade()
        }
        onDoubleClicked: {
            if (statusRow.modelData.copyable)
                page._copyToClipboard(statusRow.modelData.label, statusRow.modelData.value)
        }

        detail: Rectangle {
            objectName: statusRow.modelData.rowId + "Bar"
            visible: statusRow.modelData.hasBar
            implicitHeight: statusRow.modelData.hasBar ? 6 : 0
            radius: 3
            color: AppPalette.colors.placeholder

            Rectangle {
                objectName: statusRow.modelData.rowId + "BarFill"
                width: parent.width * statusRow.modelData.fill
                height: parent.height
                radius: parent.radius
                color: page._levelColor(statusRow.modelData.level)
            }
        }
    }
}
