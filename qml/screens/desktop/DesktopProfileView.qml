pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The desktop window's profile view: the signed-in user on the left, and on
// the right the way to the user's data, the phone and password changes, the
// theme switch and logout. It fills the area it is put in and follows the
// session and the theme. After a confirmed logout the start gate replaces the
// window; the view does not navigate there itself.
Item {
    id: view

    property color backgroundColor: AppPalette.colors.page
    readonly property userView user: AuthProvider.user
    readonly property string userName: user.name
    readonly property string mobile: user.mobile

    objectName: "desktopProfileView"
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: view.backgroundColor
    }

    LogoutDialog {
        id: logoutDialog
        onLogoutConfirmed: AuthProvider.logout()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 32
            y: 32
            width: flick.width - 64
            spacing: 24

            Label {
                objectName: "profileTitle"
                Layout.fillWidth: true
                text: AppLocalizations.profile
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 28
                font.bold: true
            }

            // Two fifths for the user, three for the tiles.
            Item {
                id: cards
                readonly property real gap: 24
                readonly property real unit: (width - gap) / 5
                Layout.fillWidth: true
                implicitHeight: Math.max(userCard.contentHeight, tileCard.implicitHeight)

                ProfileCard {
                    id: userCard
                    objectName: "userCard"
                    readonly property real contentHeight: who.implicitHeight + 64
                    width: cards.unit * 2
                    height: cards.height

                    ColumnLayout {
                        id: who
                        Layout.fillWidth: true
                        Layout.topMargin: Math.max(28, (userCard.height - who.implicitHeight) / 2 - 4)
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        spacing: 0

                        AvatarImage {
                            objectName: "desktopAvatar"
                            Layout.alignment: Qt.AlignHCenter
                            size: 100
                            address: view.user.avatar
                        }
                        Label {
                            objectName: "desktopUserName"
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            horizontalAlignment: Text.AlignHCenter
                            text: view.userName !== "" ? view.userName : AppLocalizations.notLoggedIn
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 20
                            font.bold: true
                        }
                        Label {
                            objectName: "desktopMobile"
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            visible: view.mobile !== ""
                            horizontalAlignment: Text.AlignHCenter
                            text: view.mobile
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppPalette.colors.muted
                            font.pixelSize: 15
                        }
                    }
                }

                ProfileCard {
                    id: tileCard
                    objectName: "tileCard"
                    x: userCard.width + cards.gap
                    width: cards.unit * 3
                    height: Math.max(implicitHeight, cards.height)

                    ProfileTile {
                        objectName: "personalInfoTile"
                        iconName: "person"
                        title: AppLocalizations.personalInfo
                        subtitle: AppLocalizations.viewAndEditProfile
                        onClicked: Navigator.open("UserInfoScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "changePhoneTile"
                        iconName: "phone"
                        title: AppLocalizations.changePhoneNumber
                        subtitle: AppLocalizations.changeBoundPhoneNumber
                        onClicked: Navigator.open("ChangePhoneScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "changePasswordTile"
                        iconName: "lock"
                        title: AppLocalizations.changePassword
                        subtitle: AppLocalizations.changePasswordHint
                        onClicked: Navigator.open("ChangePasswordScreen")
                    }
                    TileDivider {}
                    ThemeTile {
                        objectName: "darkModeTile"
                        title: AppLocalizations.darkMode
                        subtitle: AppLocalizations.toggleTheme
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "exportAllTile"
                        iconName: "download"
                        title: AppLocalizations.exportAllCameras
                        subtitle: AppLocalizations.exportAllCamerasHint
                        onClicked: Navigator.open("ExportScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "logoutTile"
                        iconName: "logout"
                        title: AppLocalizations.logout
                        subtitle: AppLocalizations.logoutHint
                        iconColor: AppPalette.colors.danger
                        textColor: AppPalette.colors.danger
                        onClicked: logoutDialog.open()
                    }
                }
            }
        }
    }
}
