// Random drawing macros, number texts and script lines: each either works or is refused with
// one of the messages its reader documents, and blanks and letter case mean nothing where the
// reader says they are skipped or taken in either case. The seeds are fixed, so a failure
// names a case that can be run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/script/script.h"
#include "pc/pc.h"
#include "screen/display.h"
#include "screen/draw_macro.h"
#include "screen/numbers.h"
#include "screen/service_state.h"
#include "tests/support/test_machine.h"

namespace {

class RandomText {
 public:
  explicit RandomText(uint64_t seed) : random_(seed) {}

  size_t Below(size_t n) { return size_t(random_() % n); }
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    return choices[Below(N)];
  }

  // A number as the readers see them: mostly short, now and then far too long.
  std::string Digits() {
    const size_t count = OneIn(20) ? 1 + Below(12) : 1 + Below(3);
    std::string digits;
    for (size_t i = 0; i < count; ++i) digits += char('0' + Below(10));
    return digits;
  }
  std::string SignedNumber() { return OneOf({"", "", "+", "-"}) + Digits(); }
  std::string Bytes(size_t maxLength) {
    std::string bytes(Below(maxLength + 1), '\0');
    for (char& c : bytes) c = char(Below(256));
    return bytes;
  }

  // `text` with blanks of the given kinds put between its characters from position `from`
  // on, and its letters in random case.
  std::string Scrambled(const std::string& text, const std::string& blanks, size_t from) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (i >= from && OneIn(3)) out += blanks[Below(blanks.size())];
      const char c = text[i];
      out += (c >= 'a' && c <= 'z' && OneIn(2)) ? char(c - 32) : (c >= 'A' && c <= 'Z' && OneIn(2)) ? char(c + 32) : c;
    }
    return out;
  }

 private:
  std::mt19937_64 random_;
};

// What a reader made of a text: nothing went wrong, or the message it stopped with.
using Outcome = std::optional<std::string>;

// ---- Drawing macros ----------------------------------------------------------------------

// Mostly commands that draw, with now and then one that is refused: an unknown letter, a
// missing number or comma, a number out of its range.
std::string RandomMacro(RandomText& r) {
  if (r.OneIn(10)) return r.Bytes(40);
  std::string macro;
  for (size_t n = 1 + r.Below(8); n > 0; --n) {
    const std::string command =
        r.OneIn(40) ? r.OneOf({"T", "X", "Q", ",", "7", "TB"})
                    : r.OneOf({"U", "D", "L", "R", "E", "F", "G", "H", "M", "B", "N", "C", "S", "A", "TA", "P"});
    macro += command;
    const bool wrong = r.OneIn(40);
    if (command == "M") {
      macro += r.SignedNumber() + (wrong ? "" : "," + r.SignedNumber());
    } else if (command == "P") {
      macro += std::to_string(r.Below(16)) + (wrong ? "" : "," + std::to_string(r.Below(16)));
    } else if (command == "C") {
      macro += wrong ? "" : std::to_string(r.Below(16));
    } else if (command == "S") {
      macro += wrong ? r.OneOf({"0", "256", ""}) : std::to_string(1 + r.Below(16));
    } else if (command == "A") {
      macro += wrong ? "4" : std::to_string(r.Below(4));
    } else if (command == "TA") {
      macro += wrong ? r.OneOf({"361", "-361"}) : std::to_string(int(r.Below(721)) - 360);
    } else if (!r.OneIn(4)) {
      macro += r.SignedNumber();
    }
  }
  return macro;
}

struct MacroResult {
  Outcome outcome;
  std::vector<uint8_t> pixels;
  screen::Point pen;
  bool operator==(const MacroResult&) const = default;
};

// Runs the macro on a fresh workbench screen with the pen in the middle.
MacroResult RunMacro(const std::string& macro) {
  testing_support::TestMachine m;
  screen::SetScreenMode(12);
  screen::SetTextGrid(80, 60);
  MacroResult result;
  try {
    screen::RunDrawMacro(macro);
  } catch (const pc::FatalError& e) {
    result.outcome = e.what();
  }
  const auto pixels = m.pc.video.pixels();
  result.pixels.assign(pixels.begin(), pixels.end());
  result.pen = screen::Display().lastPoint;
  return result;
}

TEST(RandomInputs, MacrosRunOrStopWithTheirErrorsWhateverTheirBlanksAndCase) {
  const std::set<std::string> documented = {"Illegal function call", "Overflow", "Out of memory"};
  RandomText r(20240611);
  int stopped = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string macro = RandomMacro(r);
    const MacroResult plain = RunMacro(macro);
    if (plain.outcome) {
      ++stopped;
      EXPECT_TRUE(documented.contains(*plain.outcome)) << "macro '" << macro << "' stopped with " << *plain.outcome;
    }
    const std::string scrambled = r.Scrambled(macro, " \t", 0);
    EXPECT_TRUE(RunMacro(scrambled) == plain) << "'" << macro << "' and '" << scrambled << "' differ";
  }
  // Both ways out are taken often enough for the comparison above to mean something.
  EXPECT_GT(stopped, 150);
  EXPECT_LT(stopped, 1350);
}

