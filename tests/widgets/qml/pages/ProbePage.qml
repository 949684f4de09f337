import QtQuick
import QtQuick.Controls

// A page that tells what it was opened with and answers when asked.
Page {
    property int value: 0
    signal answered(int value)
}
