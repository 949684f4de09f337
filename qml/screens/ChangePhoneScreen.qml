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
    title: AppLocalizations.fixed.changePhoneTitle

    // Filled once, when the page opens: what the user types is not overwritten
    // by a later change of the record.
    Component.onCompleted: phoneField.text = AuthProvider.user.phone

    background: Rectangle {
        color: AppPalette.colors.accountPage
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
                        label: AppLocalizations.fixed.newPhoneLabel
                        iconName: "phone"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        fillColor: AppPalette.colors.formField
                        borderColor: AppPalette.colors.formFieldBorder
                        iconColor: AppPalette.colors.formHint
                        color: AppPalette.colors.formText
                        placeholderTextColor: AppPalette.colors.formHint
                        focusColor: AppPalette.colors.formAccent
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
                        text: AppLocalizations.fixed.accountConfirmChange
                        fill: AppPalette.colors.changePhoneButton
                        enabled: !page.busy
                        showsProgress: page.busy
                        onClicked: page._submit()
                    }
                }
            }
        }
    }
}
