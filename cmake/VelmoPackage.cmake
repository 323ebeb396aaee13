# Installation in the usual places of a Linux system, and the Debian
# package made from it (cpack -G DEB):
#   bin/velmo                                   the program
#   share/velmo/vhelp.hlp                       its help file (found from the
#                                               program as ../share/velmo/)
#   share/doc/velmo/examples/                   the example models
#   share/man/man1/velmo.1                      the manual page
#   share/applications/velmo.desktop            the desktop menu entry
#   share/icons/hicolor/scalable/apps/velmo.svg its icon
#   share/bash-completion/completions/velmo     bash completion
# The screen font is built into the program, so no font file is installed.
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
configure_file(${packaging}/velmo.1.in ${PROJECT_BINARY_DIR}/velmo.1 @ONLY)

install(TARGETS velmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(velmo_help_file GLOBAL PROPERTY VELMO_HELP_FILE)
install(FILES ${velmo_help_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_BINARY_DIR}/velmo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/velmo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/velmo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/velmo.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME velmo)

set(CPACK_PACKAGE_NAME velmo)
set(CPACK_PACKAGE_VENDOR "VELMO developers")
set(CPACK_PACKAGE_CONTACT "VELMO developers <velmo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simulator of dynamic systems for control engineers")
set(CPACK_PACKAGE_DESCRIPTION
    "Models of named blocks (transfer functions, integrators, relays, backlash, friction, "
    "delays, tables, generators, robot-arm dynamics) in a small model language, a fixed-step "
    "engine, graph windows, frequency analysis, parameter studies, a calculator and printing, "
    "in a full-screen desktop in English and Russian, and a batch mode for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The runtime packages of the libraries the program links (SDL2, libpng,
# zlib, the C and C++ libraries), with their versions, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
