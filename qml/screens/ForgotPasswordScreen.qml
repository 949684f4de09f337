import QtQuick

// "/forgot-password": sets a new password with an e-mailed code; follows the theme.
CodeVerificationPage {
    objectName: "forgotPasswordScreen"
    isReset: true
}
