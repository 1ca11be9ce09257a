#pragma once
// Runs the program without a window, on machine time alone, fed by a script. The same
// script gives the same screens and the same log on any computer.
#include <functional>
#include <ostream>
#include <string>

#include "host/headless/script.h"
#include "pc/pc.h"

namespace host {

class HeadlessHost : public pc::Host {
 public:
  // What a shot command does with the screen; by default it writes the PNG file.
  using ShotTaker = std::function<void(const pc::Video&, const std::string& file)>;

  HeadlessHost(const Script& script, std::ostream& log, ShotTaker shoot);

  // Runs `program` on a machine of this configuration until it ends or the script runs out.
  pc::RunResult Run(pc::MachineConfig config, void (*program)());

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

 private:
  void Apply(const ScriptCommand& command);
  void LogLine(pc::Cycles now, const std::string& what);

  const Script& script_;
  std::ostream& log_;
  ShotTaker shoot_;
  pc::Pc* pc_ = nullptr;
  size_t next_ = 0;  // the next script command to apply
};

// The log's last line for the way the run ended, and the exit status of korvel-replay.
struct ReplayOutcome {
  std::string lastLine;
  int status;
};
ReplayOutcome DescribeEnd(const pc::RunResult& result);

}  // namespace host
