// Text services: their results, the 32767-character limit and the refused arguments.
#include "screen/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/pc.h"
#include "tests/support/test_machine.h"

namespace {

using namespace screen;

// Positions count from 1 and a length past the end is cut, so 32767 means the rest; starting one
// past the end gives an empty text.
TEST(Text, ResultsOfTheServices) {
  EXPECT_EQ(SubText(" 0", 2, 32767), "0");
  EXPECT_EQ(SubText("abc", 4, 1), "");
  EXPECT_EQ(SubText("abc", 2, 32767), "bc");
  EXPECT_EQ(SubText("abc", 1, 0), "");
  EXPECT_EQ(SubText("abcdef", 2, 3), "bcd");
  EXPECT_EQ(ConcatText("ab", "cd"), "abcd");
  EXPECT_EQ(CharText(234), "\xea");
  // Built by length because the literal "\0" would convert to an empty string.
  EXPECT_EQ(CharText(0), std::string(1, '\0'));
  EXPECT_EQ(RepeatChar(3, 32), "   ");
  // 256 + 65 is 321, whose low 8 bits are 65, the code of A.
  EXPECT_EQ(RepeatChar(2, 256 + 65), "AA") << "only the low 8 bits count";
  EXPECT_EQ(RepeatChar(0, 65), "");
  EXPECT_EQ(TextLength(std::string(32767, 'x')), 32767);
}

// The byte \xe9 is 233 and z is 122, so the unsigned order is Greater; as a signed char it would
// be -23 and come first. A text that is a prefix of another is Less.
TEST(Text, CompareTextOrdersBytesAsUnsigned) {
  const struct {
    const char *a, *b;
    Order order;
  } cases[] = {
      {"", "", Order::Equal},         {"q", "Q", Order::Greater},    {"Q", "q", Order::Less},
      {"ab", "abc", Order::Less},     {"abc", "ab", Order::Greater}, {"\xe9", "z", Order::Greater},
      {"same", "same", Order::Equal},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareText(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(Text, RefusedArgumentsStopWithIllegalFunctionCall) {
  testing_support::TestMachine m;
  const std::string longest(32767, 'x');
  const std::function<void()> refused[] = {
      [&] { ConcatText(longest, "y"); }, [] { CharText(256); },         [] { CharText(-1); },
      [] { SubText("abc", 0, 1); },      [] { SubText("abc", 1, -1); }, [] { RepeatChar(-1, 32); },
  };
  for (const auto& call : refused) {
    try {
      call();
      // This does not end the test, so one accepted call does not hide the results of those after
      // it.
      ADD_FAILURE() << "not refused";
    } catch (const pc::FatalError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call");
    }
  }
  EXPECT_EQ(ConcatText(std::string(32766, 'x'), "y").size(), 32767u) << "the limit itself is allowed";
}

}  // namespace
