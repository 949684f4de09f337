pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Zeroziz

// The user's avatar, nickname and e-mail address; the avatar and the nickname
// can be changed. The page shows the session's user record, which changes
// only once the cloud service has accepted a change; the requests are its
// controller's.
Page {
    id: page

    readonly property bool busy: controller.busy
    readonly property userView user: AuthProvider.user

    function close() {
        controller.leave()
        Navigator.close(page)
    }

    function _updateAvatar() {
        avatarDialog.open()
    }

    function _uploadAvatar(file) {
        controller.uploadAvatar(file)
    }

    function _updateNickname() {
        nicknameField.text = page.user.name
        nicknameDialog.open()
    }

    objectName: "userInfoScreen"
    title: AppLocalizations.personalInfoTitle

    background: Rectangle {
        color: AppPalette.colors.page
    }
    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }

    StackView.onRemoved: controller.leave()

    UserInfoController {
        id: controller
        session: AuthProvider
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    FileDialog {
        id: avatarDialog
        objectName: "avatarDialog"
        title: AppLocalizations.avatarChoosePicture
        fileMode: FileDialog.OpenFile
        nameFilters: [AppLocalizations.avatarPictureFiles + " (" + ProfileEdits.avatarFilePatterns + ")"]
        currentFolder: ProfileEdits.pictureFolder()
        onAccepted: page._uploadAvatar(selectedFile)
    }

    ChoiceDialog {
        id: nicknameDialog
        objectName: "nicknameDialog"
        title: AppLocalizations.changeNicknameTitle
        rejectText: AppLocalizations.accountCancel
        acceptText: AppLocalizations.accountOk
        rejectName: "nicknameCancel"
        acceptName: "nicknameOk"
        onOpened: nicknameField.forceActiveFocus()
        // The text as typed: spaces around it are the user's.
        onAccepted: controller.changeNickname(nicknameField.text)

        TextField {
            id: nicknameField
            objectName: "nicknameField"
            width: nicknameDialog.availableWidth
            placeholderText: AppLocalizations.enterNewNicknameHint
            Accessible.name: AppLocalizations.enterNewNicknameHint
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
                    Accessible.name: AppLocalizations.changeAvatar
                    onClicked: page._updateAvatar()

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    AvatarImage {
                        objectName: "userAvatar"
                        anchors.fill: parent
                        size: 100
                        address: page.user.avatar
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
                        color: AppPalette.colors.info
                        border.width: 2
                        border.color: AppPalette.colors.page

                        AppIcon {
                            anchors.centerIn: parent
                            name: "camera"
                            size: 16
                            color: AppPalette.colors.onFill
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
                        title: AppLocalizations.nicknameLabel
                        value: page.user.name !== "" ? page.user.name : AppLocalizations.nicknameNotSet
                        onClicked: page._updateNickname()
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "emailRow"
                        iconName: "mail"
                        title: AppLocalizations.userEmailLabel
                        value: page.user.email
                        tappable: false
                        showArrow: false
                    }
                }
            }
        }
    }
}
