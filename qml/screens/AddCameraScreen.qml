pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Binds a camera to the account by its IMEI or serial number, typed or read from a QR code,
// and names it. On a desktop-wide window the form sits on a card with a heading and a line
// under it; narrower, the form takes the width under a smaller heading. The bind is the
// controller's, through CameraProvider, which reloads the list.
Page {
    id: page

    readonly property bool busy: controller.busy
    // Set by a scan: the name field takes the focus once the page is shown again.
    property bool focusNamePending: false
    readonly property bool desktop: ResponsiveLayout.isDesktop(page.Window.width)

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    function _handleAdd() {
        controller.add(imeiField.text, nameField.text)
    }

    function _handleScan() {
        Navigator.open("QrScannerPage", {}, { scanned: text => page._applyScan(text) })
    }

    // The scanner closed with a code's text: the whole text is the IMEI, today the name.
    function _applyScan(text) {
        imeiField.text = text
        // A long text (a URL) shows from its start.
        imeiField.cursorPosition = 0
        nameField.text = AddCameraForm.defaultName()
        focusDelay.restart()
    }

    function _focusName() {
        page.focusNamePending = false
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    objectName: "addCameraScreen"
    title: AppLocalizations.addCameraTitle

    // The scanner page may still be closing when the pause ends; the focus then waits
    // until this page is shown, or the closing page would take it along.
    StackView.onActivated: {
        if (page.focusNamePending)
            page._focusName()
    }

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    StackView.onRemoved: controller.leave()

    AddCameraController {
        id: controller
        cameras: CameraProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        // Busy stays set: the page is closing, with whatever was opened over it.
        onAdded: {
            controller.leave()
            Navigator.close(page)
        }
    }

    ClockTimer {
        id: focusDelay
        objectName: "nameFocusDelay"
        interval: controller.nameFocusDelayMs
        onTriggered: {
            page.focusNamePending = true
            if (page.StackView.status === StackView.Active)
                page._focusName()
        }
    }

    // A flat title bar in the page's own colours.
    header: PageTitleBar {
        title: page.title
        backgroundColor: AppPalette.colors.windowBackground
        onBackClicked: page.close()
    }

    component FormField: IconTextField {
        Layout.fillWidth: true
        fillColor: AppPalette.colors.surfaceContainerHighest
        borderColor: AppPalette.colors.outlineVariant
        iconColor: AppPalette.colors.onSurfaceVariant
        color: AppPalette.colors.onSurface
        placeholderTextColor: AppPalette.colors.onSurfaceVariant
    }

    Flickable {
        id: flick

        readonly property real margin: page.desktop ? 40 : 20

        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * margin
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            x: flick.margin
            y: flick.margin
            width: flick.width - 2 * flick.margin

            Rectangle {
                id: card
                objectName: "formCard"
                implicitHeight: form.implicitHeight + 2 * form.anchors.margins
                // Only the desktop form is a card; the narrow one sits on the page.
                radius: page.desktop ? 20 : 0
                color: page.desktop ? AppPalette.colors.surfaceContainerLow : "transparent"
                border.width: page.desktop ? 1 : 0
                border.color: AppPalette.colors.outlineVariant

                ColumnLayout {
                    id: form
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: page.desktop ? 32 : 0
                    spacing: 0

                    Label {
                        objectName: "heading"
                        Layout.fillWidth: true
                        text: AppLocalizations.addCameraHeading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppPalette.colors.onSurface
                        font.pixelSize: page.desktop ? 26 : 18
                        font.bold: true
                    }
                    Label {
                        objectName: "subheading"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: page.desktop
                        text: AppLocalizations.addCameraSubheading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppPalette.colors.onSurfaceVariant
                        font.pixelSize: 15
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: page.desktop ? 28 : 20
                        spacing: 12

                        FormField {
                            id: imeiField
                            objectName: "imeiField"
                            label: AppLocalizations.addCameraImeiLabel
                            iconName: "qrCode"
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            onAccepted: nameField.forceActiveFocus()
                        }
                        FilledButton {
                            id: scanButton
                            objectName: "scanButton"
                            Layout.preferredWidth: 52
                            Layout.preferredHeight: 52
                            leftInset: 0
                            rightInset: 0
                            padding: 0
                            text: AppLocalizations.scanQrCode
                            display: AbstractButton.IconOnly
                            iconName: "qrScan"
                            iconSize: 26
                            onClicked: page._handleScan()
                        }
                    }

                    FormField {
                        id: nameField
                        objectName: "nameField"
                        Layout.topMargin: 16
                        label: AppLocalizations.addCameraNameLabel
                        iconName: "camera"
                        onAccepted: page._handleAdd()
                    }

                    Rectangle {
                        objectName: "restartNotice"
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        implicitHeight: notice.implicitHeight + 28
                        radius: 12
                        color: AppPalette.colors.warningFill

                        RowLayout {
                            id: notice
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 12

                            AppIcon {
                                Layout.alignment: Qt.AlignTop
                                name: "info"
                                size: 22
                                color: AppPalette.colors.onWarningFill
                            }
                            Label {
                                objectName: "restartHint"
                                Layout.fillWidth: true
                                text: AppLocalizations.restartCameraHint
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppPalette.colors.onSurface
                                font.pixelSize: 14
                            }
                        }
                    }

                    FilledButton {
                        id: submitButton
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 28
                        text: AppLocalizations.addCameraTitle
                        enabled: !page.busy
                        showsProgress: page.busy
                        progressName: "submitProgress"
                        onClicked: page._handleAdd()
                    }
                }
            }
        }
    }
}
