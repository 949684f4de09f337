import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// A text field with an icon at its start and its label as the placeholder, on
// a rounded filled box. Its accessible name is the label.
TextField {
    id: field

    property string iconName
    property color fillColor: AppPalette.colors.fieldFill
    property color borderColor: AppPalette.colors.fieldBorder
    property color focusColor: Material.accent
    property color iconColor: AppPalette.colors.fieldIcon
    // Room kept at the end for a button placed inside the field.
    property real trailingSpace: 0

    // Explicit, because the window sets a foreground for its theme and these
    // fields sit on their own fill.
    color: AppPalette.colors.fieldText
    placeholderTextColor: AppPalette.colors.fieldLabel
    selectionColor: AppPalette.colors.fieldSelection
    selectedTextColor: AppPalette.colors.onFieldSelection
    leftPadding: 48
    rightPadding: 16 + trailingSpace
    topPadding: 14
    bottomPadding: 14
    font.pixelSize: 16
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: placeholderText

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 52
        radius: 12
        color: field.fillColor
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.focusColor : field.borderColor
    }

    AppIcon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 20
        name: field.iconName
        color: field.iconColor
    }
}
