pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The desktop home's sidebar: the app's name, the four navigation items and
// the version at its foot. It shows the home's state and reports clicks; the
// home decides what they do.
Rectangle {
    id: sidebar

    // "mapMonitor", "addDevice" or "profile".
    property string currentView: "mapMonitor"
    property bool panelShown: false
    property string versionText
    // Cameras that need attention, counted on the fleet health item.
    property int attentionCount: 0

    // "mapMonitor", "cameraList", "fleetHealth", "addDevice" or "profile".
    signal itemClicked(string item)

    objectName: "desktopSidebar"
    implicitWidth: 260
    color: AppPalette.colors.sidebar

    component NavItem: ItemDelegate {
        id: navItem
        property string key
        property string iconName
        property bool current: false
        property int badgeCount: 0

        objectName: "nav:" + key
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: current
        leftPadding: 16
        rightPadding: 16
        // The others are dimmed.
        opacity: current || hovered ? 1 : 0.72
        onClicked: sidebar.itemClicked(navItem.key)

        background: Rectangle {
            radius: 10
            color: navItem.current ? AppPalette.colors.highlight : "transparent"
            border.width: navItem.current ? 1 : 0
            border.color: AppPalette.colors.highlightEdge
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppPalette.colors.onFill
                opacity: navItem.pressed ? 0.12 : navItem.hovered && !navItem.current ? 0.06 : 0
            }
        }
        contentItem: RowLayout {
            spacing: 14
            AppIcon {
                name: navItem.iconName
                size: 22
                color: AppPalette.colors.onFill
            }
            Label {
                Layout.fillWidth: true
                text: navItem.text
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: navItem.current ? Font.Bold : Font.Normal
                color: AppPalette.colors.onFill
                elide: Text.ElideRight
            }
            CountBadge {
                objectName: "attentionBadge"
                count: navItem.badgeCount
                description: AppLocalizations.fleetBadgeName.arg(navItem.badgeCount)
            }
            Rectangle {
                objectName: "highlightDot"
                visible: navItem.current
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: AppPalette.colors.secondary
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        anchors.topMargin: 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.bottomMargin: 28
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: AppPalette.colors.highlight
                AppIcon {
                    anchors.centerIn: parent
                    name: "videocam"
                    size: 24
                    color: AppPalette.colors.onFill
                }
            }
            Label {
                Layout.fillWidth: true
                text: AppLocalizations.appName
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.bold: true
                color: AppPalette.colors.onFill
                elide: Text.ElideRight
            }
        }

        NavItem {
            key: "mapMonitor"
            iconName: "map"
            text: AppLocalizations.mapMonitor
            current: sidebar.currentView === "mapMonitor"
        }
        NavItem {
            key: "cameraList"
            iconName: "list"
            text: AppLocalizations.showCameraList
            current: sidebar.panelShown
        }
        NavItem {
            key: "fleetHealth"
            iconName: "health"
            text: AppLocalizations.fleetHealth
            current: sidebar.currentView === "fleetHealth"
            badgeCount: sidebar.attentionCount
        }
        NavItem {
            key: "addDevice"
            iconName: "addCircle"
            text: AppLocalizations.addDevice
            current: sidebar.currentView === "addDevice"
        }
        NavItem {
            key: "profile"
            iconName: "person"
            text: AppLocalizations.profile
            current: sidebar.currentView === "profile"
        }

        Item {
            Layout.fillHeight: true
        }

        Label {
            Layout.leftMargin: 8
            text: AppLocalizations.version
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppPalette.colors.onFill
            opacity: 0.6
        }
        Label {
            objectName: "versionText"
            Layout.leftMargin: 8
            Layout.fillWidth: true
            text: sidebar.versionText
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: AppPalette.colors.onFill
            opacity: 0.85
            elide: Text.ElideRight
        }
    }
}
