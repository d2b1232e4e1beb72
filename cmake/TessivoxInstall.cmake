# Installing Tessivox: the programs, the shipped folders, and what a Linux
# desktop needs to offer it for sounds and mark files (desktop entry, MIME
# types, theme icons, manual pages), each in its XDG place under the
# prefix. `cmake --build B --target uninstall` removes what was installed;
# `cpack -G DEB` in the build folder makes the Debian package.

include(GNUInstallDirs)

# Folders the program finds relative to its own (see Form/HelpFiles).
set(TESSIVOX_HELP_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tessivox/help)
set(TESSIVOX_PLUGIN_INSTALL_DIR lib/tessivox/plugin)
file(RELATIVE_PATH help_from_bin /p/${CMAKE_INSTALL_BINDIR} /p/${TESSIVOX_HELP_INSTALL_DIR})
file(RELATIVE_PATH plugin_from_bin /p/${CMAKE_INSTALL_BINDIR} /p/${TESSIVOX_PLUGIN_INSTALL_DIR})
target_compile_definitions(tessivox_form PRIVATE
    TESSIVOX_INSTALLED_HELP_DIR="${help_from_bin}"
    TESSIVOX_INSTALLED_PLUGIN_DIR="${plugin_from_bin}")

install(TARGETS tessivox tessivox-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Source/App/help/ DESTINATION ${TESSIVOX_HELP_INSTALL_DIR})
# The plugin folder ships empty, owned by root and writable by nobody else,
# which is what the loader asks of it.
install(DIRECTORY DESTINATION ${TESSIVOX_PLUGIN_INSTALL_DIR}
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)

set(desktop_dir ${CMAKE_SOURCE_DIR}/Source/App/desktop)
install(FILES ${desktop_dir}/tessivox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/tessivox.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${TESSIVOX_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/Source/App/tessivox.1 ${CMAKE_SOURCE_DIR}/Source/Cli/tessivox-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A direct install (no DESTDIR: not a package build, whose package manager
# runs these itself) refreshes the desktop's caches under the prefix, so
# the new types and icons show at once; so does the uninstall.
configure_file(${CMAKE_SOURCE_DIR}/cmake/RefreshDesktopCaches.cmake.in
               ${CMAKE_BINARY_DIR}/RefreshDesktopCaches.cmake @ONLY)
install(CODE "set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
include(\"${CMAKE_BINARY_DIR}/RefreshDesktopCaches.cmake\")")

configure_file(${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake.in ${CMAKE_BINARY_DIR}/Uninstall.cmake @ONLY)
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/Uninstall.cmake
    COMMENT "Removing the files listed in install_manifest.txt")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessivox)
set(CPACK_PACKAGE_VENDOR Norvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for speech and acoustic research")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessivox opens, records or generates sound, shows and edits it with undo, plays it\n"
    "(also at a changed speech rate), marks and labels stretches, and analyses it:\n"
    "spectrograms, power, F0, formants and the short-time spectrum. The command-line\n"
    "tool tessivox-cli runs the same engine for batch work and scripting.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Norvale Tessivox team <tessivox@norvale.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs' own links (the X11 platform plugin
# ships in libqt6gui6, the SVG image plugins in libqt6svg6, both linked).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows speak Japanese: without a Japanese font they show boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "hicolor-icon-theme, fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
# Japanese texts of the standard buttons; the browser for the guide.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
