pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zeroziz

// A bar chart of counts, one bar per entry of `bars` (ActivityController's hours or days:
// `key`, `label`, `count`, `name`), scaled to `peak`, with the labels under the bars (every
// `labelEvery`-th one where they would crowd) and each count over its bar. A bar is a button:
// clicking it is `barClicked` with its key; its accessible name is its label and count.
Item {
    id: chart

    property var bars: []
    property int peak: 1
    property int labelEvery: 1
    property real barsHeight: 140

    signal barClicked(var key)

    implicitHeight: barsHeight + 40

    Row {
        id: row
        anchors.fill: parent
        spacing: chart.bars.length > 0 ? Math.min(6, width / chart.bars.length / 4) : 0

        Repeater {
            model: chart.bars
            delegate: Item {
                id: bar
                required property var modelData
                required property int index
                objectName: "activityBar_" + modelData.key
                width: chart.bars.length > 0
                       ? (row.width - row.spacing * (chart.bars.length - 1)) / chart.bars.length : 0
                height: row.height

                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                Accessible.onPressAction: chart.barClicked(bar.modelData.key)

                Rectangle {
                    id: fill
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 22
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width
                    height: Math.max(bar.modelData.count > 0 ? 3 : 1,
                                     chart.barsHeight * bar.modelData.count / Math.max(1, chart.peak))
                    radius: Math.min(3, width / 3)
                    color: hover.containsMouse ? AppPalette.colors.primary
                                               : bar.modelData.count > 0 ? AppPalette.colors.info
                                                                         : AppPalette.colors.placeholder
                }
                Label {
                    anchors.bottom: fill.top
                    anchors.bottomMargin: 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: bar.modelData.count > 0 && (hover.containsMouse || bar.width >= 18)
                    text: String(bar.modelData.count)
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onSurfaceVariant
                    font.pixelSize: 10
                }
                Label {
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: bar.index % chart.labelEvery === 0
                    text: bar.modelData.label
                    textFormat: Text.PlainText
                    color: AppPalette.colors.muted
                    font.pixelSize: 10
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: chart.barClicked(bar.modelData.key)
                    ToolTip.visible: containsMouse
                    ToolTip.delay: 300
                    ToolTip.text: bar.modelData.name
                }
            }
        }
    }
}
