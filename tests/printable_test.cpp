// Outside text in messages: what a terminal would obey or not show is shown as \xNN, the rest
// as it is.
#include "host/printable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Printable, EscapesControlsAndBytesThatAreNotUtf8) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain words, a quote ' and \"", "plain words, a quote ' and \""},
      // A backslash typed is escaped, so that it never reads as an escape of a byte received.
      {"typed \\x1b, received \x1b", "typed \\x5cx1b, received \\x1b"},
      {"\x1b]0;PWNED\x07\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
      {"tab\there\nnew line\r", "tab\\x09here\\x0anew line\\x0d"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xa8", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xa8"},
      {"\xc2\x9b"
       "2J, a C1 CSI",
       "\\xc2\\x9b2J, a C1 CSI"},
      {"\x9b"
       "2J, a raw CSI byte",
       "\\x9b2J, a raw CSI byte"},
      {"latin-1 caf\xe9!", "latin-1 caf\\xe9!"},
      {"overlong \xc0\xaf, surrogate \xed\xa0\x80", "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
      {"cut short \xe2\x82", "cut short \\xe2\\x82"},
      // Invisible format characters and separators: a right-to-left override makes
      // "ok<RLO>gnp.exe" read "okexe.png"; the rest hide or move text as they please.
      {"ok\u202egnp.exe", "ok\\xe2\\x80\\xaegnp.exe"},
      {"rlm\u200f lrm\u200e zwsp\u200b bom\ufeff shy\u00ad",
       "rlm\\xe2\\x80\\x8f lrm\\xe2\\x80\\x8e zwsp\\xe2\\x80\\x8b bom\\xef\\xbb\\xbf shy\\xc2\\xad"},
      {"line\u2028para\u2029isolate\u2066tag\U000e0041",
       "line\\xe2\\x80\\xa8para\\xe2\\x80\\xa9isolate\\xe2\\x81\\xa6tag\\xf3\\xa0\\x81\\x81"},
      // Their neighbours are shown: a hair space, per mille, and two unassigned codes beside them.
      {"\u200a \u2030 \u2065 \U000e0080", "\u200a \u2030 \u2065 \U000e0080"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::Printable(c.text), c.shown) << c.shown;
}

TEST(Printable, NamesTheFirstCharacterAFileNameMayNotHold) {
  struct Case {
    std::string name, hidden;  // `hidden` empty: none
  };
  const Case cases[] = {
      {"shots/caf\u00e9 \\ 1.png", ""},
      {"a\rb.png", "U+000D, a control character"},
      {"a\nb\x7f.png", "U+000A, a control character"},
      {"a\u0085.png", "U+0085, a control character"},
      {"ok\u202egnp.exe", "U+202E, an invisible format character"},
      {"tag\U000e0041.png", "U+E0041, an invisible format character"},
      {"a\u2028b.png", "U+2028, a line or paragraph separator"},
      {"a\u2029b.png", "U+2029, a line or paragraph separator"},
      {"caf\xe9.png", "the byte 0xE9, not UTF-8"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> hidden = host::HiddenCharacter(c.name);
    EXPECT_EQ(hidden.value_or(""), c.hidden) << host::Printable(c.name);
  }
}

}  // namespace
