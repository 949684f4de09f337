pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Changes the account password, giving the old one. The fields are checked
// when the button is pressed, each message under its field; the request is
// the controller's. On success the page closes; the session keeps its token.
Page {
    id: page

    readonly property bool busy: controller.busy

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    function _submit() {
        controller.submit(oldField.text, newField.text, confirmField.text)
    }

    objectName: "changePasswordScreen"
    title: AppLocalizations.changePasswordTitle

    background: Rectangle {
        color: AppPalette.colors.page
    }
    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }

    StackView.onRemoved: controller.leave()

    ChangePasswordController {
        id: controller
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onChanged: page.close()
    }

    component PasswordField: IconTextField {
        Layout.fillWidth: true
        iconName: "lock"
        echoMode: TextInput.Password
        passwordCharacter: "\u2022"
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        fillColor: AppPalette.colors.surfaceContainerLow
        borderColor: AppPalette.colors.outlineVariant
        iconColor: AppPalette.colors.muted
        color: AppPalette.colors.onSurface
        placeholderTextColor: AppPalette.colors.muted
        focusColor: AppPalette.colors.brandText
    }
    component FieldProblem: Label {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.leftMargin: 16
        visible: text !== ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppPalette.colors.error
        font.pixelSize: 13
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

                    PasswordField {
                        id: oldField
                        objectName: "oldPasswordField"
                        label: AppLocalizations.oldPasswordLabel
                        onAccepted: newField.forceActiveFocus()
                    }
                    FieldProblem {
                        objectName: "oldPasswordError"
                        text: controller.oldPasswordProblem
                    }
                    PasswordField {
                        id: newField
                        objectName: "newPasswordField"
                        Layout.topMargin: 16
                        label: AppLocalizations.newPasswordLabel
                        onAccepted: confirmField.forceActiveFocus()
                    }
                    FieldProblem {
                        objectName: "newPasswordError"
                        text: controller.newPasswordProblem
                    }
                    PasswordField {
                        id: confirmField
                        objectName: "confirmPasswordField"
                        Layout.topMargin: 16
                        label: AppLocalizations.confirmNewPasswordLabel
                        onAccepted: {
                            if (!page.busy)
                                page._submit()
                        }
                    }
                    FieldProblem {
                        objectName: "confirmPasswordError"
                        text: controller.confirmPasswordProblem
                    }

                    FilledButton {
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 32
                        implicitHeight: 48
                        text: AppLocalizations.accountConfirmChange
                        fill: AppPalette.colors.primary
                        enabled: !page.busy
                        showsProgress: page.busy
                        onClicked: page._submit()
                    }
                }
            }
        }
    }
}
