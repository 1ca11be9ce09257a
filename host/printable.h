#pragma once
// Messages quote what came from outside (a settings line, a script line, a file name); on a
// terminal a control character or a stray byte in them would be obeyed (a new title, a
// cleared screen) rather than shown.
#include <string>
#include <string_view>

namespace host {

// `text` with each control character (C0, DEL, C1) and each byte that is not part of valid
// UTF-8 written as \xNN; everything else, UTF-8 letters included, as it is.
std::string Printable(std::string_view text);

}  // namespace host
