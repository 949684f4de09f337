import QtQuick
import QtQuick.Controls
import Zeroziz

// A yes-or-no question in a modal dialog over the window: `ask(question, onAnswer)` shows
// it and calls `onAnswer(true)` for the confirm button, `onAnswer(false)` for the cancel
// button and for a dialog dismissed in any other way (Escape, a click beside it); `answered`
// tells the same. Without a question, `ask` shows the one bound to `question`; `open()` does the same.
ChoiceDialog {
    id: dialog

    property string question
    property alias cancelText: dialog.rejectText
    property alias confirmText: dialog.acceptText
    property alias cancelName: dialog.rejectName
    property alias confirmName: dialog.acceptName
    property string questionName: "confirmQuestion"
    property var _onAnswer: null
    property bool _answered: false

    signal answered(bool yes)

    function ask(text, onAnswer) {
        if (text !== undefined)
            question = text
        _onAnswer = onAnswer ?? null
        open()
    }

    function _answer(yes) {
        if (_answered)
            return
        _answered = true
        const handler = _onAnswer
        _onAnswer = null
        if (visible)
            close()
        dialog.answered(yes)
        if (handler)
            handler(yes)
    }

    rejectName: "confirmCancel"
    acceptName: "confirmAccept"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Opened by `ask` or by `open()`: each opening is answered once.
    onAboutToShow: _answered = false
    onAccepted: _answer(true)
    onRejected: _answer(false)
    onClosed: _answer(false)

    contentItem: Label {
        objectName: dialog.questionName
        text: dialog.question
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 15
    }
}
