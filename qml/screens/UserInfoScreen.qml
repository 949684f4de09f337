pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Zeroziz

// The user's avatar, nickname and e-mail address; the avatar and the nickname
// can be changed. The page shows the session's user record, which changes
// only once the cloud service has accepted a change. Its requests go through
// its own ApiService, which closes with the page, so a late reply goes nowhere.
Page {
    id: page

    property bool busy: false
    readonly property var info: AuthProvider.userInfo
    readonly property string userName: ProfileEdits.textField(info, "username")

    function close() {
        Navigator.close(page)
    }

    function _updateAvatar() {
        avatarDialog.open()
    }

    function _uploadAvatar(file) {
        busy = true
        api.updateAvatar(ProfileEdits.localFilePath(file)).then(reply => {
            if (!ReplyEnvelope.isSuccess(reply)) {
                page._fail(ProfileEdits.refusalText(reply))
                return
            }
            const changes = ProfileEdits.avatarChanges(reply)
            if (changes.avatar !== undefined)
                AuthProvider.updateUserInfoLocal(changes)
            SnackQueue.show(AppLocalizations.fixed.avatarUpdated)
            page.busy = false
        }, error => page._fail(error))
    }

    function _updateNickname() {
        nicknameField.text = page.userName
        nicknameDialog.open()
    }

    function _changeNickname(name) {
        if (!ProfileEdits.isNicknameChange(name, AuthProvider.userInfo))
            return
        busy = true
        const body = ProfileEdits.withField(AuthProvider.userInfo, "username", name)
        api.updateUserProfile(body).then(reply => {
            if (!ReplyEnvelope.isSuccess(reply)) {
                page._fail(ProfileEdits.refusalText(reply))
                return
            }
            AuthProvider.updateUserInfoLocal({ "username": name })
            SnackQueue.show(AppLocalizations.fixed.nicknameUpdated)
            page.busy = false
        }, error => page._fail(error))
    }

    function _fail(text) {
        SnackQueue.show(AppLocalizations.fixed.updateFailedPrefix + text)
        busy = false
    }

    objectName: "userInfoScreen"
    title: AppLocalizations.fixed.personalInfoTitle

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

    FileDialog {
        id: avatarDialog
        objectName: "avatarDialog"
        title: AppLocalizations.fixed.avatarChoosePicture
        fileMode: FileDialog.OpenFile
        nameFilters: [AppLocalizations.fixed.avatarPictureFiles + " (" + ProfileEdits.avatarFilePatterns + ")"]
        currentFolder: ProfileEdits.pictureFolder()
        onAccepted: page._uploadAvatar(selectedFile)
    }

    ChoiceDialog {
        id: nicknameDialog
        objectName: "nicknameDialog"
        title: AppLocalizations.fixed.changeNicknameTitle
        rejectText: AppLocalizations.fixed.accountCancel
        acceptText: AppLocalizations.fixed.accountOk
        rejectName: "nicknameCancel"
        acceptName: "nicknameOk"
        onOpened: nicknameField.forceActiveFocus()
        // The text as typed: spaces around it are the user's.
        onAccepted: page._changeNickname(nicknameField.text)

        TextField {
            id: nicknameField
            objectName: "nicknameField"
            width: nicknameDialog.availableWidth
            placeholderText: AppLocalizations.fixed.enterNewNicknameHint
            Accessible.name: AppLocalizations.fixed.enterNewNicknameHint
            selectByMouse: true
            onAccepted: nicknameDialog.accept()
        }
    }

    BusyIndicator {
        objectName: "busyIndicator"
        anchors.centerIn: parent
        visible: page.busy
        running: visible
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: !page.busy
        contentWidth: width
        contentHeight: body.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            y: 32
            width: flick.width

            ColumnLayout {
                spacing: 0

                AbstractButton {
                    id: avatarButton
                    objectName: "avatarButton"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 100
                    implicitHeight: 100
                    Accessible.role: Accessible.Button
                    Accessible.name: AppLocalizations.fixed.changeAvatar
                    onClicked: page._updateAvatar()

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    AvatarImage {
                        objectName: "userAvatar"
                        anchors.fill: parent
                        size: 100
                        address: ProfileEdits.textField(page.info, "avatar")
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: avatarButton.visualFocus ? 2 : 0
                        border.color: AppPalette.colors.primary
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        width: 32
                        height: 32
                        radius: 16
                        color: AppPalette.colors.avatarBadge
                        border.width: 2
                        border.color: AppPalette.colors.accountPage

                        AppIcon {
                            anchors.centerIn: parent
                            name: "camera"
                            size: 16
                            color: AppPalette.colors.onButton
                        }
                    }
                }

                ProfileCard {
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    ProfileTile {
                        objectName: "nicknameRow"
                        iconName: "person"
                        title: AppLocalizations.fixed.nicknameLabel
                        value: page.userName !== "" ? page.userName : AppLocalizations.fixed.nicknameNotSet
                        onClicked: page._updateNickname()
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "emailRow"
                        iconName: "mail"
                        title: AppLocalizations.fixed.userEmailLabel
                        value: ProfileEdits.textField(page.info, "email")
                        tappable: false
                        showArrow: false
                    }
                }
            }
        }
    }
}
