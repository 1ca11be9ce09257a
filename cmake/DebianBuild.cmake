# The build of the Debian package, made as Debian builds its own: dpkg-buildflags' compiler
# and linker flags, every hardening feature on, in place of the build type's optimisation
# (the deb preset leaves the build type only -DNDEBUG), and the programs stripped as Debian's
# packaging tools strip them (the preset's CMAKE_STRIP).
find_program(KORVEL_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# The value of dpkg-buildflags' flag `flag` (CFLAGS, LDFLAGS...) into `out`.
function(korvel_debian_flags flag out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${KORVEL_DPKG_BUILDFLAGS}
                          --get ${flag}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

korvel_debian_flags(CPPFLAGS cppflags)
korvel_debian_flags(CFLAGS cflags)
korvel_debian_flags(CXXFLAGS cxxflags)
korvel_debian_flags(LDFLAGS ldflags)
set(CMAKE_C_FLAGS "${cppflags} ${cflags}")
set(CMAKE_CXX_FLAGS "${cppflags} ${cxxflags}")
set(CMAKE_EXE_LINKER_FLAGS "${ldflags}")
