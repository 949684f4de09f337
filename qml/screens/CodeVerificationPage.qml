pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// The page shared by registration and password reset: an address, a
// password, a code e-mailed on request, and one request to the cloud service
// with all three. The requests are the controller's, a child of the page, so
// a reply that arrives after the page closed goes nowhere.
Page {
    id: page

    // false: registration; true: password reset.
    property bool isReset: false
    // A C++ keyword, so the entry is read by its key rather than as a declared property.
    readonly property string _registerKey: "register"
    readonly property bool busy: controller.busy

    // Registration keeps the light look in both themes; reset follows the theme.
    readonly property appColorScheme look: isReset ? AppPalette.colors : AppPalette.light
    readonly property bool darkLook: look.dark
    readonly property color pageColor: look.brandPage

    function close() {
        closeDelay.stop()
        controller.countdown.stop()
        Navigator.close(page)
    }

    background: Rectangle {
        color: page.pageColor
    }

    header: PageTitleBar {
        backgroundColor: "transparent"
        foregroundColor: page.look.onFill
        divider: false
        backName: page.isReset ? AppLocalizations.backToLogin : AppLocalizations.alreadyHaveAccount
        onBackClicked: page.close()
    }

    CodeVerificationController {
        id: controller
        isReset: page.isReset
        onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
        onSubmitted: closeDelay.start()
    }
    Timer {
        id: closeDelay
        interval: 800
        onTriggered: page.close()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ResponsiveContainer {
            id: body
            width: flick.width
            y: Math.max(16, (flick.contentHeight - implicitHeight) / 2)
            // The reset page spans the whole window width.
            maxWidth: page.isReset ? Infinity : ResponsiveLayout.contentMaxWidth

            Item {
                implicitHeight: card.implicitHeight

                Rectangle {
                    id: card
                    objectName: "formCard"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    implicitHeight: form.implicitHeight + 64
                    radius: 20
                    color: page.look.card
                    // The card's controls follow its own colours, not the window's.
                    Material.theme: page.darkLook ? Material.Dark : Material.Light
                    Material.accent: page.look.brandText
                    Material.foreground: page.look.onSurface

                    ColumnLayout {
                        id: form
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 32
                        spacing: 0

                        Label {
                            objectName: "pageTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.isReset ? AppLocalizations.resetPassword : AppLocalizations.registerNewAccount
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: page.look.brandText
                            font.pixelSize: 26
                            font.bold: true
                        }
                        Label {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            horizontalAlignment: Text.AlignHCenter
                            text: page.isReset ? AppLocalizations.resetPasswordViaEmail : AppLocalizations.createYourAccount
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: page.look.muted
                            font.pixelSize: 15
                        }

                        IconTextField {
                            id: emailField
                            objectName: "emailField"
                            Layout.fillWidth: true
                            Layout.topMargin: 28
                            label: AppLocalizations.email
                            iconName: "mail"
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            fillColor: page.look.surfaceContainerLow
                            borderColor: page.look.outlineVariant
                            iconColor: page.look.muted
                            color: page.look.onSurface
                            placeholderTextColor: page.look.muted
                        }
                        IconTextField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            label: page.isReset ? AppLocalizations.newPassword : AppLocalizations.password
                            iconName: "lock"
                            echoMode: TextInput.Password
                            passwordCharacter: "\u2022"
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                            fillColor: page.look.surfaceContainerLow
                            borderColor: page.look.outlineVariant
                            iconColor: page.look.muted
                            color: page.look.onSurface
                            placeholderTextColor: page.look.muted
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            spacing: 12

                            IconTextField {
                                id: codeField
                                objectName: "codeField"
                                Layout.fillWidth: true
                                label: AppLocalizations.verificationCode
                                iconName: "code"
                                inputMethodHints: Qt.ImhDigitsOnly
                                fillColor: page.look.surfaceContainerLow
                                borderColor: page.look.outlineVariant
                                iconColor: page.look.muted
                                color: page.look.onSurface
                                placeholderTextColor: page.look.muted
                            }
                            FilledButton {
                                id: sendButton
                                objectName: "sendButton"
                                Layout.preferredWidth: Math.max(implicitWidth, 96)
                                look: page.look
                                text: controller.countdown.label
                                // Only the countdown holds it back, not a request under way.
                                enabled: controller.countdown.seconds === 0
                                Accessible.name: AppLocalizations.send
                                Accessible.description: controller.countdown.label
                                onClicked: controller.sendCode(emailField.text)
                            }
                        }

                        FilledButton {
                            id: submitButton
                            objectName: "submitButton"
                            Layout.fillWidth: true
                            Layout.topMargin: 28
                            look: page.look
                            text: page.isReset ? AppLocalizations.resetPassword : AppLocalizations[page._registerKey]
                            enabled: !page.busy
                            showsProgress: page.busy
                            onClicked: controller.submit(emailField.text, passwordField.text,
                                                         codeField.text)
                        }

                        AbstractButton {
                            id: backLink
                            objectName: "backLink"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 16
                            padding: 6
                            text: page.isReset ? AppLocalizations.backToLogin : AppLocalizations.alreadyHaveAccount
                            Accessible.role: Accessible.Link
                            Accessible.name: text
                            contentItem: Label {
                                text: backLink.text
                                textFormat: Text.PlainText
                                color: page.look.brandText
                                font.pixelSize: 15
                                font.underline: backLink.hovered || backLink.visualFocus
                            }
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                            onClicked: page.close()
                        }
                    }
                }
            }
        }
    }
}
