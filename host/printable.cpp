/*
 * Walks a text one UTF-8 character at a time and judges each with HiddenKind. Both public
 * functions share that test, so what HiddenCharacter reports is also what Printable escapes; the
 * backslash is the one addition, escaped but not reported.
 */
#include "host/printable.h"

#include <algorithm>
#include <iterator>

#include "host/keys.h"
#include "host/number_text.h"

namespace host {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

// Unicode 15.1's format characters (Cf) and its line and paragraph separators (Zl, Zp):
// shown as nothing, or turning the text that follows around.
struct CodeRange {
  char32_t first, last;
};
// Kept in ascending order without overlaps, as the binary search in IsInvisible needs.
constexpr CodeRange kInvisible[] = {
    {0xad, 0xad},       {0x600, 0x605},     {0x61c, 0x61c},     {0x6dd, 0x6dd},     {0x70f, 0x70f},
    {0x890, 0x891},     {0x8e2, 0x8e2},     {0x180e, 0x180e},   {0x200b, 0x200f},   {0x2028, 0x202e},
    {0x2060, 0x2064},   {0x2066, 0x206f},   {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd},
    {0x110cd, 0x110cd}, {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
    {0xe0020, 0xe007f},
};

bool IsInvisible(char32_t c) {
  // Finds the first range that does not end before c; c is inside only if that range has also
  // begun. 0x606 lands on the range at 0x61c, which starts later, so it is not invisible.
  const auto* range = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), c,
                                       [](const CodeRange& r, char32_t code) { return r.last < code; });
  return range != std::end(kInvisible) && range->first <= c;
}

// What a hidden character is, or null for one that is shown as it is.
const char* HiddenKind(char32_t c) {
  if (IsControl(c)) return "a control character";
  // Tested before IsInvisible, whose table holds these two as well and would name them less
  // precisely.
  if (c == 0x2028 || c == 0x2029) return "a line or paragraph separator";
  if (IsInvisible(c)) return "an invisible format character";
  return nullptr;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  // Through unsigned char, so that byte 0xe2 gives \xe2 even where char is signed.
  for (const char byte : bytes) out.append("\\x").append(HexText(static_cast<unsigned char>(byte), 2));
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t length = 1; !text.empty(); text.remove_prefix(length)) {
    const std::optional<char32_t> c = DecodeUtf8Character(text, length);
    // A bad byte is stepped over alone, so decoding resumes at the very next one.
    if (!c) length = 1;
    if (!c || *c == '\\' || HiddenKind(*c))
      AppendEscaped(out, text.substr(0, length));
    else
      out.append(text.substr(0, length));
  }
  return out;
}

std::optional<std::string> HiddenCharacter(std::string_view text) {
  for (size_t length = 1; !text.empty(); text.remove_prefix(length)) {
    const std::optional<char32_t> c = DecodeUtf8Character(text, length);
    if (!c) return "the byte 0x" + HexText(static_cast<unsigned char>(text[0]), 2, true) + ", not UTF-8";
    if (const char* kind = HiddenKind(*c)) return "U+" + HexText(unsigned(*c), 4, true) + ", " + kind;
  }
  return std::nullopt;
}

}  // namespace host
