# The code page 437 fonts are built into the binary from PSF files at build time.
# By default they come from Debian's console-data; other PSF files can be named here.
find_file(KORVEL_FONT_8X16 default8x16.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH
          DOC "PSF font (8x16, code page 437 order)")
find_file(KORVEL_FONT_8X8 cp865-8x8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH
          DOC "PSF font (8x8, code page 865 order)")
find_file(KORVEL_FONT_8X8_PATCH cp850-8x8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH
          DOC "PSF font (8x8) from which the glyphs 155, 157 and 175 of code page 437 are taken")
foreach(font KORVEL_FONT_8X16 KORVEL_FONT_8X8 KORVEL_FONT_8X8_PATCH)
  if(NOT ${font})
    message(FATAL_ERROR "${font} not found: install Debian's console-data or set ${font} to a PSF file")
  endif()
endforeach()

# The generator runs on the build machine; a cross build (the web page) names a native one.
set(KORVEL_FONT_GENERATOR "" CACHE FILEPATH "A native korvel-fontgen to use instead of building one")
if(NOT KORVEL_FONT_GENERATOR)
  find_package(ZLIB REQUIRED)
  add_executable(korvel-fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp)
  target_link_libraries(korvel-fontgen PRIVATE ZLIB::ZLIB)
  set(fontgen $<TARGET_FILE:korvel-fontgen>)
  set(fontgen_dep korvel-fontgen)
else()
  set(fontgen ${KORVEL_FONT_GENERATOR})
  set(fontgen_dep ${KORVEL_FONT_GENERATOR})
endif()

set(KORVEL_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/fonts.cpp)
add_custom_command(
  OUTPUT ${KORVEL_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${fontgen} --out ${KORVEL_FONT_SOURCE}
          --font16 ${KORVEL_FONT_8X16} --font8 ${KORVEL_FONT_8X8}
          --patch8 ${KORVEL_FONT_8X8_PATCH} 189:155 190:157 175:175
  DEPENDS ${fontgen_dep} ${KORVEL_FONT_8X16} ${KORVEL_FONT_8X8} ${KORVEL_FONT_8X8_PATCH}
  COMMENT "Generating the code page 437 font tables"
  VERBATIM)
