#pragma once
// The workbench's colour keys, the same in every live host: a key that picks a colour does what
// a click on that colour's swatch does, the cursor moved there and the left button pressed and
// released, so that a recording holds the move and the click and plays them back as they came.
#include <cstdint>
#include <deque>
#include <optional>

#include "host/screen_reading.h"

namespace host {

// The colour list entry (from 1) that `character` picks on the workbench: the digits 0 to 9 the
// colours of those numbers (entries 1 to 10, Black to White), G Gold, V Silver and N None, in
// either case. No screen of the program reads these keys.
std::optional<int> ColourEntryOfKey(char32_t character);

// The picks that colour keys asked for, handed to the PC one at a time. The workbench reads
// the cursor's place and then the button's presses, so each step waits for the program to
// read the place again: the move, then the click once the program has seen the move, then the
// next move once it has seen the place that the click was at.
class SwatchPicks {
 public:
  void Ask(int entry) { asked_.push_back(entry); }
  void Clear();

  struct Step {
    std::optional<PixelPoint> move;  // the cursor to the swatch
    bool click = false;              // the left button down and up where the cursor is
  };
  // The step due now, given the program's count of position reads so far (the mouse driver's
  // positionReads()); none while the last step awaits its read.
  Step Next(uint64_t positionReads);

 private:
  std::deque<int> asked_;
  bool moved_ = false;                    // the front entry's move was made; its click is next
  std::optional<uint64_t> awaitedReads_;  // the count when the last step was made
};

}  // namespace host
