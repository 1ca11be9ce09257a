# Installation of the desktop entry, icon, AppStream metadata and package documents, and the
# Debian package (cpack -G DEB).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# AppStream metadata, named by its component id.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.example.korvel.metainfo.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The change log, compressed as Debian keeps it.
find_program(KORVEL_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${KORVEL_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(korvel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
# One package: the one built as Debian builds its own, which lintian finds nothing in.
if(KORVEL_DEBIAN_PACKAGE)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDate.cmake)
  set(CPACK_KORVEL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
else()
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/RefuseUncheckedPackage.cmake)
endif()
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VENDOR "KORVEL developers")
# The project has no public mail address yet: one at the reserved domain example.org stands in
# (as in the AppStream id), which is well formed and can never reach anyone else.
set(CPACK_PACKAGE_CONTACT "KORVEL developers <korvel@korvel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Resistor colour-code reader in the style of a DOS VGA program")
# The extended description, in lines short enough for lintian (at most 80 characters).
set(CPACK_PACKAGE_DESCRIPTION "KORVEL reads a four-band resistor by its colours. On its workbench you click,
band by band, the colours of the resistor in a list; KORVEL paints each band
on a drawn resistor, names the colour and its meaning, and shows the
resistance with its tolerance.

It runs on a stand-in for the PC it was written for, exact to the pixel, in
an SDL window. The package also holds korvel-replay, which runs the same
program without a window on a machine clock, driven by a script, for tests
and pictures.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_STRIP_FILES ON)
# The shared libraries' packages (SDL2, libpng, zlib, wayland-client) become the package's
# dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
