# The manual pages korvel(1) and korvel-replay(1): docs/man/*.1.in with the version filled in
# and their tables taken from the Markdown documents, compressed as Debian installs manual
# pages.
find_program(KORVEL_AWK NAMES awk mawk gawk REQUIRED)

set(KORVEL_MAN_TABLES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/korvel-replay.md)
list(JOIN KORVEL_MAN_TABLES " " KORVEL_MAN_TABLE_FILES)
set(KORVEL_MAN_PAGES)
foreach(page korvel.1 korvel-replay.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page}.in @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${KORVEL_AWK} -v "markdown=${KORVEL_MAN_TABLE_FILES}" -f ${CMAKE_SOURCE_DIR}/tools/man-tables.awk
            ${CMAKE_BINARY_DIR}/man/${page}.in > ${CMAKE_BINARY_DIR}/man/${page}
    COMMAND ${KORVEL_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.in ${KORVEL_MAN_TABLES} ${CMAKE_SOURCE_DIR}/tools/man-tables.awk
    COMMENT "Manual page ${page}"
    VERBATIM)
  list(APPEND KORVEL_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(korvel_man_pages ALL DEPENDS ${KORVEL_MAN_PAGES})
install(FILES ${KORVEL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
