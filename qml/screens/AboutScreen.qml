pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The program's name, description and version.
Page {
    id: page

    // Empty until read; "Loading..." stands in for it meanwhile.
    property string versionText: ""
    readonly property bool desktop: ResponsiveLayout.isDesktop(page.Window.width)
    readonly property color pageColor: desktop ? AppPalette.colors.page : AppPalette.colors.page

    function close() {
        Navigator.close(page)
    }

    function _loadVersion() {
        versionText = AppVersion.name
    }

    objectName: "aboutScreen"
    title: AppLocalizations.about

    Component.onCompleted: _loadVersion()

    background: Rectangle {
        color: page.pageColor
    }
    // Flat in the page's own colour on the desktop layout.
    header: PageTitleBar {
        title: page.title
        backgroundColor: page.desktop ? page.pageColor : AppPalette.colors.surface
        onBackClicked: page.close()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight + 2 * content.margin)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            width: flick.width
            y: content.margin

            Item {
                id: content
                readonly property real margin: page.desktop ? 40 : 24
                implicitHeight: column.implicitHeight

                ColumnLayout {
                    id: column
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: content.margin
                    anchors.rightMargin: content.margin
                    spacing: 0

                    Rectangle {
                        objectName: "appMark"
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 100
                        implicitHeight: 100
                        radius: 24
                        color: AppPalette.colors.brand

                        AppIcon {
                            anchors.centerIn: parent
                            name: "videocam"
                            size: 56
                            color: AppPalette.colors.onFill
                        }
                    }
                    Label {
                        objectName: "appName"
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.appName
                        textFormat: Text.PlainText
                        font.pixelSize: 30
                        font.bold: true
                    }
                    Label {
                        objectName: "appDescription"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.appDescription
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppPalette.colors.muted
                        font.pixelSize: 15
                    }

                    ProfileCard {
                        Layout.fillWidth: true
                        Layout.topMargin: 32

                        ProfileTile {
                            objectName: "versionRow"
                            iconName: "info"
                            title: AppLocalizations.currentVersion
                            value: page.versionText !== "" ? page.versionText : AppLocalizations.loading
                            tappable: false
                            showArrow: false
                        }
                    }
                }
            }
        }
    }
}
