/*
 * Copies text, writing control characters and bytes that are not well-formed UTF-8 as \xNN
 * escapes.
 */
#include "host/printable.h"

#include <cstdio>
#include <optional>

#include "host/keys.h"

namespace host {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) {
    // Backslash, x, two digits and the terminator.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(static_cast<unsigned char>(byte)));
    out += escaped;
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t length = 1; !text.empty(); text.remove_prefix(length)) {
    const std::optional<char32_t> c = DecodeUtf8Character(text, length);
    // After a bad sequence only one byte is escaped, and decoding tries again at the next.
    if (!c) length = 1;
    if (!c || IsControl(*c))
      AppendEscaped(out, text.substr(0, length));
    else
      out.append(text.substr(0, length));
  }
  return out;
}

}  // namespace host
