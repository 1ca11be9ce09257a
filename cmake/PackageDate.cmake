# CPack reads this as it makes the Debian package. Every date in the package (its files', its
# archive members') is then SOURCE_DATE_EPOCH: the one given, else the last commit's, else the
# change log's latest entry, so that two packages of the same sources are the same to the byte.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_KORVEL_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_KORVEL_SOURCE_DIR}/packaging/changelog" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  endif()
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "korvel: no date for the package: neither git nor dpkg-parsechangelog gave one "
                        "(set SOURCE_DATE_EPOCH)")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
