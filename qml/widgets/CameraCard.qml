pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The camera card: a camera's name, model and IMEI and its actions (settings,
// request photo, live view, gallery, device status). On the desktop a dialog
// 400 wide in the middle of the window, on the phone-style layout (`mobile`) a
// sheet 400 high rising from the bottom. It shows the camera it was opened with
// and does not follow later changes of the list; a click outside closes it.
//
// The card runs no action itself: it closes and asks its owner, who opens the
// screens and sends the photo request (which outlives the card). A camera
// without `bindImei` addresses no camera: the four screens' buttons only close
// the card, and Request Photo does nothing at all.
Popup {
    id: card

    required property cameraView camera
    property bool mobile: false

    readonly property bool hasImei: camera.hasBindImei
    readonly property bool hasLiveView: camera.hasLiveView
    // The desktop card's fallback is the table's entry, so that it follows the language.
    readonly property string title: mobile ? camera.mobileCardTitle
                                           : camera.cameraName ?? AppLocalizations.unknownCamera
    readonly property string modelLine: {
        const model = card.camera.modelName
        return AppLocalizations.model + ": " + (model === undefined ? AppLocalizations.unknown : model)
    }
    readonly property string imeiLine: AppLocalizations.imei + ": "
                                       + (hasImei ? camera.bindImei : AppLocalizations.unknown)
    // 0 when shown; the sheet's distance below its place while it rises or sinks.
    property real sheetOffset: 0

    signal settingsRequested(cameraView camera)
    signal photoRequested(cameraView camera)
    signal liveViewRequested(cameraView camera)
    signal galleryRequested(cameraView camera)
    signal deviceStatusRequested(cameraView camera)
    signal activityRequested(cameraView camera)
    signal exportRequested(cameraView camera)

    // Settings, live view, gallery, device status, activity, export: "settings", "live",
    // "gallery", "status", "activity" or "export".
    function openScreen(which) {
        card.close()
        if (!card.hasImei)
            return
        switch (which) {
        case "settings":
            card.settingsRequested(card.camera)
            break
        case "live":
            card.liveViewRequested(card.camera)
            break
        case "gallery":
            card.galleryRequested(card.camera)
            break
        case "status":
            card.deviceStatusRequested(card.camera)
            break
        case "activity":
            card.activityRequested(card.camera)
            break
        case "export":
            card.exportRequested(card.camera)
            break
        }
    }

    function requestPhoto() {
        if (!card.hasImei)
            return
        card.close()
        card.photoRequested(card.camera)
    }

    objectName: "cameraCard"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: mobile ? parent.width : 400
    height: mobile ? 400 : implicitHeight
    x: mobile ? 0 : Math.round((parent.width - width) / 2)
    y: mobile ? parent.height - height + sheetOffset : Math.round((parent.height - height) / 2)
    padding: 24
    Overlay.modal: Rectangle {
        color: AppPalette.colors.dim
    }
    topPadding: 20
    // The filled button (Request Photo) in the theme's primary colour.
    Material.accent: AppPalette.colors.primary

    enter: mobile ? sheetEnter : dialogEnter
    exit: mobile ? sheetExit : dialogExit

    Transition {
        id: dialogEnter
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    Transition {
        id: dialogExit
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
    Transition {
        id: sheetEnter
        NumberAnimation { property: "sheetOffset"; from: card.height; to: 0; duration: 220; easing.type: Easing.OutCubic }
    }
    Transition {
        id: sheetExit
        NumberAnimation { property: "sheetOffset"; from: 0; to: card.height; duration: 180; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        radius: 16
        color: AppPalette.colors.surfaceContainerHigh
        // The sheet's lower corners sit on the window's edge: square them.
        Rectangle {
            visible: card.mobile
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    component ActionButton: Button {
        id: action
        property string iconName
        // The buttons of a line share its width equally, whatever their labels.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: 48
        Accessible.name: text
        // The others are tonal: a soft fill of the theme with its own text colour.
        Material.background: highlighted ? AppPalette.colors.primary : AppPalette.colors.secondaryContainer
        contentItem: ActionLabel {
            button: action
            iconName: action.iconName
        }
    }

    // A button's symbol and label, centred, the label cut when it does not fit.
    component ActionLabel: Item {
        id: actionLabel
        required property Button button
        property string iconName
        readonly property color tone: button.highlighted ? AppPalette.colors.onFill
                                                         : AppPalette.colors.onSecondaryContainer
        implicitWidth: symbol.width + 8 + label.implicitWidth
        implicitHeight: Math.max(symbol.height, label.implicitHeight)
        AppIcon {
            id: symbol
            x: Math.max(0, (actionLabel.width - symbol.width - 8 - label.width) / 2)
            anchors.verticalCenter: parent.verticalCenter
            name: actionLabel.iconName
            size: 20
            color: actionLabel.tone
        }
        Label {
            id: label
            x: symbol.x + symbol.width + 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, actionLabel.width - symbol.width - 8)
            text: actionLabel.button.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: actionLabel.tone
            elide: Text.ElideRight
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                objectName: "cameraCardTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ToolButton {
                objectName: "cameraCardExport"
                Accessible.name: AppLocalizations.exportAction
                ToolTip.visible: hovered
                ToolTip.text: AppLocalizations.exportAction
                ToolTip.delay: 500
                contentItem: AppIcon {
                    name: "download"
                    size: 22
                }
                onClicked: card.openScreen("export")
            }
            ToolButton {
                objectName: "cameraCardSettings"
                Accessible.name: AppLocalizations.cameraSettings
                ToolTip.visible: hovered
                ToolTip.text: AppLocalizations.cameraSettings
                ToolTip.delay: 500
                contentItem: AppIcon {
                    name: "settings"
                    size: 22
                }
                onClicked: card.openScreen("settings")
            }
        }
        Label {
            objectName: "cameraCardModel"
            Layout.fillWidth: true
            text: card.modelLine
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: AppPalette.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        Label {
            objectName: "cameraCardImei"
            Layout.fillWidth: true
            text: card.imeiLine
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: AppPalette.colors.onSurfaceVariant
            elide: Text.ElideRight
        }

        // On the sheet the buttons sit at the bottom.
        Item {
            Layout.fillHeight: card.mobile
            Layout.preferredHeight: 8
        }

        // The desktop: Request Photo across, Live Preview and Camera Gallery
        // side by side (the gallery across when there is no live view). The
        // sheet: one button under the other.
        GridLayout {
            Layout.fillWidth: true
            columns: card.mobile ? 1 : 2
            rowSpacing: 8
            columnSpacing: 8

            ActionButton {
                objectName: "requestPhotoButton"
                Layout.columnSpan: card.mobile ? 1 : 2
                text: AppLocalizations.requestPhoto
                iconName: "camera"
                highlighted: true
                onClicked: card.requestPhoto()
            }
            ActionButton {
                objectName: "watchLiveButton"
                visible: card.hasLiveView
                text: AppLocalizations.watchLive
                iconName: "play"
                onClicked: card.openScreen("live")
            }
            ActionButton {
                objectName: "galleryButton"
                Layout.columnSpan: card.mobile || card.hasLiveView ? 1 : 2
                text: AppLocalizations.gallery
                iconName: "photoLibrary"
                onClicked: card.openScreen("gallery")
            }
        }

        // Device Status and Activity side by side, in both forms.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ActionButton {
                objectName: "deviceStatusButton"
                text: AppLocalizations.deviceStatus
                iconName: "info"
                onClicked: card.openScreen("status")
            }
            ActionButton {
                objectName: "activityButton"
                text: AppLocalizations.reviewActivity
                iconName: "barChart"
                onClicked: card.openScreen("activity")
            }
        }
    }
}
