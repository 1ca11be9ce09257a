#pragma once
// The PC the program runs on: clock, video memory, keyboard, mouse driver, time of day,
// console bell and program end, all driven by machine time.
#include <stdexcept>
#include <string>

#include "pc/clock.h"
#include "pc/costs.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace pc {

inline constexpr int kHundredthsPerDay = 8640000;

struct MachineConfig {
  bool mouseInstalled = true;
  int startTimeOfDay = 12 * 360000;  // hundredths of a second since midnight
};

// The program returns to the operating system with an exit code.
struct ProgramExit {
  int code;
};

// The program stopped with an error message.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The host ended the run (its window was closed, its script ran out).
struct HostStop {
  int code;
};

class Pc {
 public:
  Pc(Host& host, MachineConfig config);

  // BIOS video services: set a mode (cleared, default palette), load the 8x8 font that gives
  // the 640x480 mode 60 text rows.
  void SetVideoMode(VideoMode mode);
  void LoadFont8x8With60Rows();

  // The time of day in hundredths, as DOS keeps it: it moves only with the timer tick.
  int TimeOfDay() const;
  void Bell();
  [[noreturn]] void Exit(int code) { throw ProgramExit{code}; }
  void Charge(Work work) { clock.Spend(CostOf(work)); }

  Clock clock;
  Video video;
  Keyboard keyboard;
  MouseDriver mouse;

 private:
  int startTimeOfDay_;
};

// The machine on which the program is running; there is one at a time.
Pc& Current();

// Makes `pc` the current machine for as long as it lives.
class CurrentPc {
 public:
  explicit CurrentPc(Pc& pc);
  ~CurrentPc();
  CurrentPc(const CurrentPc&) = delete;
  CurrentPc& operator=(const CurrentPc&) = delete;
};

struct RunResult {
  // HostFailed: the host itself could not go on (a shot that could not be written); only a
  // host's runner reports it, never Run below.
  enum class End { Exited, Failed, Stopped, HostFailed } end;
  int code = 0;         // the exit code, or the host's code when it stopped the run
  std::string message;  // what went wrong when the program or the host failed
  Cycles endedAt = 0;   // the machine time at which the run ended
};

// Runs `program` on `pc` until it exits, fails or the host stops it.
RunResult Run(Pc& pc, void (*program)());

}  // namespace pc
