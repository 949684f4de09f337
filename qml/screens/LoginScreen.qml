pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zeroziz

// Sign-in over a full-window photograph, with a drop-down of the addresses
// that signed in before. Success needs no navigation: the start gate follows
// the session and replaces this screen.
Page {
    id: screen

    property bool historyShown: false
    readonly property var history: controller.history
    readonly property bool hasHistory: history.length > 0

    function pickAddress(address) {
        emailField.text = address
        historyShown = false
        passwordField.forceActiveFocus()
    }

    // A click on the content outside the controls: the drop-down closes and
    // neither field keeps the keyboard.
    function dismiss() {
        historyShown = false
        // The page is a focus scope and would hand the focus straight back to
        // the field that had it; this item keeps it instead.
        focusSink.forceActiveFocus()
    }

    component LinkButton: AbstractButton {
        id: link
        property bool strong: false
        padding: 4
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        contentItem: Label {
            text: link.text
            textFormat: Text.PlainText
            color: AppPalette.colors.onFill
            font.pixelSize: 15
            font.bold: link.strong
            font.underline: link.strong || link.hovered || link.visualFocus
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    objectName: "loginScreen"
    background: Rectangle {
        color: AppPalette.colors.backdrop
    }

    Item {
        id: focusSink
    }

    LoginController {
        id: controller
        session: AuthProvider
        onSignInFailed: SnackQueue.showError(AppLocalizations.loginFailed)
    }

    Component.onCompleted: {
        if (hasHistory)
            emailField.text = history[0]
    }

    Item {
        id: backdrop
        anchors.fill: parent

        Image {
            id: photo
            objectName: "loginPhoto"
            // Where the whole photograph lies, cropped to fill the window; the card's glass
            // is laid at the same place.
            readonly property rect paintedRect: {
                if (implicitWidth <= 0 || implicitHeight <= 0)
                    return Qt.rect(0, 0, 0, 0)
                const scale = Math.max(width / implicitWidth, height / implicitHeight)
                const w = implicitWidth * scale
                const h = implicitHeight * scale
                return Qt.rect((width - w) / 2, (height - h) / 2, w, h)
            }
            anchors.fill: parent
            source: "image://assets/images/forest_bg.jpg"
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 1600
        }
        Rectangle {
            anchors.fill: parent
            color: AppPalette.colors.photoScrim
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, container.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        MouseArea {
            width: flick.contentWidth
            height: flick.contentHeight
            onClicked: screen.dismiss()
        }

        ResponsiveContainer {
            id: container
            width: flick.width
            y: Math.max(32, (flick.contentHeight - implicitHeight) / 2)

            Item {
                id: content
                implicitHeight: column.implicitHeight

                ColumnLayout {
                    id: column
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    spacing: 0

                    Label {
                        id: title
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.appName
                        textFormat: Text.PlainText
                        color: AppPalette.colors.onFill
                        font.pixelSize: 44
                        font.bold: true

                        TextShadow {
                            objectName: "titleShadow"
                            z: -1
                            anchors.fill: parent
                            anchors.margins: -extent
                            text: title.text
                            font: title.font
                            horizontalAlignment: title.horizontalAlignment
                            color: AppPalette.colors.textShadow
                            radius: 12
                            offset: Qt.point(0, 3)
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.appSlogan
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppPalette.colors.onFillMuted
                        font.pixelSize: 16
                    }

                    Item {
                        id: card
                        objectName: "loginCard"
                        Layout.fillWidth: true
                        Layout.topMargin: 36
                        implicitHeight: cardColumn.implicitHeight + 56

                        // The photograph behind the card, blurred and cut to its corners.
                        FrostedGlass {
                            id: glass
                            objectName: "loginGlass"
                            anchors.fill: parent
                            source: "images/forest_bg.jpg"
                            radius: 24
                            // The window's scrim lies over the photograph behind the card too.
                            tint: AppPalette.colors.photoScrim

                            // Laid once the layout has settled. A binding would read the
                            // card's place in the middle of a layout pass that is still
                            // moving it, see itself change, and stop at a stale place.
                            function place() {
                                const painted = photo.paintedRect
                                const at = card.mapFromItem(backdrop, painted.x, painted.y)
                                photoRect = Qt.rect(at.x, at.y, painted.width, painted.height)
                            }
                            // Several moves in one pass are laid once. (The lint of Qt 6.4
                            // takes Qt.callLater for a property.)
                            function placeLater() {
                                Qt.callLater(glass.place) // qmllint disable type
                            }

                            Component.onCompleted: placeLater()
                            // Anything that moves the card in the window, or the photograph.
                            Connections {
                                target: flick
                                function onContentYChanged() { glass.placeLater() }
                            }
                            Connections {
                                target: container
                                function onYChanged() { glass.placeLater() }
                            }
                            Connections {
                                target: content
                                function onXChanged() { glass.placeLater() }
                            }
                            Connections {
                                target: card
                                function onYChanged() { glass.placeLater() }
                                function onWidthChanged() { glass.placeLater() }
                                function onHeightChanged() { glass.placeLater() }
                            }
                            Connections {
                                target: photo
                                function onPaintedRectChanged() { glass.placeLater() }
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 24
                            color: AppPalette.colors.glass
                            border.color: AppPalette.colors.glassEdge
                            border.width: 1
                        }

                        ColumnLayout {
                            id: cardColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 28
                            spacing: 0
                            // Fields sit on white, so they use the light look in both themes.
                            Material.theme: Material.Light
                            Material.accent: AppPalette.colors.brand

                            IconTextField {
                                id: emailField
                                objectName: "emailField"
                                Layout.fillWidth: true
                                label: AppLocalizations.email
                                iconName: "mail"
                                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                trailingSpace: screen.hasHistory ? 36 : 0
                                onActiveFocusChanged: {
                                    if (activeFocus && screen.hasHistory)
                                        screen.historyShown = true
                                }
                                onTextEdited: {
                                    if (text.length === 0 && screen.hasHistory)
                                        screen.historyShown = true
                                }

                                ToolButton {
                                    id: historyToggle
                                    objectName: "historyToggle"
                                    visible: screen.hasHistory
                                    anchors.right: parent.right
                                    anchors.rightMargin: 2
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 44
                                    height: 44
                                    // A click leaves the keyboard where it is.
                                    focusPolicy: Qt.TabFocus
                                    Accessible.name: AppLocalizations.select
                                    contentItem: AppIcon {
                                        name: screen.historyShown ? "arrowUp" : "arrowDown"
                                        color: AppPalette.colors.onFieldMuted
                                        size: 24
                                    }
                                    onClicked: screen.historyShown = !screen.historyShown
                                }
                            }

                            Rectangle {
                                objectName: "historyList"
                                Layout.fillWidth: true
                                Layout.topMargin: 6
                                Layout.preferredHeight: Math.min(historyView.count * 48 + 12, 200)
                                visible: screen.historyShown && screen.hasHistory
                                radius: 12
                                color: AppPalette.colors.field
                                clip: true

                                ListView {
                                    id: historyView
                                    anchors.fill: parent
                                    topMargin: 6
                                    bottomMargin: 6
                                    model: screen.history
                                    boundsBehavior: Flickable.StopAtBounds
                                    ScrollBar.vertical: ScrollBar {}
                                    delegate: ItemDelegate {
                                        id: row
                                        required property string modelData
                                        required property int index
                                        objectName: "historyRow" + index
                                        width: ListView.view.width
                                        height: 48
                                        leftPadding: 16
                                        rightPadding: 16
                                        Accessible.name: modelData
                                        contentItem: RowLayout {
                                            spacing: 14
                                            AppIcon {
                                                name: "history"
                                                size: 20
                                                color: AppPalette.colors.onFieldMuted
                                            }
                                            Label {
                                                Layout.fillWidth: true
                                                text: row.modelData
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                                color: AppPalette.colors.onField
                                                font.pixelSize: 15
                                            }
                                        }
                                        onClicked: screen.pickAddress(modelData)
                                    }
                                }
                            }

                            IconTextField {
                                id: passwordField
                                objectName: "passwordField"
                                Layout.fillWidth: true
                                Layout.topMargin: 16
                                label: AppLocalizations.password
                                iconName: "lock"
                                echoMode: TextInput.Password
                                passwordCharacter: "\u2022"
                                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                            }

                            Item {
                                Layout.fillWidth: true
                                Layout.topMargin: 24
                                implicitHeight: 52

                                FilledButton {
                                    id: signInButton
                                    objectName: "signInButton"
                                    anchors.fill: parent
                                    visible: !AuthProvider.isLoading
                                    text: AppLocalizations.login
                                    fill: AppPalette.colors.success
                                    focusRingColor: AppPalette.colors.onFill
                                    fontSize: 17
                                    onClicked: controller.signIn(emailField.text, passwordField.text)
                                }
                                BusyIndicator {
                                    objectName: "signInProgress"
                                    anchors.centerIn: parent
                                    implicitWidth: 44
                                    implicitHeight: 44
                                    visible: AuthProvider.isLoading
                                    running: visible
                                    Material.accent: AppPalette.colors.onFill
                                }
                            }

                            LinkButton {
                                objectName: "forgotPasswordLink"
                                Layout.alignment: Qt.AlignRight
                                Layout.topMargin: 12
                                text: AppLocalizations.forgotPasswordLink
                                onClicked: Navigator.open("/forgot-password")
                            }

                            RowLayout {
                                Layout.alignment: Qt.AlignHCenter
                                Layout.topMargin: 8
                                spacing: 0
                                Label {
                                    text: AppLocalizations.noAccountQuestion
                                    textFormat: Text.PlainText
                                    color: AppPalette.colors.onFillMuted
                                    font.pixelSize: 15
                                }
                                LinkButton {
                                    objectName: "registerLink"
                                    strong: true
                                    text: AppLocalizations.registerLink
                                    onClicked: Navigator.open("/register")
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
