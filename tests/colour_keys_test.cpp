// The workbench's colour keys: which entry each key picks, and the steps of the picks that
// reach the PC, each waiting for the program to read the cursor's place.
#include "host/colour_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ColourKeys, EachKeyPicksItsEntry) {
  // The list: Black (0) to White (9) as entries 1 to 10, then Gold, Silver and None.
  const std::pair<char32_t, std::optional<int>> cases[] = {
      {U'0', 1},
      {U'4', 5},
      {U'7', 8},
      {U'9', 10},
      {U'g', 11},
      {U'G', 11},
      {U'v', 12},
      {U'V', 12},
      {U'n', 13},
      {U'N', 13},
      {U'f', std::nullopt},
      {U's', std::nullopt},
      {U'q', std::nullopt},
      {U'c', std::nullopt},
      {U' ', std::nullopt},
      {U'\u00b0', std::nullopt},
  };
  for (const auto& [key, entry] : cases) EXPECT_EQ(host::ColourEntryOfKey(key), entry) << uint32_t(key);
}

std::string Describe(const host::SwatchPicks::Step& step) {
  if (step.move) return "move " + std::to_string(step.move->x) + "," + std::to_string(step.move->y);
  if (step.typed) return std::string("type ") + char(step.typed->character);
  return step.click ? "click" : "";
}

constexpr pc::KeyEvent kQ{.character = 'q', .scan = 0x10};

// Two picks, Yellow (entry 5) and Violet (entry 8): each move waits for a read of the place
// before it, each click for a read of the moved place; nothing is due while the program has
// not read the place again. The moves go to the middle of each swatch, below and right of
// the point the workbench picks from.
TEST(ColourKeys, PicksStepOncePerReadOfThePlace) {
  host::SwatchPicks picks;
  EXPECT_EQ(Describe(picks.Next(0)), "");
  picks.Ask(5);
  picks.Ask(8);
  const std::pair<uint64_t, const char*> steps[] = {{0, "move 88,141"}, {0, ""},      {1, "click"}, {1, ""},
                                                    {2, "move 88,189"}, {3, "click"}, {4, ""}};
  for (const auto& [reads, expected] : steps) EXPECT_EQ(Describe(picks.Next(reads)), expected) << reads << " reads";
}

TEST(ColourKeys, ClearedPicksGiveNoStep) {
  host::SwatchPicks picks;
  picks.Ask(1);
  ASSERT_TRUE(picks.Next(0).move);
  EXPECT_TRUE(picks.Clear().empty());
  EXPECT_EQ(Describe(picks.Next(1)), "");
}

// "4q" typed quickly: Q reaches the program only once it has read the place after the
// click, not before the click as if it had been typed first; a key with no pick before it
// is typed at once, and a key waiting when the picks are dropped is handed back.
TEST(ColourKeys, KeysTypedBehindPicksKeepTheirTurn) {
  host::SwatchPicks picks;
  EXPECT_FALSE(picks.TypeBehind(kQ));
  picks.Ask(5);
  EXPECT_TRUE(picks.TypeBehind(kQ));
  picks.Ask(8);
  const std::pair<uint64_t, const char*> steps[] = {{0, "move 88,141"}, {1, "click"},       {1, ""},
                                                    {2, "type q"},      {2, "move 88,189"}, {3, "click"}};
  for (const auto& [reads, expected] : steps) EXPECT_EQ(Describe(picks.Next(reads)), expected) << reads << " reads";
  picks.Ask(1);
  EXPECT_TRUE(picks.TypeBehind(kQ));
  EXPECT_EQ(picks.Clear(), std::vector<pc::KeyEvent>{kQ});
}

}  // namespace
