#pragma once
// The workbench's colour keys, the same in every live host: a key that picks a colour does what
// a click on that colour's swatch does, the cursor moved there and the left button pressed and
// released, so that a recording holds the move and the click and plays them back as they came.
#include <cstdint>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "host/screen_reading.h"
#include "pc/keyboard.h"

namespace host {

// The colour list entry (from 1) that `character` picks on the workbench: the digits 0 to 9 the
// colours of those numbers (entries 1 to 10, Black to White), G Gold, V Silver and N None, in
// either case. No screen of the program reads these keys.
std::optional<int> ColourEntryOfKey(char32_t character);

// The picks that colour keys asked for, handed to the PC one at a time. The workbench reads
// the cursor's place and then the button's presses, so each step waits for the program to
// read the place again: the move, then the click once the program has seen the move, then the
// next move once it has seen the place that the click was at. A key typed while picks are
// still to come waits behind them, so that the program reads it after them, as it was typed.
class SwatchPicks {
 public:
  void Ask(int entry) { asked_.emplace_back(entry); }
  bool empty() const { return asked_.empty(); }
  // Keeps `typed` for its turn when picks are still to come; false when none are, and the key
  // may be typed at once.
  bool TypeBehind(const pc::KeyEvent& typed);
  // Drops the picks still to come, and hands back the keys typed behind them, in order.
  std::vector<pc::KeyEvent> Clear();

  struct Step {
    std::optional<Point> move;          // the cursor to the swatch
    bool click = false;                 // the left button down and up where the cursor is
    std::optional<pc::KeyEvent> typed;  // a key typed behind the picks before it
  };
  // The step due now, given the program's count of position reads so far (the mouse driver's
  // positionReads()); none while the last step awaits its read.
  Step Next(uint64_t positionReads);

 private:
  std::deque<std::variant<int, pc::KeyEvent>> asked_;  // colour list entries and typed keys
  bool moved_ = false;                                 // the front entry's move was made; its click is next
  std::optional<uint64_t> awaitedReads_;               // the count when the last step was made
};

}  // namespace host
