pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// When a camera's animals come: its captures of the last two weeks (further back on request)
// by hour of the day and by day, counting visits or single captures. A bar opens the gallery
// with only that hour's or that day's captures.
//
//   Navigator.open("ActivityScreen", { imei: ..., cameraName: ... })
Page {
    id: screen
    objectName: "activityScreen"

    required property string imei
    required property string cameraName

    function close() {
        controller.leave()
        Navigator.close(screen)
    }

    function _openGallery(properties) {
        properties.imei = imei
        properties.cameraName = cameraName
        Navigator.open("GalleryScreen", properties)
    }

    title: AppLocalizations.reviewActivity + " · " + cameraName

    Component.onCompleted: controller.start()
    StackView.onRemoved: controller.leave()

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    ActivityController {
        id: controller
        imei: screen.imei
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
    }

    header: PageTitleBar {
        title: screen.title
        onBackClicked: screen.close()
    }

    component Card: Pane {
        Layout.fillWidth: true
        padding: 16
        Material.background: AppPalette.colors.card
        Material.elevation: 1
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(scroller.availableWidth - 32, 960)
            x: (scroller.availableWidth - width) / 2
            spacing: 16

            Item {
                Layout.preferredHeight: 4
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Label {
                    objectName: "activityBasis"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: controller.fetched === 0
                          ? (controller.loading ? "" : AppLocalizations.reviewActivityEmpty)
                          : AppLocalizations.reviewActivityBasis.arg(
                                AppLocalizations.reviewActivityCaptures.arg(controller.fetched)
                                + ", " + controller.range)
                    textFormat: Text.PlainText
                    color: AppPalette.colors.onSurfaceVariant
                }
                BusyIndicator {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    running: controller.loading
                    visible: running
                }
                Row {
                    spacing: 4
                    ChoiceChip {
                        objectName: "countVisitsButton"
                        text: AppLocalizations.reviewCountVisits
                        value: 1
                        current: controller.countVisits ? 1 : 0
                        onClicked: controller.countVisits = true
                    }
                    ChoiceChip {
                        objectName: "countCapturesButton"
                        text: AppLocalizations.reviewCountCaptures
                        value: 0
                        current: controller.countVisits ? 1 : 0
                        onClicked: controller.countVisits = false
                    }
                }
            }

            Card {
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12
                    Label {
                        text: AppLocalizations.reviewActivityByHour
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        color: AppPalette.colors.onSurface
                    }
                    ActivityChart {
                        objectName: "hourChart"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        bars: controller.hours
                        peak: controller.hourPeak
                        labelEvery: width / 24 < 22 ? 3 : 1
                        onBarClicked: key => screen._openGallery({ openHour: key })
                    }
                }
            }

            Card {
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12
                    Label {
                        text: AppLocalizations.reviewActivityByDay
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        color: AppPalette.colors.onSurface
                    }
                    ActivityChart {
                        id: dayChart
                        objectName: "dayChart"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        bars: controller.days
                        peak: controller.dayPeak
                        labelEvery: Math.max(1, Math.ceil(controller.days.length * 40 / Math.max(1, width)))
                        onBarClicked: key => screen._openGallery({ openDay: key })
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: AppLocalizations.reviewActivityHint
                    textFormat: Text.PlainText
                    color: AppPalette.colors.muted
                    font.pixelSize: 13
                }
                Button {
                    objectName: "activityMoreButton"
                    visible: controller.hasMore
                    enabled: !controller.loading
                    flat: true
                    text: AppLocalizations.reviewActivityMore
                    Accessible.name: text
                    onClicked: controller.loadMore()
                }
            }

            Item {
                Layout.preferredHeight: 16
            }
        }
    }
}
