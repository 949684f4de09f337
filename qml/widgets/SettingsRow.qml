import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zeroziz

// One line of a settings card: an optional icon, a label with an optional grey subtitle,
// an optional value, an optional control at the end (`control`: a switch, a choice list),
// and a symbol at the very end (`trailingIcon`: an arrow for a line that opens something,
// a copy mark ...). Something shown under the line (`detail`, a bar) spans its width. A
// tappable row (`tappable`) emits `clicked` and takes the theme's hover and press veils;
// one that is not only shows its texts and its control. The accessible name is the label;
// subtitle or value describe it.
//
// The children of a row are laid over it; a control given as `control` takes its place in
// the line instead.
ItemDelegate {
    id: row

    property string iconName
    property real iconSize: 24
    property color iconColor: AppPalette.colors.onSurfaceVariant
    property string title
    property color textColor: AppPalette.colors.onSurface
    property int titleSize: 16
    property int titleWeight: Font.Medium
    // A long label wraps onto more lines instead of being cut short.
    property bool titleWraps: false
    property string subtitle
    property string value
    property color valueColor: AppPalette.colors.muted
    property int valueSize: 15
    property bool valueBold: false
    property int valueElide: Text.ElideRight
    property string valueName: "tileValue"
    // The widest the value may be, as a share of the row.
    property real valueShare: 0.55
    property Item control: null
    // The control's width in the line; its own width when 0.
    property real controlWidth: 0
    property Item detail: null
    property string trailingIcon: "chevronRight"
    property real trailingIconSize: 20
    property real trailingSpacing: 4
    property bool tappable: true
    // The least height of the line, whatever it holds.
    property real minimumHeight: subtitle !== "" ? 64 : 56
    // The width kept free at the end of the line, before the trailing symbol, for a
    // control that the row's user lays over it as a child.
    property real trailingWidth: 0

    Layout.fillWidth: true
    text: title
    hoverEnabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: 16
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitHeight: Math.max(minimumHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.description: subtitle !== "" ? subtitle : value

    // The control and the detail take the width of their place in the line (their parent
    // there; no id may name it inside the content, which would build it at once).
    onControlChanged: row._fill(control)
    onDetailChanged: row._fill(detail)
    Component.onCompleted: {
        row._fill(control)
        row._fill(detail)
    }

    function _fill(item) {
        if (item)
            item.width = Qt.binding(() => item.parent ? item.parent.width : item.implicitWidth)
    }

    background: Rectangle {
        color: !row.tappable ? "transparent"
             : row.down ? AppPalette.colors.pressed
             : row.hovered || row.visualFocus ? AppPalette.colors.hover : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            AppIcon {
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: row.iconSize >= 24 ? 16 : 12
                visible: row.iconName !== ""
                name: row.iconName
                size: row.iconSize
                color: row.iconColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                Label {
                    objectName: "tileTitle"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: row.titleWraps ? Text.ElideNone : Text.ElideRight
                    wrapMode: row.titleWraps ? Text.Wrap : Text.NoWrap
                    color: row.textColor
                    font.pixelSize: row.titleSize
                    font.weight: row.titleWeight
                }
                Label {
                    objectName: "tileSubtitle"
                    Layout.fillWidth: true
                    visible: row.subtitle !== ""
                    text: row.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppPalette.colors.muted
                    font.pixelSize: 13
                }
            }
            Label {
                objectName: row.valueName
                Layout.leftMargin: 12
                Layout.maximumWidth: row.availableWidth * row.valueShare
                Layout.alignment: Qt.AlignVCenter
                visible: row.value !== ""
                text: row.value
                textFormat: Text.PlainText
                elide: row.valueElide
                horizontalAlignment: Text.AlignRight
                color: row.valueColor
                font.pixelSize: row.valueSize
                font.bold: row.valueBold
            }
            Item {
                Layout.leftMargin: 12
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: row.controlWidth > 0 ? row.controlWidth : implicitWidth
                visible: row.control !== null
                implicitWidth: row.control ? row.control.implicitWidth : 0
                implicitHeight: row.control ? row.control.implicitHeight : 0
                children: row.control ? [row.control] : []
            }
            Item {
                Layout.leftMargin: 8
                visible: row.trailingWidth > 0
                implicitWidth: row.trailingWidth
            }
            AppIcon {
                objectName: row.trailingIcon === "chevronRight" ? "tileArrow" : ""
                Layout.leftMargin: row.trailingSpacing
                Layout.alignment: Qt.AlignVCenter
                visible: row.trailingIcon !== ""
                name: row.trailingIcon
                size: row.trailingIconSize
                color: AppPalette.colors.muted
            }
        }
        Item {
            Layout.fillWidth: true
            // A detail that hides itself asks for no height.
            Layout.topMargin: implicitHeight > 0 ? 8 : 0
            visible: row.detail !== null
            implicitHeight: row.detail ? row.detail.implicitHeight : 0
            children: row.detail ? [row.detail] : []
        }
    }
}
