pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Changes the phone number in the user's profile (the record's `phone`; the
// profile header shows `mobile`, which stays). The whole user record goes back
// to the cloud service with the new number, through the page's own
// ApiService; the session's record takes the number only once the service has
// accepted it, and the page closes.
Page {
    id: page

    property bool busy: false

    function close() {
        Navigator.close(page)
    }

    function _submit() {
        const problem = ProfileEdits.phoneProblem(phoneField.text)
        if (problem !== "") {
            SnackQueue.show(problem)
            return
        }
        const phone = ProfileEdits.phoneNumber(phoneField.text)
        busy = true
        if (!AuthProvider.hasUserInfo) {
            _fail(ProfileEdits.exceptionText(AppLocalizations.fixed.userInfoNotLoaded))
            return
        }
        const body = ProfileEdits.withField(AuthProvider.userInfo, "phone", phone)
        api.updateUserProfile(body).then(reply => {
            if (!ReplyEnvelope.isSuccess(reply)) {
                page._fail(ProfileEdits.refusalText(reply))
                return
            }
            AuthProvider.updateUserInfoLocal({ "phone": phone })
            SnackQueue.show(AppLocalizations.fixed.phoneChanged)
            page.close()
        }, error => page._fail(error))
    }

    function _fail(text) {
        SnackQueue.show(AppLocalizations.fixed.changeFailedPrefix + text)
        busy = false
    }

    objectName: "changePhoneScreen"
    title: AppLocalizations.fixed.changePhoneTitle

    // Filled once, when the page opens: what the user types is not overwritten
    // by a later change of the record.
    Component.onCompleted: phoneField.text = ProfileEdits.textField(AuthProvider.userInfo, "phone")

    background: Rectangle {
        color: AppPalette.colors.accountPage
    }
    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }

    ApiService {
        id: api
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
