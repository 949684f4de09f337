pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Changes the phone number in the user's profile (the record's `phone`; the
// profile header shows `mobile`, which stays). The whole user record goes back
// to the cloud service with the new number, through the page's controller;
// the session's record takes the number only once the service has accepted
// it, and the page closes.
Page {
    id: page

    readonly property bool busy: controller.busy

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    function _submit() {
        controller.submit(phoneField.text)
    }

    objectName: "changePhoneScreen"
    title: AppLocalizations.changePhoneTitle

    // Filled once, when the page opens: what the user types is not overwritten
    // by a later change of the record.
    Component.onCompleted: phoneField.text = AuthProvider.user.phone

    background: Rectangle {
        color: AppPalette.colors.page
    }
    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }

    StackView.onRemoved: controller.leave()

    ChangePhoneController {
        id: controller
        session: AuthProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onChanged: page.close()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            y: 24
            width: flick.width

            Item {
                implicitHeight: form.implicitHeight

                ColumnLayout {
                    id: form
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    spacing: 0

                    IconTextField {
                        id: phoneField
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        label: AppLocalizations.newPhoneLabel
                        iconName: "phone"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        fillColor: AppPalette.colors.surfaceContainerLow
                        borderColor: AppPalette.colors.outlineVariant
                        iconColor: AppPalette.colors.muted
                        color: AppPalette.colors.onSurface
                        placeholderTextColor: AppPalette.colors.muted
                        focusColor: AppPalette.colors.brandText
                        onAccepted: {
                            if (!page.busy)
                                page._submit()
                        }
                    }

                    FilledButton {
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 32
                        implicitHeight: 48
                        text: AppLocalizations.accountConfirmChange
                        fill: AppPalette.colors.success
                        enabled: !page.busy
                        showsProgress: page.busy
                        onClicked: page._submit()
                    }
                }
            }
        }
    }
}
