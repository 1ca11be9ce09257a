# Installation of the desktop entry and icon, and the Debian package (cpack -G DEB).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VENDOR "KORVEL developers")
set(CPACK_PACKAGE_CONTACT "KORVEL developers <korvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Resistor colour-code reader in the style of a DOS VGA program")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages (SDL2, libpng, zlib) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
