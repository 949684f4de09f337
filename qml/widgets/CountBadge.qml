import QtQuick
import QtQuick.Controls
import Zeroziz

// A small round count on the error colour, as beside a navigation item: how many cameras
// need attention. Hidden at zero. Its accessible name says what it counts.
Rectangle {
    id: badge

    property int count: 0
    property string description

    visible: count > 0
    implicitWidth: Math.max(20, countLabel.implicitWidth + 10)
    implicitHeight: 20
    radius: height / 2
    color: AppPalette.colors.error
    Accessible.role: Accessible.StaticText
    Accessible.name: description

    Label {
        id: countLabel
        anchors.centerIn: parent
        text: badge.count > 99 ? "99+" : String(badge.count)
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.bold: true
        color: AppPalette.colors.onError
    }
}
