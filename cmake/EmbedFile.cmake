# cmake -DINPUT=FILE -DOUTPUT=SOURCE -DNAME=IDENTIFIER -P EmbedFile.cmake: writes a C++ source
# that holds the bytes of FILE as host::IDENTIFIER[] and their number as host::IDENTIFIERSize.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n  " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Made at build time from ${name}.
#include <cstddef>

namespace host {

extern const unsigned char ${NAME}[] = {
  ${bytes}
};
extern const std::size_t ${NAME}Size = sizeof(${NAME});

}  // namespace host
")
