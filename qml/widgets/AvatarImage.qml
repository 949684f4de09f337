import QtQuick
import Qt5Compat.GraphicalEffects
import Zeroziz

// A round profile picture, cropped to fill the circle. Without an address: a
// placeholder circle with a person. An address that is no web address, or a
// picture that cannot be loaded, shows the person too, in the `failed`
// colours. While the picture loads the failed look stands in for it.
Item {
    id: avatar

    // The user record's `avatar`, as it is (may be empty or anything else).
    property string address
    property real size: 80
    property real borderWidth: 0
    property color borderColor: "transparent"
    property color placeholderColor: AppPalette.colors.placeholder
    property color placeholderIconColor: AppPalette.colors.offline
    property color failedColor: placeholderColor
    property color failedIconColor: placeholderIconColor

    readonly property bool hasAddress: address.trim() !== ""
    readonly property url source: hasAddress ? ProfileEdits.pictureUrl(address) : ""
    readonly property int status: picture.status
    readonly property bool showsPicture: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: !avatar.hasAddress ? avatar.placeholderColor
             : avatar.showsPicture ? "transparent" : avatar.failedColor
    }

    Image {
        id: picture
        objectName: "avatarImage"
        anchors.fill: parent
        anchors.margins: avatar.borderWidth
        visible: false
        source: avatar.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        mipmap: true
        // Decoded at twice its size on screen, no larger: an upload may be a
        // photograph of many megapixels.
        sourceSize.width: Math.ceil(avatar.size * 2)
        sourceSize.height: Math.ceil(avatar.size * 2)
    }
    Rectangle {
        id: circle
        anchors.fill: picture
        radius: width / 2
        visible: false
    }
    OpacityMask {
        anchors.fill: picture
        visible: avatar.showsPicture
        source: picture
        maskSource: circle
    }

    AppIcon {
        anchors.centerIn: parent
        visible: !avatar.showsPicture
        name: "person"
        size: Math.round(avatar.size * 0.55)
        color: avatar.hasAddress ? avatar.failedIconColor : avatar.placeholderIconColor
    }

    Rectangle {
        anchors.fill: parent
        visible: avatar.borderWidth > 0
        radius: width / 2
        color: "transparent"
        border.width: avatar.borderWidth
        border.color: avatar.borderColor
    }
}
