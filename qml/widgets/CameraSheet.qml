pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zeroziz

// The phone-style home's list of the cameras: a sheet that rises from the bottom over the
// dimmed screen, opening at half the window's height. One drag moves the sheet and the list
// together: upwards the sheet grows to 90 % of the height and then the list scrolls under
// its top; downwards the list comes back to its start and then the sheet shrinks, to 30 %
// at the least. A click on the dimmed part closes it. Each camera is a phone-style camera
// row on a card of its own, in list order; a click on one is the owner's (cameraClicked).
//
// The sheet and its list are one Flickable: its content starts with a see-through stretch
// as tall as the dimmed part above the smallest sheet, so scrolling it is what moves the
// sheet up and down.
Popup {
    id: sheet

    signal cameraClicked(cameraView camera)

    readonly property real minFraction: 0.3
    readonly property real maxFraction: 0.9
    readonly property real openFraction: 0.5
    // How much of the window's height the sheet covers now (while it is open and at rest).
    readonly property alias fraction: flick.fraction
    // The sheet's distance below its place while it rises or sinks.
    property real riseOffset: 0

    objectName: "cameraSheet"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    // The whole window is the popup; the dimmed part closes it by its own clicks.
    closePolicy: Popup.CloseOnEscape
    background: null
    Overlay.modal: Rectangle {
        color: AppPalette.colors.dim
    }

    onAboutToShow: flick.contentY = (sheet.openFraction - sheet.minFraction) * sheet.height

    enter: Transition {
        NumberAnimation { property: "riseOffset"; from: sheet.height; to: 0; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "riseOffset"; from: 0; to: sheet.height; duration: 200; easing.type: Easing.InCubic }
    }

    Item {
        anchors.fill: parent
        // Above the largest sheet.
        MouseArea {
            objectName: "sheetDimmedTop"
            anchors.fill: parent
            onClicked: sheet.close()
        }

        Flickable {
            id: flick

            // The dimmed stretch above the smallest sheet, and the grip at the sheet's top.
            readonly property real gap: (sheet.maxFraction - sheet.minFraction) * sheet.height
            readonly property real gripHeight: 28
            readonly property real fraction: sheet.height > 0
                ? Math.min(sheet.maxFraction, sheet.minFraction + contentY / sheet.height)
                : sheet.openFraction

            objectName: "sheetList"
            y: (1 - sheet.maxFraction) * sheet.height + sheet.riseOffset
            width: parent.width
            height: sheet.maxFraction * sheet.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // At least tall enough that the sheet can grow to its largest.
            contentHeight: Math.max(gap + height, gap + gripHeight + rows.height + 16)

            // The dimmed part above the sheet: a click closes it, a drag there moves nothing.
            MouseArea {
                objectName: "sheetDimmed"
                width: flick.width
                height: flick.gap
                preventStealing: true
                onClicked: sheet.close()
            }

            Rectangle {
                objectName: "sheetFace"
                y: flick.gap
                width: flick.width
                height: flick.contentHeight - flick.gap
                color: AppPalette.colors.surface
                radius: 16
                // Only the top corners are round.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.height - parent.radius
                    color: parent.color
                }

                Rectangle {
                    objectName: "sheetGrip"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: 36
                    height: 4
                    radius: 2
                    color: AppPalette.colors.outlineVariant
                }

                BusyIndicator {
                    objectName: "sheetLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: flick.gripHeight + 24
                    running: CameraProvider.isLoading
                    visible: running
                }

                Column {
                    id: rows
                    objectName: "sheetRows"
                    y: flick.gripHeight
                    x: 12
                    width: parent.width - 24
                    spacing: 8
                    visible: !CameraProvider.isLoading

                    Repeater {
                        model: CameraProvider.model

                        Rectangle {
                            id: card

                            required property cameraView camera

                            width: rows.width
                            height: row.implicitHeight
                            radius: 12
                            color: AppPalette.colors.surfaceContainerLow
                            border.width: 1
                            border.color: AppPalette.colors.outlineVariant

                            CameraRow {
                                id: row
                                anchors.fill: parent
                                camera: card.camera
                                mobile: true
                                // The theme's press and hover veils keep to the card's round corners.
                                background: Rectangle {
                                    radius: card.radius
                                    color: row.down ? AppPalette.colors.pressed
                                         : row.hovered ? AppPalette.colors.hover : "transparent"
                                }
                                onClicked: sheet.cameraClicked(card.camera)
                            }
                        }
                    }
                }
            }
        }
    }
}
