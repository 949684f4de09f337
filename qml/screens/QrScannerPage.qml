pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtMultimedia
import Zeroziz
import Zeroziz.Scanner

// The QR-code scanner: the camera's picture filling the page, and a button that reads the
// code from a picture file instead (desktop computers often have no camera). The first code
// with text closes the page and hands its text over by `scanned`; going back hands nothing
// over. Open it and listen:
//
//   Navigator.open("QrScannerPage", {}, { scanned: text => imeiField.text = text })
Page {
    id: page
    objectName: "qrScannerPage"

    // The whole text of the first code found; the page closes itself right after.
    signal scanned(string text)

    readonly property bool hasCamera: devices.videoInputs.length > 0
    // Set when the camera failed to start or stopped with an error; its own words go in
    // cameraErrorText.
    property bool cameraFailed: false
    property string cameraErrorText: ""
    // Why the camera shows nothing; empty while it can scan. A failure says more than a
    // missing device: a camera that is unplugged changes the device list, which clears it.
    readonly property string problem: cameraFailed ? AppLocalizations.scanCameraFailed
                                    : !hasCamera ? AppLocalizations.scanNoCamera : ""
    // The camera runs only while this page is the one shown.
    readonly property bool shown: !page.StackView.view
                                  || page.StackView.status === StackView.Active
                                  || page.StackView.status === StackView.Activating

    function close() {
        Navigator.close(page)
    }

    function _problemText(problem) {
        switch (problem) {
        case QrScanner.PictureWithoutCode:
            return AppLocalizations.scanPictureWithoutCode
        case QrScanner.CodeWithoutText:
            return AppLocalizations.scanCodeWithoutText
        default:
            return AppLocalizations.scanPictureUnreadable
        }
    }

    title: AppLocalizations.scanQrCode

    background: Rectangle {
        color: AppPalette.colors.windowBackground
    }

    header: PageTitleBar {
        title: page.title
        onBackClicked: page.close()
    }

    MediaDevices {
        id: devices
        // Another camera (or the same one, plugged in again) gets a fresh try.
        onVideoInputsChanged: {
            page.cameraFailed = false
            page.cameraErrorText = ""
        }
    }

    CaptureSession {
        camera: Camera {
            id: camera
            objectName: "camera"
            cameraDevice: devices.defaultVideoInput
            active: page.hasCamera && !page.cameraFailed && page.shown && !scanner.finished
            onErrorOccurred: (error, errorString) => {
                page.cameraErrorText = errorString
                page.cameraFailed = true
            }
        }
        videoOutput: videoOutput
    }

    QrScanner {
        id: scanner
        objectName: "scanner"
        videoSink: videoOutput.videoSink
        onCodeFound: text => {
            page.scanned(text)
            page.close()
        }
        onPictureFailed: problem => SnackQueue.showError(page._problemText(problem))
    }

    FileDialog {
        id: pictureDialog
        objectName: "pictureDialog"
        title: AppLocalizations.scanChoosePicture
        fileMode: FileDialog.OpenFile
        nameFilters: [AppLocalizations.scanPictureFiles + " (" + scanner.pictureFilePatterns + ")"]
        currentFolder: scanner.pictureFolder
        onAccepted: scanner.readPicture(selectedFile)
    }

    // The camera's picture, cropped to fill the page, with a frame to aim at.
    Rectangle {
        id: viewport
        objectName: "viewport"
        anchors.fill: parent
        visible: page.problem === ""
        color: AppPalette.colors.backdrop
        clip: true

        VideoOutput {
            id: videoOutput
            objectName: "videoOutput"
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
        }

        Item {
            id: finder
            readonly property real side: Math.min(viewport.width * 0.7, viewport.height * 0.55, 320)
            width: side
            height: side
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -pictureButton.height / 2

            // The picture around the frame is darkened.
            Rectangle {
                x: -viewport.width
                y: -viewport.height
                width: viewport.width * 3
                height: viewport.height
                color: AppPalette.colors.photoScrim
            }
            Rectangle {
                x: -viewport.width
                y: finder.height
                width: viewport.width * 3
                height: viewport.height
                color: AppPalette.colors.photoScrim
            }
            Rectangle {
                x: -viewport.width
                width: viewport.width
                height: finder.height
                color: AppPalette.colors.photoScrim
            }
            Rectangle {
                x: finder.width
                width: viewport.width
                height: finder.height
                color: AppPalette.colors.photoScrim
            }

            Repeater {
                model: 4
                delegate: Item {
                    id: corner
                    required property int index
                    readonly property bool atRight: index === 1 || index === 2
                    readonly property bool atBottom: index >= 2
                    width: 28
                    height: 28
                    x: atRight ? finder.width - width : 0
                    y: atBottom ? finder.height - height : 0
                    Rectangle {
                        width: parent.width
                        height: 4
                        radius: 2
                        y: corner.atBottom ? parent.height - height : 0
                        color: AppPalette.colors.onFill
                    }
                    Rectangle {
                        width: 4
                        height: parent.height
                        radius: 2
                        x: corner.atRight ? parent.width - width : 0
                        color: AppPalette.colors.onFill
                    }
                }
            }

            Label {
                objectName: "aimHint"
                anchors.top: parent.bottom
                anchors.topMargin: 20
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, viewport.width - 48)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: AppLocalizations.scanPointCamera
                textFormat: Text.PlainText
                color: AppPalette.colors.onFill
                font.pixelSize: 15
            }
        }
    }

    // Without a usable camera: why, in the user's words and the camera's own.
    ColumnLayout {
        objectName: "problemPanel"
        visible: page.problem !== ""
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -pictureButton.height / 2
        width: Math.min(parent.width - 48, 440)
        spacing: 12

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "cameraOff"
            size: 56
            color: AppPalette.colors.onSurfaceVariant
        }
        Label {
            objectName: "problemText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.problem
            textFormat: Text.PlainText
            color: AppPalette.colors.onSurface
            font.pixelSize: 17
        }
        Label {
            objectName: "problemDetail"
            Layout.fillWidth: true
            visible: page.cameraFailed && text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.cameraErrorText
            textFormat: Text.PlainText
            color: AppPalette.colors.onSurfaceVariant
            font.pixelSize: 14
        }
    }

    FilledButton {
        id: pictureButton
        objectName: "pictureButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: Math.min(parent.width - 48, 320)
        text: AppLocalizations.scanFromPicture
        iconName: "image"
        iconSize: 22
        enabled: !scanner.readingPicture && !scanner.finished
        showsProgress: scanner.readingPicture
        progressName: "pictureProgress"
        onClicked: pictureDialog.open()
    }
}
