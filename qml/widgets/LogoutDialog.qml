import QtQuick
import QtQuick.Controls
import Zeroziz

// Asks whether to sign out: Cancel only closes the dialog; Confirm closes it
// and emits `logoutConfirmed`, and the page that opened it signs out.
ChoiceDialog {
    id: dialog

    signal logoutConfirmed()

    objectName: "logoutDialog"
    title: AppLocalizations.prompt
    rejectName: "logoutCancel"
    acceptName: "logoutConfirm"

    onAccepted: dialog.logoutConfirmed()

    Label {
        objectName: "logoutQuestion"
        width: dialog.availableWidth
        text: AppLocalizations.confirmLogout
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
