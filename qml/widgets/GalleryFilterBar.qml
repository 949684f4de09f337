pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz

// The bar over a gallery's cloud tab that says how its captures are shown: as visits (and
// their gap) or one by one; all, the unseen or the starred; photos, videos or both; a range
// of days; the hour the activity chart picked; and, in its menu, "Mark all as seen" and how
// long an item must be shown to count as seen. It writes the GalleryFilter it is given; the
// page does what the rest asks. It wraps onto more lines in a narrow window.
Pane {
    id: bar
    objectName: "galleryFilterBar"

    required property GalleryFilter filter
    // Without the marks the unseen and favourite choices are off, and the bar says why.
    property bool marksAvailable: false

    signal markAllSeenRequested()
    // The range as typed; the page checks it.
    signal daysEdited(string from, string to)

    // The range fields show the filter's range again (after a range that was refused).
    function showDays() {
        fromField.text = bar.filter.fromDay
        toField.text = bar.filter.toDay
    }

    readonly property var _gaps: [0, 1, 2, 5, 10, 30]
    readonly property var _delays: [500, 1000, 2000, 5000]

    padding: 6
    leftPadding: 12
    rightPadding: 6
    Material.background: AppPalette.colors.surface
    Material.elevation: 0

    Connections {
        target: bar.filter
        function onChanged() {
            bar.showDays()
        }
    }
    Component.onCompleted: showDays()

    Flow {
        width: parent.width
        spacing: 6

        ComboBox {
            id: visitsBox
            objectName: "visitsBox"
            implicitContentWidthPolicy: ComboBox.WidestText
            font.pixelSize: 13
            implicitHeight: 40
            topInset: 2
            bottomInset: 2
            Accessible.name: displayText
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: AppLocalizations.reviewVisitsHint
            model: bar._gaps.map(minutes => minutes === 0
                                 ? AppLocalizations.reviewVisits + ": " + AppLocalizations.reviewVisitGapOff
                                 : AppLocalizations.reviewVisits + ": "
                                   + AppLocalizations.reviewVisitGapMinutes.arg(minutes))
            currentIndex: bar.filter.visits ? Math.max(0, bar._gaps.indexOf(bar.filter.visitMinutes)) : 0
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                objectName: "visitsChoice_" + bar._gaps[index]
                width: ListView.view ? ListView.view.width : implicitWidth
                text: modelData
                font.pixelSize: 13
                highlighted: visitsBox.highlightedIndex === index
                Accessible.name: text
            }
            onActivated: index => {
                if (index === 0) {
                    bar.filter.visits = false
                } else {
                    bar.filter.visitMinutes = bar._gaps[index]
                    bar.filter.visits = true
                }
            }
        }

        Row {
            spacing: 4
            ChoiceChip {
                objectName: "showAll"
                text: AppLocalizations.reviewAll
                value: GalleryFilter.AllItems
                current: bar.filter.show
                onClicked: bar.filter.show = value
            }
            ChoiceChip {
                objectName: "showUnseen"
                text: AppLocalizations.reviewUnseen
                enabled: bar.marksAvailable
                value: GalleryFilter.UnseenItems
                current: bar.filter.show
                onClicked: bar.filter.show = value
            }
            ChoiceChip {
                objectName: "showFavourites"
                text: AppLocalizations.reviewFavourites
                enabled: bar.marksAvailable
                value: GalleryFilter.FavouriteItems
                current: bar.filter.show
                onClicked: bar.filter.show = value
            }
        }

        ComboBox {
            id: kindBox
            objectName: "kindBox"
            implicitContentWidthPolicy: ComboBox.WidestText
            font.pixelSize: 13
            implicitHeight: 40
            topInset: 2
            bottomInset: 2
            Accessible.name: displayText
            model: [AppLocalizations.reviewAllKinds, AppLocalizations.reviewPhotos,
                    AppLocalizations.reviewVideos]
            currentIndex: bar.filter.kind
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                objectName: "kindChoice_" + index
                width: ListView.view ? ListView.view.width : implicitWidth
                text: modelData
                font.pixelSize: 13
                highlighted: kindBox.highlightedIndex === index
                Accessible.name: text
            }
            onActivated: index => bar.filter.kind = index
        }

        Row {
            spacing: 4
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: AppLocalizations.reviewFrom
                textFormat: Text.PlainText
                color: AppPalette.colors.onSurfaceVariant
                font.pixelSize: 13
            }
            TextField {
                id: fromField
                objectName: "fromField"
                width: 112
                font.pixelSize: 13
                placeholderText: AppLocalizations.reviewDateHint
                Accessible.name: AppLocalizations.reviewFrom
                inputMethodHints: Qt.ImhDate
                onEditingFinished: bar.daysEdited(text, toField.text)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: AppLocalizations.reviewTo
                textFormat: Text.PlainText
                color: AppPalette.colors.onSurfaceVariant
                font.pixelSize: 13
            }
            TextField {
                id: toField
                objectName: "toField"
                width: 112
                font.pixelSize: 13
                placeholderText: AppLocalizations.reviewDateHint
                Accessible.name: AppLocalizations.reviewTo
                inputMethodHints: Qt.ImhDate
                onEditingFinished: bar.daysEdited(fromField.text, text)
            }
        }

        // The hour the activity chart picked.
        Button {
            objectName: "hourChip"
            visible: bar.filter.hour >= 0
            implicitHeight: 40
            topInset: 4
            bottomInset: 4
            font.pixelSize: 13
            text: bar.filter.hourText !== ""
                  ? AppLocalizations.reviewHourFilter.arg(bar.filter.hourText) + "  ×" : ""
            Accessible.name: text
            Material.background: AppPalette.colors.secondaryContainer
            Material.foreground: AppPalette.colors.onSecondaryContainer
            onClicked: bar.filter.hour = -1
        }

        Button {
            objectName: "clearFilterButton"
            visible: bar.filter.active
            flat: true
            implicitHeight: 40
            topInset: 4
            bottomInset: 4
            font.pixelSize: 13
            text: AppLocalizations.reviewClearFilter
            Accessible.name: text
            onClicked: bar.filter.clear()
        }

        Label {
            objectName: "marksUnavailable"
            visible: !bar.marksAvailable
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: AppLocalizations.reviewUnavailableShort
            textFormat: Text.PlainText
            color: AppPalette.colors.muted
            font.pixelSize: 12
            MouseArea {
                id: unavailableHover
                anchors.fill: parent
                hoverEnabled: true
            }
            ToolTip.visible: unavailableHover.containsMouse && ReviewBook.problem !== ""
            ToolTip.text: ReviewBook.problem
        }

        ToolButton {
            id: moreButton
            objectName: "reviewMenuButton"
            implicitHeight: 40
            Accessible.name: AppLocalizations.reviewMarkAllSeen
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: Accessible.name
            contentItem: AppIcon {
                name: "moreVert"
                color: AppPalette.colors.onSurface
            }
            onClicked: reviewMenu.open()

            Menu {
                id: reviewMenu
                y: moreButton.height
                MenuItem {
                    objectName: "markAllSeenItem"
                    text: AppLocalizations.reviewMarkAllSeen
                    enabled: bar.marksAvailable
                    onTriggered: bar.markAllSeenRequested()
                }
                MenuSeparator {}
                Repeater {
                    model: bar._delays
                    delegate: MenuItem {
                        required property int modelData
                        objectName: "seenDelay_" + modelData
                        checkable: true
                        checked: ReviewBook.seenDelayMs === modelData
                        enabled: bar.marksAvailable
                        text: AppLocalizations.reviewSeenAfter.arg(
                                  AppLocalizations.reviewSeconds.arg(String(modelData / 1000)))
                        onTriggered: ReviewBook.seenDelayMs = modelData
                    }
                }
            }
        }
    }
}
