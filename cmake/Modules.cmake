# The program is three QML modules, each a static library with its plugin, and each a folder
# of src/:
#
#   zeroziz_core  URI Zeroziz.Core  src/core, what needs no window: services (the cloud
#                                   client), platform (settings, credential store, session
#                                   token), providers (session and camera state), base
#                                   (configuration, program and debug log), cameras, account,
#                                   gallery, geo, live, settings, devicestatus, mapcontent (the
#                                   product's Tianditu layers), l10n (string table), review
#                                   (what the user saw and starred, in SQLite). Qt Core,
#                                   Network, Qml, DBus, Sql and the keychain only: zeroziz-cli and
#                                   the unit tests link it, so no Qt GUI, Qt Quick or media
#                                   library may join it.
#   zeroziz_map   URI Zeroziz.Map   src/map, the map engine (Qt Quick scene graph); it uses
#                                   the core (GeoPoint, the debug log) and nothing of the app.
#   zeroziz_app   URI Zeroziz       the screens and widgets (qml/) and the C++ they show,
#                                   src/app: ui (window root, fonts, bundled pictures, start-up
#                                   probe, snack queue, layout, the camera pin, clipboard, the
#                                   device position through Qt Positioning), theme (colour
#                                   scheme and ThemeProvider: colours are Qt GUI types; the
#                                   Material colour rules it is built on in theme/material),
#                                   and assets/. Its qmldir imports the other two, so
#                                   `import Zeroziz` gives a screen every type.
#
# Sources are collected per root, recursively, so a new file or a new area folder under
# src/core (or src/app) needs no edit here; headers are included from the root
# ("services/ApiService.h", "ui/AppRoot.h", "map/MapView.h"). Code with Qt GUI or Qt Quick goes
# under src/app, or into a module of its own like the map engine's: a new module is a root
# here and a zz_add_module() call below. A module built on a library of its own lives in a
# top-level folder with its own CMakeLists.txt, so the library joins only that module: the
# video player (video/, libmpv) and the QR-code scanner (scanner/, zxing-cpp and Qt
# Multimedia).
set(ZZ_CORE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src/core)
set(ZZ_MAP_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src/map)
set(ZZ_APP_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src/app)

# Qt 6.4's engine looks for modules in the resources only under this folder (6.5 adds
# /qt/qml), so no program or test needs an extra import path. qmllint and qmlls find the
# modules' qmldir files in the build tree under build/<type>/qml/<URI as a path>.
set(ZZ_QML_RESOURCE_PREFIX /qt-project.org/imports)
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

# zz_root_sources(VAR root): the C++ sources and headers anywhere under the folder root.
function(zz_root_sources var root)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h ${root}/*.inc)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# zz_add_module(TARGET URI INCLUDE_ROOT folder SOURCES source... [QML_FILES file...]
#               [IMPORTS uri...] [DEPENDENCIES uri...]): a static library that is the QML module
# URI, built into the folder named after the URI under QT_QML_OUTPUT_DIRECTORY.
# Its headers are included from INCLUDE_ROOT ("l10n/..." from src/core, "ui/..." from src/app,
# "map/..." from src/); the generated QML type registrations include each header by its bare
# name as well.
function(zz_add_module target uri)
    cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "SOURCES;QML_FILES;IMPORTS;DEPENDENCIES" ${ARGN})
    qt_add_library(${target} STATIC ${ARG_SOURCES})
    string(REPLACE "." "/" uri_path ${uri})
    qt_add_qml_module(${target}
        URI ${uri}
        VERSION 1.0
        RESOURCE_PREFIX ${ZZ_QML_RESOURCE_PREFIX}
        OUTPUT_DIRECTORY ${QT_QML_OUTPUT_DIRECTORY}/${uri_path}
        QML_FILES ${ARG_QML_FILES}
        IMPORTS ${ARG_IMPORTS}
        DEPENDENCIES ${ARG_DEPENDENCIES})
    set(dirs "")
    foreach(source ${ARG_SOURCES})
        get_filename_component(dir ${source} DIRECTORY)
        list(APPEND dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    target_include_directories(${target} PUBLIC ${ARG_INCLUDE_ROOT})
    target_include_directories(${target} PRIVATE ${dirs})
endfunction()

zz_root_sources(ZZ_CORE_SOURCES ${ZZ_CORE_ROOT})
zz_root_sources(ZZ_MAP_SOURCES ${ZZ_MAP_ROOT})
zz_root_sources(ZZ_APP_SOURCES ${ZZ_APP_ROOT})
file(GLOB_RECURSE ZZ_QML_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
file(GLOB_RECURSE ZZ_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.jpg
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.svg)
file(GLOB_RECURSE ZZ_FONT_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.otf)

zz_add_module(zeroziz_core Zeroziz.Core INCLUDE_ROOT ${ZZ_CORE_ROOT} SOURCES ${ZZ_CORE_SOURCES}
    DEPENDENCIES QtQml)
target_link_libraries(zeroziz_core PUBLIC
    Qt6::Core Qt6::Network Qt6::DBus Qt6::Sql Qt6::Qml qt6keychain)

zz_add_module(zeroziz_map Zeroziz.Map INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src
    SOURCES ${ZZ_MAP_SOURCES}
    DEPENDENCIES QtQuick)
# The map engine speaks in the core's GeoPoint and logs through its debug log.
target_link_libraries(zeroziz_map PUBLIC
    zeroziz_core Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)

# QML files that are singletons (pragma Singleton) must say so to the module.
set_source_files_properties(qml/Navigator.qml qml/widgets/IconOutlines.qml
    PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
zz_add_module(zeroziz_app Zeroziz INCLUDE_ROOT ${ZZ_APP_ROOT} SOURCES ${ZZ_APP_SOURCES}
    QML_FILES ${ZZ_QML_FILES}
    IMPORTS Zeroziz.Core Zeroziz.Map
    DEPENDENCIES QtQuick)
# The pictures and fonts keep one address whatever the modules' prefix:
# qrc:/Zeroziz/assets/...
qt_add_resources(zeroziz_app zeroziz_assets PREFIX /Zeroziz FILES ${ZZ_ASSET_FILES})
# The typefaces uncompressed, so the font database reads them where the program is mapped
# rather than from a copy of each (FontLoader).
qt_add_resources(zeroziz_app zeroziz_fonts PREFIX /Zeroziz FILES ${ZZ_FONT_FILES}
    OPTIONS -no-compress)
# The program's icon in the sizes a system tray draws, for a tray icon where the icon theme
# lacks the installed one (a build run from its tree): qrc:/Zeroziz/tray/16x16/...
qt_add_resources(zeroziz_app zeroziz_tray_icons PREFIX /Zeroziz/tray
    BASE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons
    FILES packaging/icons/16x16/io.zeroziz.Native.png packaging/icons/24x24/io.zeroziz.Native.png
          packaging/icons/32x32/io.zeroziz.Native.png packaging/icons/48x48/io.zeroziz.Native.png
          packaging/icons/64x64/io.zeroziz.Native.png)
# Qt Positioning serves the location picker's device position (ui/) and joins the app only.
find_package(Qt6 6.4 REQUIRED COMPONENTS Positioning)
# Qt Widgets gives the tray watch its system tray icon and menu (ui/TrayIcon); it joins the
# app only, never the core or the CLI.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
target_link_libraries(zeroziz_app PUBLIC
    zeroziz_core zeroziz_coreplugin zeroziz_map zeroziz_mapplugin
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Positioning Qt6::Widgets)
