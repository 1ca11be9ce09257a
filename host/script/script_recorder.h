#pragma once
// The lines of a recording: everything the PC received from its host (keys going down, key
// events, mouse moves, presses and releases) as korvel-replay's script commands, each after
// the wait in machine cycles that brings the script to the machine time it came at, and the
// machine the run started on. Each line goes to the recorder's sink whole, as it comes, so
// that whatever keeps them (a file, the page's memory) holds a script that plays back up to
// its last input.
#include <functional>
#include <string>

#include "host/core.h"
#include "pc/pc.h"

namespace host {

class ScriptRecorder {
 public:
  // Takes one line, without its line feed.
  using LineSink = std::function<void(const std::string& line)>;

  explicit ScriptRecorder(LineSink sink) : sink_(std::move(sink)) {}

  // The run starts: a comment that says where it ran (`where`), then the machine.
  void Begin(const pc::MachineConfig& config, const std::string& where);
  // What the PC received at machine time `now`.
  void Add(pc::Cycles now, const Input& input);
  // A screen shot taken at machine time `now`, marked by a comment that becomes a `shot` of
  // the same picture once its "# " is taken away (when the name can stand in a script line).
  void MarkShot(pc::Cycles now, const std::string& file);
  // The run ended: the script runs on to where it did.
  void End(const pc::RunResult& result);

  // The machine time that the script's waits add up to.
  pc::Cycles written() const { return written_; }
  // The line that waits `cycles` of machine time.
  static std::string WaitLine(pc::Cycles cycles) { return "wait " + std::to_string(cycles) + "cycles"; }

 private:
  void WaitUntil(pc::Cycles at);

  LineSink sink_;
  pc::Cycles written_ = 0;
};

}  // namespace host
