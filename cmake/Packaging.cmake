# The packages CPack makes from what cmake/Install.cmake installs: a Debian package on Linux
# (`cpack -G DEB`, through scripts/package.sh), an NSIS installer on Windows (`cpack -G NSIS`,
# in .github/workflows/windows.yml). The version is the project's (CMakeLists.txt).
set(CPACK_PACKAGE_NAME ${ZZ_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Zeroziz")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Client of the Zeroziz cloud service for cellular trail and security cameras")
set(CPACK_PACKAGE_DESCRIPTION
    "Sign in to see your cellular trail and security cameras on a map and in a list, bind \
and unbind them, browse, download, share and delete their photos and videos, watch them \
live, change their capture settings and send them commands. In English or Chinese, in a \
light or a dark theme. With zeroziz-cli, the same cloud client from a terminal.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ZEROZIZ_WEBSITE})
set(CPACK_PACKAGE_CONTACT "Zeroziz <support@zeroziz.io>" CACHE STRING
    "The packages' maintainer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zeroziz Native")
# Stripped copies go into the packages; the build tree keeps its symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")

# Debian: the libraries the binaries link are found by dpkg-shlibdeps; what they load at run
# time by name is listed here: Qt's QML modules that the screens import, the platform plugin,
# the Qt translation of the controls, a typeface with Chinese glyphs (Inter has none).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-dialogs, qml6-module-qtquick-shapes, \
qml6-module-qtquick-window, qml6-module-qtqml, qml6-module-qtqml-models, \
qml6-module-qtqml-workerscript, qml6-module-qt-labs-folderlistmodel, qml6-module-qtmultimedia, \
qml6-module-qt5compat-graphicaleffects, qt6-translations-l10n, fonts-droid-fallback, \
libqt6sql6-sqlite")
# The session token is kept by a Secret Service (without one a session lasts one run); the
# camera of the QR-code scanner is read through GStreamer's v4l2 source; the light or dark
# preference comes from the desktop portal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring | keepassxc, gstreamer1.0-plugins-good, xdg-desktop-portal")

# Windows: an installer with a Start-menu entry and the program's icon.
set(CPACK_PACKAGE_EXECUTABLES zeroziz "Zeroziz Native")
set(CPACK_NSIS_PACKAGE_NAME "Zeroziz Native")
set(CPACK_NSIS_DISPLAY_NAME "Zeroziz Native")
set(CPACK_NSIS_MUI_ICON ${ZZ_PACKAGING_DIR}/icons/zeroziz.ico)
set(CPACK_NSIS_MUI_UNIICON ${ZZ_PACKAGING_DIR}/icons/zeroziz.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME ${CMAKE_INSTALL_BINDIR}\\\\zeroziz.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${ZEROZIZ_WEBSITE})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_RESOURCE_FILE_LICENSE ${ZZ_PACKAGING_DIR}/copyright)
if(WIN32)
    set(CPACK_GENERATOR NSIS)
else()
    set(CPACK_GENERATOR DEB)
endif()

include(CPack)
