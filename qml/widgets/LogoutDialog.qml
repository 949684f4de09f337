import QtQuick
import Zeroziz

// Asks whether to sign out: Cancel only closes the dialog; Confirm closes it
// and emits `logoutConfirmed`, and the page that opened it signs out.
ConfirmDialog {
    id: dialog

    signal logoutConfirmed()

    objectName: "logoutDialog"
    title: AppLocalizations.prompt
    question: AppLocalizations.confirmLogout
    questionName: "logoutQuestion"
    cancelName: "logoutCancel"
    confirmName: "logoutConfirm"

    onAnswered: yes => {
        if (yes)
            dialog.logoutConfirmed()
    }
}
