// Outside text in messages: what a terminal would obey is shown as \xNN, the rest as it is.
#include "host/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A backslash passes through unchanged, so the shown form cannot be turned back into the original
// bytes. U+009B is valid UTF-8 yet still escaped, byte by byte, because it is a control.
TEST(Printable, EscapesControlsAndBytesThatAreNotUtf8) {
  struct Case {
    std::string text, shown;
  };
  // Literals are split after \x9b because a hex escape would also take in the following digit 2.
  // The nul row passes its length, 3 + 1 + 3 = 7, since a plain literal would end at the zero
  // byte.
  const Case cases[] = {
      {"plain words, a quote ' and \\", "plain words, a quote ' and \\"},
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
  };
  for (const Case& c : cases) EXPECT_EQ(host::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
