#pragma once
// Messages quote what came from outside (a settings line, a script line, a file name); on a
// terminal a control character or a stray byte in them would be obeyed (a new title, a
// cleared screen) rather than shown, and an invisible format character (a right-to-left
// override, say) would make a name read as another.
#include <optional>
#include <string>
#include <string_view>

namespace host {

// `text` with each control character (C0, DEL, C1), each invisible format character or line
// and paragraph separator (Unicode's Cf, Zl and Zp), each byte that is not part of valid
// UTF-8, and each backslash written as \xNN, byte by byte; everything else, UTF-8 letters
// included, as it is. A backslash is escaped too, so that a name holding the four characters
// \x1b reads otherwise than one holding ESC.
std::string Printable(std::string_view text);

// The first character of `text` that a file name may not hold because it would not be seen as
// it is (a control, format or separator character, or a byte that is not UTF-8), described as
// "U+000D, a control character"; none when there is none.
std::optional<std::string> HiddenCharacter(std::string_view text);

}  // namespace host
