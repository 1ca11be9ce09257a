#include "host/headless/headless_host.h"

#include <cstdio>

namespace host {

HeadlessHost::HeadlessHost(const Script& script, std::ostream& log, ShotTaker shoot)
    : script_(script), log_(log), shoot_(std::move(shoot)) {}

pc::RunResult HeadlessHost::Run(pc::MachineConfig config, void (*program)()) {
  pc::Pc pc(*this, config);
  pc_ = &pc;
  next_ = 0;
  const pc::RunResult result = pc::Run(pc, program);
  pc_ = nullptr;
  return result;
}

pc::Cycles HeadlessHost::Reach(pc::Cycles now) {
  while (next_ < script_.commands.size() && script_.commands[next_].at <= now) Apply(script_.commands[next_++]);
  if (next_ < script_.commands.size()) return script_.commands[next_].at;
  if (now >= script_.end) throw pc::HostStop{0};
  return script_.end;
}

void HeadlessHost::Apply(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Key:
      for (int i = 0; i < c.keyDowns; ++i) pc_->keyboard.KeyDown();
      if (c.event) pc_->keyboard.Push(*c.event);
      break;
    case Kind::Move: pc_->mouse.MoveTo(c.x, c.y); break;
    case Kind::Press: pc_->mouse.SetButton(c.button, true); break;
    case Kind::Release: pc_->mouse.SetButton(c.button, false); break;
    case Kind::Shot: shoot_(pc_->video, c.file); break;
  }
}

void HeadlessHost::Bell(pc::Cycles now) { LogLine(now, "beep"); }

void HeadlessHost::DisplayChanged(pc::Cycles now, const char* what) { LogLine(now, what); }

void HeadlessHost::LogLine(pc::Cycles now, const std::string& what) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f ", pc::CyclesToSeconds(now));
  log_ << time << what << '\n';
}

ReplayOutcome DescribeEnd(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Exited: return {"ended " + std::to_string(result.code), 0};
    case pc::RunResult::End::Stopped: return {"running", 0};
    case pc::RunResult::End::Failed: return {"error " + result.message, 1};
  }
  return {"running", 0};
}

}  // namespace host
