import QtQuick
import QtQuick.Controls
import Zeroziz

// The dark-mode tile of the profile pages: a moon while the dark theme is on,
// a sun otherwise, and a switch that shows whether it is. Moving the switch
// asks for its new state; a click elsewhere on the tile for the other theme.
ProfileTile {
    id: tile

    iconName: ThemeProvider.isDarkMode ? "moon" : "sun"
    showArrow: false
    trailingWidth: themeSwitch.implicitWidth
    onClicked: ThemeProvider.toggleTheme(!ThemeProvider.isDarkMode)

    Switch {
        id: themeSwitch
        objectName: "themeSwitch"
        anchors.right: parent.right
        anchors.rightMargin: tile.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        checked: ThemeProvider.isDarkMode
        Accessible.name: tile.title
        onToggled: {
            ThemeProvider.toggleTheme(themeSwitch.checked)
            // The switch shows the theme in force, whatever the user did with it.
            themeSwitch.checked = Qt.binding(() => ThemeProvider.isDarkMode)
        }
    }
}
