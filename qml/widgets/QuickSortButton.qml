pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// The quick sort of a camera list: a sort-by-letters button whose menu offers the names
// from A to Z (a downward arrow) and from Z to A (an upward arrow). The owner sorts.
IconToolButton {
    id: button

    signal sortRequested(bool ascending)

    objectName: "quickSortButton"
    iconName: "sortByAlpha"
    tip: AppLocalizations.quickSortByName
    menuOpen: menu.visible
    onClicked: menu.open()

    component SortEntry: MenuItem {
        id: entry
        property string iconName
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 12
            AppIcon {
                name: entry.iconName
                size: 20
                color: AppPalette.colors.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: entry.text
                textFormat: Text.PlainText
                color: AppPalette.colors.onSurface
                font.pixelSize: 15
            }
        }
    }

    Menu {
        id: menu
        objectName: "quickSortMenu"
        y: button.height
        // Opens leftwards from the button, which may sit at the window's edge.
        x: button.width - width

        SortEntry {
            objectName: "sortNameAZ"
            text: AppLocalizations.nameAZ
            iconName: "arrowDown"
            onTriggered: button.sortRequested(true)
        }
        SortEntry {
            objectName: "sortNameZA"
            text: AppLocalizations.nameZA
            iconName: "arrowUp"
            onTriggered: button.sortRequested(false)
        }
    }
}
