import QtQuick

// Stands in for the profile view of the desktop home until the account pages
// bring the real one, which replaces this file.
Item { objectName: "desktopProfileView" }
