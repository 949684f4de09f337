pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Shapes
import Zeroziz

// The profile page of the narrow layout: who is signed in, on a header that
// shrinks to a bar as the page scrolls, and the way to the user's data, the
// phone and password changes, the theme, the about page and logout. It reads
// the session and the theme on every change and keeps no state of its own.
Page {
    id: page

    readonly property userView user: AuthProvider.user
    readonly property string userName: user.name
    readonly property string mobile: user.mobile
    readonly property real expandedHeight: 200
    readonly property real collapsedHeight: 56
    readonly property real headerHeight: Math.max(collapsedHeight, expandedHeight - Math.max(0, flick.contentY))
    // 1 with the header fully open, 0 once it is a bar.
    readonly property real openness: (headerHeight - collapsedHeight) / (expandedHeight - collapsedHeight)

    function close() {
        Navigator.close(page)
    }

    function _handleLogout() {
        logoutDialog.open()
    }

    objectName: "profileScreen"
    title: AppLocalizations.profile

    background: Rectangle {
        color: AppPalette.colors.page
    }

    LogoutDialog {
        id: logoutDialog
        onLogoutConfirmed: {
            // Not waited for: the start gate follows the session once it is gone.
            AuthProvider.logout()
            page.close()
        }
    }

    Flickable {
        id: flick
        objectName: "profileScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.expandedHeight + body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            topPadding: page.headerHeight
        }

        ResponsiveContainer {
            id: body
            y: page.expandedHeight + 16
            width: flick.width

            ColumnLayout {
                spacing: 16

                ProfileCard {
                    objectName: "accountCard"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    ProfileTile {
                        objectName: "userInfoTile"
                        iconName: "person"
                        title: AppLocalizations.userInfo
                        onClicked: Navigator.open("UserInfoScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "changePhoneTile"
                        iconName: "phone"
                        title: AppLocalizations.profileChangePhone
                        onClicked: Navigator.open("ChangePhoneScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "changePasswordTile"
                        iconName: "lock"
                        title: AppLocalizations.profileChangePassword
                        onClicked: Navigator.open("ChangePasswordScreen")
                    }
                    TileDivider {}
                    ThemeTile {
                        objectName: "darkModeTile"
                        title: AppLocalizations.profileDarkMode
                    }
                }

                ProfileCard {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    ProfileTile {
                        objectName: "exportAllTile"
                        iconName: "download"
                        title: AppLocalizations.exportAllCameras
                        onClicked: Navigator.open("ExportScreen")
                    }
                    TileDivider {}
                    ProfileTile {
                        objectName: "aboutTile"
                        iconName: "info"
                        title: AppLocalizations.about
                        onClicked: Navigator.open("AboutScreen")
                    }
                }

                ProfileCard {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    ProfileTile {
                        objectName: "logoutTile"
                        iconName: "logout"
                        title: AppLocalizations.logout
                        iconColor: AppPalette.colors.danger
                        textColor: AppPalette.colors.danger
                        showArrow: false
                        onClicked: page._handleLogout()
                    }
                }
            }
        }
    }

    // Over the list: 200 pixels open, a 56-pixel bar once scrolled. Presses
    // pass through to the list, except on the back arrow.
    Item {
        id: header
        objectName: "profileHeader"
        width: page.width
        height: page.headerHeight
        clip: true

        // From the top left to the bottom right of the open header.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: header.width
                    y2: page.expandedHeight
                    GradientStop {
                        position: 0
                        color: AppPalette.colors.headerStart
                    }
                    GradientStop {
                        position: 1
                        color: AppPalette.colors.headerEnd
                    }
                }
                PathLine { x: header.width; y: 0 }
                PathLine { x: header.width; y: header.height }
                PathLine { x: 0; y: header.height }
                PathLine { x: 0; y: 0 }
            }
        }

        ColumnLayout {
            id: who
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            width: Math.min(parent.width - 112, 480)
            spacing: 0
            opacity: page.openness
            visible: opacity > 0.02

            AvatarImage {
                objectName: "profileAvatar"
                Layout.alignment: Qt.AlignHCenter
                size: 80
                borderWidth: 3
                borderColor: AppPalette.colors.onFill
                address: page.user.avatar
                failedColor: "transparent"
                failedIconColor: AppPalette.colors.onFill
            }
            Label {
                objectName: "profileName"
                Layout.fillWidth: true
                Layout.topMargin: 10
                horizontalAlignment: Text.AlignHCenter
                text: page.userName !== "" ? page.userName : AppLocalizations.loginNow
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onFill
                font.pixelSize: 20
                font.bold: true
            }
            Label {
                objectName: "profileMobile"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: page.mobile !== ""
                horizontalAlignment: Text.AlignHCenter
                text: page.mobile
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppPalette.colors.onFillMuted
                font.pixelSize: 14
            }
        }

        // The bar the header folds into: its title shows as the header closes.
        PageTitleBar {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: page.collapsedHeight
            backgroundColor: "transparent"
            foregroundColor: AppPalette.colors.onFill
            divider: false
            title: page.title
            titleName: "collapsedTitle"
            titleOpacity: 1 - page.openness
            onBackClicked: page.close()
        }
    }
}
