#pragma once
// How far a run of korvel-replay has come, for the person watching a long one: the machine
// time done of the script's whole, and for a film its frames and megabytes, on one line of a
// terminal redrawn in place. Nothing shows during the first second, so that a short run
// prints nothing, and the line is erased at the end. It never goes to the log.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/cycles.h"

namespace host {

class GifMovie;

// "machine time 1834.2 s of 3600.0 s (50%)", and ", 91234 frames, 512.3 MB" for a film.
std::string ProgressLine(pc::Cycles done, pc::Cycles total, const GifMovie* movie);

class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kQuietFor = std::chrono::seconds(1);
  static constexpr Clock::duration kRedrawEvery = std::chrono::milliseconds(200);
  // How often, in machine time, the run is to tell where it is.
  static constexpr pc::Cycles kAskEvery = pc::kTimerHz / 10;

  // Shows the progress of a run of `total` machine time on `terminal`, from `start` on.
  Progress(std::FILE* terminal, pc::Cycles total, Clock::time_point start);
  ~Progress() { Erase(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The run has reached machine time `now` at wall time `wall`.
  void Reached(pc::Cycles now, const GifMovie* movie, Clock::time_point wall);
  // Takes the line off the terminal, if it is there.
  void Erase();

 private:
  std::FILE* terminal_;
  pc::Cycles total_;
  Clock::time_point next_;  // when the line may next be drawn
  bool shown_ = false;
};

}  // namespace host
