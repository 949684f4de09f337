import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// A text field with an icon at its start, on a rounded filled box, and its
// label in the box: in the text's place while the field is empty and has no
// focus, floated small above the text otherwise, as Material's filled fields
// do, so the label stays readable once the field holds text. Its accessible
// name is the label. The label takes `placeholderTextColor`, and the focus
// colour while the field has the focus.
TextField {
    id: field

    property string label
    property string iconName
    property color fillColor: AppPalette.colors.field
    property color borderColor: AppPalette.colors.fieldBorder
    property color focusColor: Material.accent
    property color iconColor: AppPalette.colors.onFieldMuted
    // Room kept at the end for a button placed inside the field.
    property real trailingSpace: 0
    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    // Explicit, because the window sets a foreground for its theme and these
    // fields sit on their own fill.
    color: AppPalette.colors.onField
    placeholderTextColor: AppPalette.colors.onFieldMuted
    selectionColor: AppPalette.colors.selection
    selectedTextColor: AppPalette.colors.onFill
    leftPadding: 48
    rightPadding: 16 + trailingSpace
    // The text sits low in the box, under the floated label.
    topPadding: 24
    bottomPadding: 8
    font.pixelSize: 16
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: label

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

    Label {
        objectName: "fieldLabel"
        x: field.leftPadding
        // In its place it is centred in the box; floated, three quarters of its
        // size near the top.
        y: field.labelFloats ? 6 : (field.height - height) / 2
        width: (field.width - field.leftPadding - field.rightPadding) / scale
        scale: field.labelFloats ? 0.75 : 1
        transformOrigin: Item.TopLeft
        text: field.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: field.font
        color: field.labelFloats && field.activeFocus ? field.focusColor : field.placeholderTextColor
        Accessible.ignored: true

        Behavior on y {
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }
        Behavior on scale {
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }
    }
}
