pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Zeroziz

// One camera in a camera list: its picture, its name with the online badge, its
// signal, battery and memory card, and when it last reported. Both forms read
// the same camera view; `mobile` picks the phone-style picture
// (a taller frame that shows a letter while the picture loads). A click is the
// owner's to handle (it moves the map and opens the camera card).
ItemDelegate {
    id: row

    required property cameraView camera
    property bool mobile: false

    readonly property string name: camera.panelName
    readonly property string memoryCardText: camera.memoryCardKey !== ""
                                             ? AppLocalizations[camera.memoryCardKey]
                                             : camera.memoryCardText
    // Worked out when the row is drawn; the camera list gives its rows again when the
    // language changes.
    readonly property string lastUpdateText: camera.lastUpdateText
    readonly property appColorScheme colors: AppPalette.colors

    objectName: "cameraRow:" + camera.bindImei
    text: name
    Accessible.name: name
    horizontalPadding: 12
    verticalPadding: 10

    component StatusIndicator: RowLayout {
        id: indicator
        property string iconName
        property string label
        property int level
        spacing: 3
        AppIcon {
            name: indicator.iconName
            size: 14
            color: row.colors.statusColor(indicator.level)
        }
        Label {
            objectName: "indicatorText"
            Layout.fillWidth: true
            text: indicator.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: row.colors.statusColor(indicator.level)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    contentItem: RowContent {}

    component RowContent: RowLayout {
        spacing: 10

        // The picture: the camera's own, or the default one when it has none or
        // it does not load.
        Rectangle {
            id: frame
            objectName: "cameraPicture"
            readonly property string wanted: row.camera.avatarSource
            readonly property bool hasOwn: row.camera.hasOwnAvatar
            property string failedSource
            readonly property string shown: hasOwn && failedSource !== wanted ? wanted
                                                                             : row.camera.defaultAvatarSource
            // Still on its way: the phone-style row shows the letter meanwhile.
            readonly property bool loading: hasOwn && shown === wanted && picture.status !== Image.Ready

            Layout.preferredWidth: 50
            Layout.preferredHeight: row.mobile ? 80 : 50
            Layout.alignment: Qt.AlignTop
            radius: 8
            color: row.colors.brandTint
            border.width: row.mobile ? 1 : 0
            border.color: row.colors.outlineVariant

            Image {
                id: picture
                objectName: "cameraPictureImage"
                anchors.fill: parent
                anchors.margins: frame.border.width
                source: frame.shown
                fillMode: row.mobile ? Image.PreserveAspectCrop : Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                sourceSize.width: 160
                visible: false
                onStatusChanged: {
                    if (status === Image.Error && frame.shown === frame.wanted)
                        frame.failedSource = frame.wanted
                }
            }
            Rectangle {
                id: pictureMask
                anchors.fill: picture
                radius: frame.radius - frame.border.width
                visible: false
            }
            OpacityMask {
                anchors.fill: picture
                source: picture
                maskSource: pictureMask
                visible: picture.status === Image.Ready
            }
            Label {
                objectName: "cameraPictureLetter"
                anchors.centerIn: parent
                visible: row.mobile && frame.loading
                text: row.camera.placeholderLetter
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.bold: true
                color: row.colors.info
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            // The name, as wide as it is or cut to leave the badge its room, and
            // the badge right after it.
            Item {
                id: titleLine
                Layout.fillWidth: true
                implicitHeight: Math.max(title.implicitHeight, badge.visible ? badge.height : 0)

                Label {
                    id: title
                    objectName: "cameraRowName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, titleLine.width - (badge.visible ? badge.width + 8 : 0))
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: badge
                    objectName: "onlineBadge"
                    readonly property color tone: row.colors.statusColor(row.camera.onlineLevel)
                    visible: row.camera.showsOnlineBadge
                    x: title.width + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 12
                    height: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: tone
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: badge.tone
                        opacity: 0.12
                    }
                    Label {
                        id: badgeText
                        objectName: "onlineBadgeText"
                        anchors.centerIn: parent
                        text: AppLocalizations[row.camera.onlineKey]
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.bold: true
                        color: badge.tone
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                StatusIndicator {
                    objectName: "signalIndicator"
                    iconName: "signal"
                    label: row.camera.signalText
                    level: row.camera.signalLevel
                }
                StatusIndicator {
                    objectName: "batteryIndicator"
                    iconName: "battery"
                    label: row.camera.batteryText
                    level: row.camera.batteryLevel
                }
                StatusIndicator {
                    objectName: "memoryCardIndicator"
                    Layout.fillWidth: true
                    iconName: "sdCard"
                    label: row.memoryCardText
                    level: row.camera.memoryCardLevel
                }
            }

            Label {
                objectName: "lastUpdateLine"
                Layout.fillWidth: true
                visible: row.camera.hasLastUpdate
                text: row.lastUpdateText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: row.colors.statusColor(row.camera.lastUpdateLevel)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Label {
            id: unseen
            objectName: "unseenCount"
            readonly property int count: ReviewBook.revision >= 0
                                         ? ReviewBook.unseenCount(row.camera.bindImei) : -1
            Layout.alignment: Qt.AlignVCenter
            visible: count > 0
            leftPadding: 7
            rightPadding: 7
            topPadding: 2
            bottomPadding: 2
            text: count > 999 ? "999+" : String(count)
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.bold: true
            color: row.colors.onFill
            Accessible.name: AppLocalizations.reviewUnseenCount.arg(count)
            background: Rectangle {
                radius: height / 2
                color: row.colors.unseen
            }
        }
    }
}
