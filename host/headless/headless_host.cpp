/*
 * Replays a script of timed input on a pc::Pc and logs beeps and display changes with their times.
 * Run fetches the first command and starts the program; Reach then applies commands as their times
 * come, and throws HostStop once the script's end is reached. The one command read ahead, next_,
 * is shared with ReadUnreached, which counts what is left from there.
 */
#include "host/headless/headless_host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

HeadlessHost::HeadlessHost(ScriptReader& script, std::ostream& log, ShotTaker shoot)
    : script_(script), log_(log), shoot_(std::move(shoot)) {}

pc::RunResult HeadlessHost::Run(pc::MachineConfig config, void (*program)()) {
  pc::Pc pc(*this, config);
  pc_ = &pc;
  next_ = script_.Next();
  const pc::RunResult result = pc::Run(pc, program);
  pc_ = nullptr;
  return result;
}

// With commands at 100 and 250 and the script's end at 400, Reach(100) applies the first and
// returns 250, Reach(250) returns 400 and Reach(400) throws.
pc::Cycles HeadlessHost::Reach(pc::Cycles now) {
  for (; next_ && next_->at <= now; next_ = script_.Next()) Apply(*next_);
  if (next_) return next_->at;
  if (now >= script_.now()) throw pc::HostStop{0};  // after the last command, now() is the end
  return script_.now();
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
    case Kind::Shot: Shoot(c); break;
  }
}

void HeadlessHost::Shoot(const ScriptCommand& shot) {
  try {
    shoot_(pc_->video, shot.file);
  } catch (const std::runtime_error& e) {
    throw ShotError(script_.AtLine(shot.line, e.what()));
  }
}

// Uses up the rest of the script, so a second call counts nothing. A shot that failed is counted
// too, since Reach moves on only after Apply returns.
HeadlessHost::Unreached HeadlessHost::ReadUnreached() {
  Unreached unreached;
  uint64_t lastLine = 0;  // a click is two commands on one line
  for (; next_; next_ = script_.Next()) {
    if (next_->line != lastLine) {
      if (unreached.lines++ == 0) unreached.firstLine = next_->line;
      lastLine = next_->line;
    }
    if (next_->kind == ScriptCommand::Kind::Shot) ++unreached.shots;
  }
  return unreached;
}

void HeadlessHost::Bell(pc::Cycles now) { LogLine(now, "beep"); }

void HeadlessHost::DisplayChanged(pc::Cycles now, const char* what) { LogLine(now, what); }

void HeadlessHost::LogLine(pc::Cycles now, const std::string& what) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f ", pc::CyclesToSeconds(now));
  log_ << time << what << '\n';
  if (!log_) throw LogError(std::string("cannot write the log: ") + std::strerror(errno));
}

// The program's own exit code goes only into the text: exiting with 3 gives "ended 3" and still 0.
ReplayOutcome DescribeEnd(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Exited: return {"ended " + std::to_string(result.code), 0};
    case pc::RunResult::End::Stopped: return {"running", 0};
    case pc::RunResult::End::Failed: return {"error " + result.message, 1};
  }
  return {"running", 0};
}

}  // namespace host
