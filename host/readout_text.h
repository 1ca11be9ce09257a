#pragma once
// The readout as lines of text, for a terminal screen reader or a braille display beside the
// window, and for korvel-replay's runs compared line by line: the screen is read at steps of
// machine time, and each line whose words changed is told once they have held still, in the
// screen's order, top to bottom. A new screen tells all its lines.
#include <functional>
#include <string>
#include <vector>

#include "host/screen_reading.h"
#include "pc/cycles.h"
#include "pc/video.h"

namespace host {

class ReadoutText {
 public:
  // The program prints a line in pieces ("Red", then " (X 100)"): the words are read this
  // often, and told once they have read the same for kSettle.
  static constexpr pc::Cycles kReadInterval = pc::kTimerHz / 50;
  static constexpr pc::Cycles kSettle = pc::kTimerHz / 25;
  static constexpr const char* kEndLine = "KORVEL has ended.";

  // `tell` gets each line with the machine time it is told at.
  using Teller = std::function<void(pc::Cycles at, const std::string& line)>;
  explicit ReadoutText(Teller tell) : tell_(std::move(tell)) {}

  // Reads the screen when a reading is due by `now`; returns when the next one is.
  pc::Cycles Look(const pc::Video& video, pc::Cycles now);
  // At the end of a run: the lines that had not yet held still are told as they stand.
  void Finish(const pc::Video& video, pc::Cycles now);
  // The program has ended: kEndLine, at the time of the run's end.
  void TellEnd() { tell_(lastLook_, kEndLine); }

 private:
  void Read(const pc::Video& video, pc::Cycles now);
  void TellChanges();

  Teller tell_;
  Screen screen_ = Screen::None, toldScreen_ = Screen::None;
  std::vector<std::string> lines_, toldLines_;  // as last read, as last told
  pc::Cycles since_ = 0;                        // when the lines last read were first read so
  pc::Cycles nextLook_ = 0, lastLook_ = 0;
};

}  // namespace host
