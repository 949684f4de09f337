import QtQuick

// "/register": creates an account, white card on the brand indigo in both themes.
CodeVerificationPage {
    objectName: "registerScreen"
    isReset: false
}
