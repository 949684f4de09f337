import QtQuick
import QtQuick.Controls

// What the start gate knows of a signed-in home layout, which it loads by address (the
// desktop home or the phone-style map): the room it keeps clear of the messages at the
// bottom.
Page {
    property real snackClearance: 0
}
