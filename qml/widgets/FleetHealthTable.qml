pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The fleet health table: a header of sortable columns over one row per camera, each value in
// the colour of its level, a box to select the camera, and a warning sign on a camera that
// needs attention (its reasons as the sign's tooltip). Narrower tables leave out the columns
// that matter least; the narrowest puts the age of the last report, the battery and the card
// under the name. A click on a row reports its camera.
Item {
    id: table

    required property FleetHealthModel model
    readonly property int count: rows.count

    signal cameraClicked(cameraView camera)

    readonly property bool compact: width < 700
    readonly property bool showsOnline: width >= 780
    readonly property bool showsSignal: width >= 860
    readonly property bool showsFirmware: model.showsFirmware && width >= 1040
    readonly property bool showsUnseen: model.showsUnseen && width >= 900
    readonly property real selectWidth: 44
    readonly property real onlineWidth: 92
    readonly property real reportWidth: 178
    readonly property real batteryWidth: 84
    readonly property real signalWidth: 76
    readonly property real cardWidth: 168
    readonly property real firmwareWidth: 156
    readonly property real unseenWidth: 76

    // A column heading: a click sorts by it, a second click turns the order round.
    component HeaderCell: ItemDelegate {
        id: cell
        property string column
        readonly property bool sorted: table.model.sortColumn === column

        objectName: "sort:" + column
        Layout.fillHeight: true
        leftPadding: 8
        rightPadding: 4
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: sorted
        onClicked: table.model.sortBy(cell.column)

        contentItem: RowLayout {
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: cell.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.bold: true
                color: cell.sorted ? AppPalette.colors.primary : AppPalette.colors.onSurfaceVariant
            }
            AppIcon {
                visible: cell.sorted
                name: table.model.sortAscending ? "arrowUp" : "arrowDown"
                size: 16
                color: AppPalette.colors.primary
            }
        }
    }

    // One value of a row, in its level's colour.
    component ValueCell: Label {
        property int level: StatusLevel.Good
        property bool coloured: true

        Layout.fillHeight: true
        leftPadding: 8
        rightPadding: 4
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        color: coloured ? AppPalette.colors.statusColor(level) : AppPalette.colors.onSurface
    }

    Rectangle {
        id: header
        objectName: "fleetHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 44
        color: AppPalette.colors.surfaceContainer

        RowLayout {
            anchors.fill: parent
            visible: !table.compact
            spacing: 0
            Item {
                Layout.preferredWidth: table.selectWidth
            }
            HeaderCell {
                Layout.fillWidth: true
                column: "name"
                text: AppLocalizations.fleetColumnName
            }
            HeaderCell {
                visible: table.showsOnline
                Layout.preferredWidth: table.onlineWidth
                column: "online"
                text: AppLocalizations.fleetColumnOnline
            }
            HeaderCell {
                Layout.preferredWidth: table.reportWidth
                column: "lastReport"
                text: AppLocalizations.fleetColumnLastReport
            }
            HeaderCell {
                Layout.preferredWidth: table.batteryWidth
                column: "battery"
                text: AppLocalizations.fleetColumnBattery
            }
            HeaderCell {
                visible: table.showsSignal
                Layout.preferredWidth: table.signalWidth
                column: "signal"
                text: AppLocalizations.fleetColumnSignal
            }
            HeaderCell {
                Layout.preferredWidth: table.cardWidth
                column: "card"
                text: AppLocalizations.fleetColumnCard
            }
            HeaderCell {
                visible: table.showsFirmware
                Layout.preferredWidth: table.firmwareWidth
                column: "firmware"
                text: AppLocalizations.fleetColumnFirmware
            }
            HeaderCell {
                visible: table.showsUnseen
                Layout.preferredWidth: table.unseenWidth
                column: "unseen"
                text: AppLocalizations.fleetColumnUnseen
            }
        }
        // Narrow: the columns to sort by, side by side.
        RowLayout {
            anchors.fill: parent
            visible: table.compact
            spacing: 0
            Item {
                Layout.preferredWidth: table.selectWidth
            }
            HeaderCell {
                column: "name"
                text: AppLocalizations.fleetColumnName
            }
            HeaderCell {
                column: "lastReport"
                text: AppLocalizations.fleetColumnLastReport
            }
            HeaderCell {
                column: "battery"
                text: AppLocalizations.fleetColumnBattery
            }
            HeaderCell {
                column: "card"
                text: AppLocalizations.fleetColumnCard
            }
            Item {
                Layout.fillWidth: true
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppPalette.colors.outlineVariant
        }
    }

    ListView {
        id: rows
        objectName: "fleetRows"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        clip: true
        model: table.model
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string imei
            required property string name
            required property cameraView camera
            required property bool needsAttention
            required property string reasons
            required property string onlineText
            required property int onlineLevel
            required property string reportText
            required property string reportAge
            required property int reportLevel
            required property bool reportKnown
            required property string batteryText
            required property int batteryLevel
            required property string signalText
            required property int signalLevel
            required property string cardText
            required property int cardLevel
            required property string firmwareText
            required property string unseenText
            required property bool selected
            required property bool selectable

            objectName: "fleetRow:" + imei
            width: ListView.view.width
            height: table.compact ? 64 : 56
            padding: 0
            Accessible.name: name
            Accessible.description: reasons
            onClicked: table.cameraClicked(row.camera)

            background: Rectangle {
                color: row.selected ? AppPalette.colors.secondaryContainer
                                    : row.hovered ? AppPalette.colors.hover : "transparent"
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: AppPalette.colors.outlineVariant
                }
            }

            contentItem: Item {
                RowLayout {
                    anchors.fill: parent
                    visible: !table.compact
                    spacing: 0

                    Item {
                        Layout.preferredWidth: table.selectWidth
                        Layout.fillHeight: true
                        CheckBox {
                            objectName: "select:" + row.imei
                            anchors.centerIn: parent
                            enabled: row.selectable
                            checked: row.selected
                            Accessible.name: AppLocalizations.fleetSelectCamera.arg(row.name)
                            onToggled: table.model.setSelected(row.index, checked)
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.leftMargin: 8
                        spacing: 6
                        AppIcon {
                            objectName: "attention"
                            visible: row.needsAttention
                            name: "warning"
                            size: 18
                            color: AppPalette.colors.danger
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                acceptedButtons: Qt.NoButton
                                ToolTip.visible: containsMouse
                                ToolTip.text: row.reasons
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            font.bold: true
                            color: AppPalette.colors.onSurface
                        }
                    }
                    ValueCell {
                        visible: table.showsOnline
                        Layout.preferredWidth: table.onlineWidth
                        text: row.onlineText
                        level: row.onlineLevel
                    }
                    ColumnLayout {
                        Layout.preferredWidth: table.reportWidth
                        Layout.maximumWidth: table.reportWidth
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 0
                        Label {
                            objectName: "reportText"
                            Layout.fillWidth: true
                            leftPadding: 8
                            text: row.reportText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            color: AppPalette.colors.statusColor(row.reportLevel)
                        }
                        Label {
                            objectName: "reportAge"
                            visible: row.reportKnown
                            Layout.fillWidth: true
                            leftPadding: 8
                            text: row.reportAge
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: AppPalette.colors.onSurfaceVariant
                        }
                    }
                    ValueCell {
                        objectName: "battery"
                        Layout.preferredWidth: table.batteryWidth
                        text: row.batteryText
                        level: row.batteryLevel
                    }
                    ValueCell {
                        visible: table.showsSignal
                        Layout.preferredWidth: table.signalWidth
                        text: row.signalText
                        level: row.signalLevel
                    }
                    ValueCell {
                        objectName: "card"
                        Layout.preferredWidth: table.cardWidth
                        text: row.cardText
                        level: row.cardLevel
                    }
                    ValueCell {
                        visible: table.showsFirmware
                        Layout.preferredWidth: table.firmwareWidth
                        text: row.firmwareText
                        coloured: false
                    }
                    ValueCell {
                        visible: table.showsUnseen
                        Layout.preferredWidth: table.unseenWidth
                        text: row.unseenText
                        coloured: false
                    }
                }

                // Narrow: the name, and under it the age, the battery and the card.
                RowLayout {
                    anchors.fill: parent
                    visible: table.compact
                    spacing: 0
                    Item {
                        Layout.preferredWidth: table.selectWidth
                        Layout.fillHeight: true
                        CheckBox {
                            objectName: "selectCompact:" + row.imei
                            anchors.centerIn: parent
                            enabled: row.selectable
                            checked: row.selected
                            Accessible.name: AppLocalizations.fleetSelectCamera.arg(row.name)
                            onToggled: table.model.setSelected(row.index, checked)
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            AppIcon {
                                visible: row.needsAttention
                                name: "warning"
                                size: 16
                                color: AppPalette.colors.danger
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.bold: true
                                color: AppPalette.colors.onSurface
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            Label {
                                text: row.reportAge
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: AppPalette.colors.statusColor(row.reportLevel)
                            }
                            Label {
                                text: row.batteryText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: AppPalette.colors.statusColor(row.batteryLevel)
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.cardText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                color: AppPalette.colors.statusColor(row.cardLevel)
                            }
                        }
                    }
                }
            }
        }
    }
}
