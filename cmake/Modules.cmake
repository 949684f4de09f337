# The program is three QML modules, each a static library with its plugin:
#
#   zeroziz_core  URI Zeroziz.Core  what needs no window: src/services, platform, providers
#                                   (session and camera state), cameras (record readers,
#                                   status levels), l10n (string table), account, app
#                                   (configuration, program and debug log), settings,
#                                   devicestatus, geo, mapcontent (the product's Tianditu
#                                   layers). Qt Core, Network, Qml, DBus and the keychain only:
#                                   zeroziz-cli and the unit tests link it, so no Qt GUI, Qt
#                                   Quick or media library may join it.
#   zeroziz_map   URI Zeroziz.Map   the map engine, src/map (Qt Quick scene graph).
#   zeroziz_app   URI Zeroziz       the screens and widgets (qml/) and the C++ they show:
#                                   src/ui (window root, fonts, bundled pictures, start-up
#                                   probe, snack queue, layout, the camera pin, clipboard, the
#                                   device position through Qt Positioning), src/theme
#                                   (colour scheme and ThemeProvider: colours are Qt GUI
#                                   types), and assets/. Its qmldir imports the other
#                                   two, so `import Zeroziz` gives a screen every type.
#
# Sources are collected per folder of src/, so a new file needs no edit here. A new folder
# lands in the core unless it is named below: a folder with Qt GUI or Qt Quick code goes into
# ZZ_APP_FOLDERS, or into a module of its own like the map engine's. A new module is a list of
# folders here, added to ZZ_MODULE_FOLDERS, and a zz_add_module() call below. A module built on
# a library of its own lives in a top-level folder with its own CMakeLists.txt, so the library
# joins only that module: the video player (video/, libmpv) and the QR-code scanner (scanner/,
# zxing-cpp and Qt Multimedia).
set(ZZ_MAP_FOLDERS map)
set(ZZ_APP_FOLDERS ui theme)
# Every folder named above; the rest of src/ is the core.
set(ZZ_MODULE_FOLDERS ${ZZ_MAP_FOLDERS} ${ZZ_APP_FOLDERS})

set(ZZ_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)

# Qt 6.4's engine looks for modules in the resources only under this folder (6.5 adds
# /qt/qml), so no program or test needs an extra import path. qmllint and qmlls find the
# modules' qmldir files in the build tree under build/<type>/qml/<URI as a path>.
set(ZZ_QML_RESOURCE_PREFIX /qt-project.org/imports)
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

# zz_folder_sources(VAR folder...): the C++ sources and headers under src/<folder>/.
function(zz_folder_sources var)
    set(files "")
    foreach(folder ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${ZZ_SRC}/${folder}/*.cpp ${ZZ_SRC}/${folder}/*.h ${ZZ_SRC}/${folder}/*.inc)
        list(APPEND files ${found})
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# zz_add_module(TARGET URI SOURCES source... [QML_FILES file...] [IMPORTS uri...]
#               [DEPENDENCIES uri...]): a static library that is the QML module URI, built into
# the folder named after the URI under QT_QML_OUTPUT_DIRECTORY.
# Every header is included from src/ ("l10n/..."); the generated QML type registrations include
# each header by its bare name as well.
function(zz_add_module target uri)
    cmake_parse_arguments(ARG "" "" "SOURCES;QML_FILES;IMPORTS;DEPENDENCIES" ${ARGN})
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
    target_include_directories(${target} PUBLIC ${ZZ_SRC})
    target_include_directories(${target} PRIVATE ${dirs})
endfunction()

file(GLOB ZZ_SRC_ENTRIES CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${ZZ_SRC} ${ZZ_SRC}/*)
set(ZZ_CORE_FOLDERS "")
foreach(entry ${ZZ_SRC_ENTRIES})
    if(IS_DIRECTORY ${ZZ_SRC}/${entry} AND NOT entry IN_LIST ZZ_MODULE_FOLDERS)
        list(APPEND ZZ_CORE_FOLDERS ${entry})
    endif()
endforeach()

zz_folder_sources(ZZ_CORE_SOURCES ${ZZ_CORE_FOLDERS})
zz_folder_sources(ZZ_MAP_SOURCES ${ZZ_MAP_FOLDERS})
zz_folder_sources(ZZ_APP_SOURCES ${ZZ_APP_FOLDERS})
file(GLOB_RECURSE ZZ_QML_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
file(GLOB_RECURSE ZZ_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.jpg
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.svg
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.otf)

zz_add_module(zeroziz_core Zeroziz.Core SOURCES ${ZZ_CORE_SOURCES}
    DEPENDENCIES QtQml)
target_link_libraries(zeroziz_core PUBLIC
    Qt6::Core Qt6::Network Qt6::DBus Qt6::Qml qt6keychain)

zz_add_module(zeroziz_map Zeroziz.Map SOURCES ${ZZ_MAP_SOURCES}
    DEPENDENCIES QtQuick)
target_link_libraries(zeroziz_map PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)

# QML files that are singletons (pragma Singleton) must say so to the module.
set_source_files_properties(qml/Navigator.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
zz_add_module(zeroziz_app Zeroziz SOURCES ${ZZ_APP_SOURCES}
    QML_FILES ${ZZ_QML_FILES}
    IMPORTS Zeroziz.Core Zeroziz.Map
    DEPENDENCIES QtQuick)
# The pictures and fonts keep one address whatever the modules' prefix:
# qrc:/Zeroziz/assets/...
qt_add_resources(zeroziz_app zeroziz_assets PREFIX /Zeroziz FILES ${ZZ_ASSET_FILES})
# Qt Positioning serves the location picker's device position (src/ui) and joins the app only.
find_package(Qt6 6.4 REQUIRED COMPONENTS Positioning)
target_link_libraries(zeroziz_app PUBLIC
    zeroziz_core zeroziz_coreplugin zeroziz_map zeroziz_mapplugin
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Positioning)
