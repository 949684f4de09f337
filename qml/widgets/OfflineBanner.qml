import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The strip over a list that is what was last fetched, because the cloud cannot be reached:
// when that was, and Retry. Its accessible name is its text.
Rectangle {
    id: banner

    // When what is shown was fetched ("18:42"); empty when nothing was.
    property string fetchedText
    readonly property string text: fetchedText !== "" ? AppLocalizations.offlineBanner.arg(fetchedText)
                                                      : AppLocalizations.offline

    signal retryRequested()

    implicitHeight: Math.max(44, row.implicitHeight + 8)
    color: AppPalette.colors.warningFill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 10

        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "warning"
            size: 20
            color: AppPalette.colors.onWarningFill
        }
        Label {
            objectName: "offlineBannerText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: banner.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppPalette.colors.onWarningFill
            font.pixelSize: 14
        }
        Button {
            objectName: "offlineRetryButton"
            Layout.alignment: Qt.AlignVCenter
            flat: true
            text: AppLocalizations.retry
            Material.foreground: AppPalette.colors.onWarningFill
            Accessible.name: text
            onClicked: banner.retryRequested()
        }
    }
}
