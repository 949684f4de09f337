pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// The tray watch's lines of the profile pages: the switch that keeps the program in the tray
// with the window closed, refreshing and telling of new captures, and, while it is on, how
// often it refreshes. A click on the first line flips the switch.
ColumnLayout {
    id: tiles

    property string title: AppLocalizations.trayWatch
    property string subtitle: AppLocalizations.trayWatchHint

    Layout.fillWidth: true
    spacing: 0

    ProfileTile {
        id: switchTile
        objectName: "trayWatchTile"
        iconName: "bell"
        title: tiles.title
        subtitle: tiles.subtitle
        showArrow: false
        trailingWidth: watchSwitch.implicitWidth
        onClicked: CameraWatch.enabled = !CameraWatch.enabled

        Switch {
            id: watchSwitch
            objectName: "trayWatchSwitch"
            anchors.right: parent.right
            anchors.rightMargin: switchTile.rightPadding
            anchors.verticalCenter: parent.verticalCenter
            checked: CameraWatch.enabled
            Accessible.name: switchTile.title
            onToggled: {
                CameraWatch.enabled = watchSwitch.checked
                watchSwitch.checked = Qt.binding(() => CameraWatch.enabled)
            }
        }
    }

    TileDivider {
        visible: CameraWatch.enabled
    }

    ProfileTile {
        id: intervalTile
        objectName: "watchIntervalTile"
        visible: CameraWatch.enabled
        iconName: "clock"
        title: AppLocalizations.watchInterval
        showArrow: false
        tappable: false
        trailingWidth: intervalBox.implicitWidth

        ComboBox {
            id: intervalBox
            objectName: "watchIntervalBox"
            anchors.right: parent.right
            anchors.rightMargin: intervalTile.rightPadding
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 128
            model: CameraWatch.intervalChoices
            displayText: AppLocalizations.watchIntervalMinutes.arg(CameraWatch.intervalMinutes)
            currentIndex: CameraWatch.intervalIndex
            Accessible.name: intervalTile.title
            delegate: ItemDelegate {
                required property int modelData
                required property int index
                width: intervalBox.width
                text: AppLocalizations.watchIntervalMinutes.arg(modelData)
                highlighted: intervalBox.highlightedIndex === index
            }
            onActivated: index => CameraWatch.intervalMinutes = CameraWatch.intervalChoices[index]
        }
    }
}
