// What every host shares in reading text: UTF-8 decoded strictly.
#include <gtest/gtest.h>

#include <string>

#include "host/keys.h"

namespace {

TEST(DecodeUtf8, TakesWellFormedTextOnly) {
  struct Case {
    std::string text;
    std::optional<std::u32string> characters;
  };
  const Case cases[] = {
      {"", U""},
      {"q", U"q"},
      {"\xc3\xa9", U"\u00e9"},              // é
      {"\xe2\x82\xac!", U"\u20ac!"},        // € then !
      {"\xf0\x9f\x99\x82", U"\U0001f642"},  // four bytes
      {"\xc3", std::nullopt},               // cut short
      {"\xa9", std::nullopt},               // a continuation byte alone
      {"\xc3q", std::nullopt},              // a missing continuation byte
      {"\xc0\xaf", std::nullopt},           // overlong
      {"\xe0\x80\xaf", std::nullopt},       // overlong
      {"\xed\xa0\x80", std::nullopt},       // a surrogate
      {"\xf4\x90\x80\x80", std::nullopt},   // above U+10FFFF
      {"\xff", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DecodeUtf8(c.text), c.characters) << c.text.size() << " bytes";
}

}  // namespace
