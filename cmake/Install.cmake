# What `cmake --install` puts where, and so what the packages hold (cmake/Packaging.cmake):
# the program and zeroziz-cli, and around them what the system needs to show the program as a
# desktop program. The QML modules, pictures and fonts of the program are compiled into it
# as resources (cmake/Modules.cmake), so no QML of ours is installed; Qt's own QML modules,
# plugins and translations come from the system (Linux) or are copied beside the program by
# windeployqt (Windows). The cloud emulator is a test tool and is not installed.
include(GNUInstallDirs)

set(ZZ_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(ZZ_APP_ID io.zeroziz.Native)
set(ZZ_PACKAGE_NAME zeroziz)
# The project's web address: the metainfo's home page and screenshots.
set(ZEROZIZ_WEBSITE "https://zeroziz.io" CACHE STRING "The project's web address")

install(TARGETS zeroziz zeroziz-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
    # The icon of the .exe (Explorer, the Start menu, the window) and its version resource.
    configure_file(${ZZ_PACKAGING_DIR}/windows/zeroziz.rc.in
        ${CMAKE_BINARY_DIR}/packaging/zeroziz.rc @ONLY)
    target_sources(zeroziz PRIVATE ${CMAKE_BINARY_DIR}/packaging/zeroziz.rc)
    # A window program: no console opens beside it.
    set_target_properties(zeroziz PROPERTIES WIN32_EXECUTABLE TRUE)

    # Qt's libraries, plugins, translations and the QML modules the screens import, beside
    # the program. windeployqt finds the imports in the QML sources: ours are compiled in.
    find_program(ZZ_WINDEPLOYQT windeployqt HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}
        REQUIRED)
    install(CODE "
execute_process(
    COMMAND \"${ZZ_WINDEPLOYQT}\" --no-compiler-runtime
        --qmldir \"${CMAKE_SOURCE_DIR}/qml\" --qmldir \"${CMAKE_SOURCE_DIR}/video/qml\"
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zeroziz>\"
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zeroziz-cli>\"
    COMMAND_ECHO STDOUT
    COMMAND_ERROR_IS_FATAL ANY)
")
    # The C++ run-time of the compiler (MSVC's DLLs) beside the program.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    include(InstallRequiredSystemLibraries)
    # The libraries that are not Qt's (libmpv, QtKeychain, zxing-cpp, OpenSSL), from the
    # folders named here (Qt's own, copied again, are the same files); never the system's.
    set(ZEROZIZ_RUNTIME_DLL_DIRS "" CACHE STRING
        "Folders (forward slashes) holding the DLLs of libmpv, QtKeychain, zxing-cpp, OpenSSL")
    # libmpv is opened by name when a video starts (video/MpvLibrary), so no import names it:
    # its DLL is found here by the names the player tries, and joins with what it needs.
    string(REPLACE "," ";" zz_mpv_names "${ZZ_MPV_LIBRARY_NAMES}")
    find_file(ZZ_MPV_DLL NAMES ${zz_mpv_names} PATHS ${ZEROZIZ_RUNTIME_DLL_DIRS} NO_DEFAULT_PATH)
    if(NOT ZZ_MPV_DLL)
        message(WARNING "No ${ZZ_MPV_LIBRARY_NAMES} in ZEROZIZ_RUNTIME_DLL_DIRS: the installed "
            "program will play no video")
        set(ZZ_MPV_DLL "")
    else()
        install(FILES ${ZZ_MPV_DLL} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
    install(CODE "
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:zeroziz>\" \"$<TARGET_FILE:zeroziz-cli>\"
    LIBRARIES ${ZZ_MPV_DLL}
    RESOLVED_DEPENDENCIES_VAR zz_resolved
    UNRESOLVED_DEPENDENCIES_VAR zz_unresolved
    DIRECTORIES ${ZEROZIZ_RUNTIME_DLL_DIRS} \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}\"
    PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
    POST_EXCLUDE_REGEXES \"[Ss][Yy][Ss][Tt][Ee][Mm]32\" \"[Ww][Ii][Nn][Ss][Xx][Ss]\")
foreach(zz_dll IN LISTS zz_resolved)
    file(INSTALL \"\${zz_dll}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
endforeach()
if(zz_unresolved)
    message(WARNING \"Not found for the installation: \${zz_unresolved}\")
endif()
")
    install(FILES ${ZZ_PACKAGING_DIR}/copyright DESTINATION . RENAME COPYRIGHT.txt)
elseif(UNIX AND NOT APPLE)
    # The menu entry, the icon in the hicolor theme, the software centre's description.
    install(FILES ${ZZ_PACKAGING_DIR}/linux/${ZZ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 24 32 48 64 128 256 512)
        install(FILES ${ZZ_PACKAGING_DIR}/icons/${size}x${size}/${ZZ_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${ZZ_PACKAGING_DIR}/icons/${ZZ_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    configure_file(${ZZ_PACKAGING_DIR}/linux/${ZZ_APP_ID}.metainfo.xml.in
        ${CMAKE_BINARY_DIR}/packaging/${ZZ_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZZ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The manual page, compressed as Debian keeps them.
    configure_file(${ZZ_PACKAGING_DIR}/linux/zeroziz-cli.1.in
        ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1 @ONLY)
    find_program(ZZ_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1.gz
        COMMAND ${ZZ_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1
        COMMENT "Compressing the manual page of zeroziz-cli")
    add_custom_target(zeroziz_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/zeroziz-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # Who made what is bundled, and under which licence: the program's own work, the Inter
    # typeface and the login photograph it embeds.
    install(FILES ${ZZ_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZZ_PACKAGE_NAME})
endif()