// ---- Number texts ------------------------------------------------------------------------

std::string RandomNumberText(RandomText& r) {
  if (r.OneIn(10)) return r.Bytes(30);
  std::string text = r.OneOf({"", "", "+", "-", "x", "."});
  if (!r.OneIn(5)) text += r.Digits();
  if (r.OneIn(2)) text += "." + (r.OneIn(3) ? "" : r.Digits());
  if (r.OneIn(2))
    text += r.OneOf({"e", "E", "d", "D"}) + std::string(r.OneOf({"", "+", "-"})) +
            (r.OneIn(8) ? std::string(1 + r.Below(5), '9') : r.Digits());
  if (r.OneIn(3)) text += r.OneOf({" K", "5", ",3", "e", "-"});
  return text;
}

Outcome ParseOutcome(const std::string& text, double& value) {
  try {
    value = screen::ParseNumber(text);
    return std::nullopt;
  } catch (const pc::FatalError& e) {
    return e.what();
  }
}

TEST(RandomInputs, NumberTextsParseOrOverflowWhateverTheirInnerBlanksAndCase) {
  testing_support::TestMachine m;
  RandomText r(77);
  int overflows = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomNumberText(r);
    double value = 0;
    const Outcome outcome = ParseOutcome(text, value);
    if (outcome) {
      ++overflows;
      EXPECT_EQ(*outcome, "Overflow") << "'" << text << "'";
      continue;
    }
    // Blanks before the number are skipped too, but a carriage return there is not: the
    // blanks go in after the first character that is not a blank.
    const std::string scrambled = r.Scrambled(text, " \t\n\r", text.find_first_not_of(" \t\n") + 1);
    double again = 0;
    EXPECT_EQ(ParseOutcome(scrambled, again), std::nullopt) << "'" << scrambled << "'";
    EXPECT_EQ(again, value) << "'" << text << "' and '" << scrambled << "'";
  }
  EXPECT_GT(overflows, 0);
}

// ---- Script lines ------------------------------------------------------------------------

// Mostly good lines, with now and then a bad word, a word too many or too few, binary bytes
// or a line too long.
std::string RandomScriptLine(RandomText& r) {
  if (r.OneIn(40)) {
    std::string bytes = r.Bytes(20);
    std::replace(bytes.begin(), bytes.end(), '\n', '~');  // one line stays one line
    return bytes;
  }
  if (r.OneIn(80)) return std::string(990 + r.Below(20), 'w');
  std::string line;
  switch (r.Below(8)) {
    case 0:
      line = std::string("wait ") + r.OneOf({"1s", "250ms", "1.5s", "3ms"});
      break;
    case 1:
      line = std::string("key ") + r.OneOf({"q", "Q", "Alt+x", "Ctrl+Left", "F12", "Shift+Tab", "+", ";"});
      break;
    case 2:
      line = "mouse " + std::to_string(r.Below(700)) + " " + std::to_string(int(r.Below(100)) - 50);
      break;
    case 3:
      line = std::string(r.OneOf({"press", "release", "click"})) + " " + r.OneOf({"left", "right"});
      break;
    case 4:
      line = "shot a.png";
      break;
    case 5:
      line = r.OneOf({"", "# a comment", "   "});
      break;
    default:
      line = std::string("\t") + r.OneOf({"wait 2s", "key Esc", "click left"}) + "  ";
      break;
  }
  if (r.OneIn(6)) {
    line += std::string(" ") +
            r.OneOf({"1s", "-1s", "1", "ms", "F13", "Shift+", "middle", "ten", "1e3", "99999", "no/such/dir/a.png"});
  } else if (r.OneIn(15)) {
    line = r.OneOf({"jump 3", "wait", "key", "mouse 1", "press", "wait 1.5.2s", "key Hyper", "mouse 1 x"});
  }
  return line;
}

Outcome ScriptOutcome(const std::string& script) {
  std::istringstream in(script);
  try {
    host::CheckScript(in, "random");
    return std::nullopt;
  } catch (const host::ScriptError& e) {
    return e.what();
  }
}

TEST(RandomInputs, ABadScriptIsRefusedAtItsFirstBadLineWithThatLinesMessage) {
  RandomText r(5);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> lines;
    std::string script;
    for (size_t n = 1 + r.Below(6); n > 0; --n) {
      lines.push_back(RandomScriptLine(r));
      script += lines.back() + "\n";
    }
    const Outcome outcome = ScriptOutcome(script);
    if (!outcome) continue;
    ++refused;
    // The first line that is refused on its own is the one named, with the same words.
    size_t bad = 0;
    Outcome alone;
    while (bad < lines.size() && !(alone = ScriptOutcome(lines[bad] + "\n"))) ++bad;
    ASSERT_LT(bad, lines.size()) << "refused, but no line is bad on its own:\n" << script << *outcome;
    const std::string message = alone->substr(std::string("random:1:").size());
    EXPECT_EQ(*outcome, "random:" + std::to_string(bad + 1) + ":" + message) << script;
    EXPECT_EQ(outcome->find('\n'), std::string::npos) << *outcome;
  }
  EXPECT_GT(refused, 300);
  EXPECT_LT(refused, 2700);
}

}  // namespace
