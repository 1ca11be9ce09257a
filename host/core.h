#pragma once
// What every host shares: the run of the program on a fresh PC, the one way input reaches
// that PC, the exit status and the error report of a run, and the time of day it starts at.
// A host adds only what is its own (a window's events and presenting, a page's DOM and
// canvas, a script and its log).
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/pc.h"

namespace host {

// One thing the PC received from its host.
struct Input {
  enum class Kind { KeyDown, Typed, Move, Button };
  Kind kind = Kind::KeyDown;
  pc::KeyEvent event{};  // Typed: what entered the keyboard buffer
  int x = 0, y = 0;      // Move: the position asked of the mouse driver, in the mode's pixels
  int button = 0;        // Button: 0 left, 1 right
  bool down = false;     // Button
};

class HostCore : public pc::Host {
 public:
  using InputWatcher = std::function<void(pc::Cycles now, const Input& input)>;

  // Runs `program` on a fresh machine of this configuration until it exits, fails or the host
  // stops it. A std::runtime_error of the host's own (a shot, a movie or a log that cannot be
  // written) ends the run as HostFailed, with its message.
  pc::RunResult Run(pc::MachineConfig config, void (*program)());

  // Every input that reaches the PC is handed to `watcher` too, at the machine time it came,
  // after the watchers before it.
  void WatchInput(InputWatcher watcher) { watchers_.push_back(std::move(watcher)); }

  // The machine time of the run in progress; 0 before it.
  pc::Cycles MachineNow() const { return pc_ ? pc_->clock.Now() : 0; }

 protected:
  // The machine of the run in progress; null before and after it.
  pc::Pc* machine() const { return pc_; }
  // Called with the machine made, before the program starts, and once it has ended.
  virtual void Started(pc::Pc&) {}
  virtual void Ended(pc::Pc&) {}

  // Input goes to the PC only through these, and only during a run.
  void Deliver(const Input& input);
  void KeyDown() { Deliver({.kind = Input::Kind::KeyDown}); }
  void Type(pc::KeyEvent event) { Deliver({.kind = Input::Kind::Typed, .event = event}); }
  // A key goes down and enters the buffer with its event, if it has one.
  void PressKey(const std::optional<pc::KeyEvent>& event);
  void MoveMouse(int x, int y) { Deliver({.kind = Input::Kind::Move, .x = x, .y = y}); }
  void SetButton(int button, bool down) { Deliver({.kind = Input::Kind::Button, .button = button, .down = down}); }

 private:
  pc::Pc* pc_ = nullptr;
  std::vector<InputWatcher> watchers_;
};

// The exit status for the way a run ended: the program's own code (or the host's, when it
// stopped the run), 1 when the program stopped with an error, 2 when the host failed.
int ExitStatus(const pc::RunResult& result);

// Says on `out`, as "NAME: MESSAGE", why the run failed, if it did.
void ReportFailure(std::ostream& out, std::string_view name, const pc::RunResult& result);

// The local time of day in hundredths of a second since midnight, for a live machine's start.
int LocalTimeOfDay();

}  // namespace host
