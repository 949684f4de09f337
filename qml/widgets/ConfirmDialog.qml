import QtQuick
import QtQuick.Controls
import Zeroziz

// A yes-or-no question in a modal dialog over the window: `ask(question, onAnswer)` shows
// it and calls `onAnswer(true)` for the confirm button, `onAnswer(false)` for the cancel
// button and for a dialog dismissed in any other way (Escape, a click beside it).
Dialog {
    id: dialog

    property string question
    property string cancelText: AppLocalizations.cancel
    property string confirmText: AppLocalizations.confirm
    property var _onAnswer: null
    property bool _answered: false

    function ask(text, onAnswer) {
        question = text
        _onAnswer = onAnswer
        _answered = false
        open()
    }

    function _answer(yes) {
        if (_answered)
            return
        _answered = true
        const handler = _onAnswer
        _onAnswer = null
        close()
        if (handler)
            handler(yes)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onClosed: _answer(false)

    contentItem: Label {
        objectName: "confirmQuestion"
        text: dialog.question
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 15
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.cancelText
            Accessible.name: text
            flat: true
            onClicked: dialog._answer(false)
        }
        Button {
            objectName: "confirmAccept"
            text: dialog.confirmText
            Accessible.name: text
            flat: true
            highlighted: true
            onClicked: dialog._answer(true)
        }
    }
}
