# The core library holds every line of C++ the program, the CLI, the emulator
# and the tests share, and is also the QML module "Zeroziz" with the screens.
# Sources are collected by folder so that a new file needs no edit here.
file(GLOB_RECURSE ZZ_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*/*.h)
file(GLOB_RECURSE ZZ_QML_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
file(GLOB_RECURSE ZZ_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.jpg
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.svg
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.otf)

# QML files that are singletons (pragma Singleton) must say so to the module.
set_source_files_properties(qml/Navigator.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

qt_add_library(zeroziz_core STATIC ${ZZ_CORE_SOURCES})
qt_add_qml_module(zeroziz_core
    URI Zeroziz
    VERSION 1.0
    QML_FILES ${ZZ_QML_FILES}
    RESOURCES ${ZZ_ASSET_FILES}
    NO_LINT)
target_include_directories(zeroziz_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
# The generated QML type registrations include each header by its bare name.
set(ZZ_CORE_HEADER_DIRS "")
foreach(source ${ZZ_CORE_SOURCES})
    get_filename_component(source_dir ${source} DIRECTORY)
    list(APPEND ZZ_CORE_HEADER_DIRS ${source_dir})
endforeach()
list(REMOVE_DUPLICATES ZZ_CORE_HEADER_DIRS)
target_include_directories(zeroziz_core PRIVATE ${ZZ_CORE_HEADER_DIRS})
target_link_libraries(zeroziz_core PUBLIC
    Qt6::Core Qt6::Gui Qt6::Network Qt6::DBus Qt6::Qml Qt6::Quick Qt6::QuickControls2
    qt6keychain)
