/*
 * Applies a script's commands to the machine as its time advances, and logs beeps and display
 * changes with their times. Reach applies the commands due by now, in script order, then lets the
 * watcher and the movie look, and returns the earliest time at which it needs to be called again.
 * Ended finishes the movie, and ReadUnreached counts what the run did not get to.
 */
#include "host/replay/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

HeadlessHost::HeadlessHost(ScriptReader& script, std::ostream& log, ShotTaker shoot)
    : script_(script), log_(log), shoot_(std::move(shoot)) {}

pc::Cycles HeadlessHost::Reach(pc::Cycles now) {
  for (; next_ && next_->at <= now; next_ = script_.Next()) {
    // The movie is given the command's own time, which may be before now, and looks before Apply
    // can change what it sees.
    if (movie_) movie_->LookBefore(machine()->video, machine()->mouse, next_->at);
    Apply(*next_);
  }
  if (watcher_.reached) watcher_.reached(now);
  const pc::Cycles look = movie_ ? movie_->Look(machine()->video, machine()->mouse, now) : pc::kForever;
  // kForever is kept as it is, since adding now to it would give another value.
  const pc::Cycles watch = watcher_.every == pc::kForever ? pc::kForever : now + watcher_.every;
  if (next_) return std::min({look, watch, next_->at});
  if (now >= script_.now()) throw pc::HostStop{0};  // after the last command, now() is the end
  return std::min({look, watch, script_.now()});
}

void HeadlessHost::Ended(pc::Pc& pc) {
  if (movie_) movie_->Finish(pc.video, pc.mouse, pc.clock.Now());
}

void HeadlessHost::Apply(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Key:
      // The keys go down, a chord's modifiers first, and the last one gives the event.
      for (int i = 0; i < c.keyDowns; ++i) KeyDown();
      if (c.event) Type(*c.event);
      break;
    case Kind::Move:
      MoveMouse(c.x, c.y);
      break;
    case Kind::Press:
      SetButton(c.button, true);
      break;
    case Kind::Release:
      SetButton(c.button, false);
      break;
    case Kind::Shot:
      Shoot(c);
      break;
  }
}

void HeadlessHost::Shoot(const ScriptCommand& shot) {
  try {
    shoot_(machine()->video, shot.file);
  } catch (const std::runtime_error& e) {
    throw ShotError(script_.AtLine(shot.line, e.what()));
  }
}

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
  // Comes before the text, so that a watcher can first clear its own line from a shared terminal.
  if (watcher_.beforeLogLine) watcher_.beforeLogLine();
  log_ << time << what << '\n';
  if (!log_) throw LogError(std::string("cannot write the log: ") + std::strerror(errno));
}

std::string LastLogLine(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Exited:
      return "ended " + std::to_string(result.code);
    case pc::RunResult::End::Stopped:
      return "running";
    case pc::RunResult::End::Failed:
      return "error " + result.message;
    case pc::RunResult::End::HostFailed:
      return "";
  }
  return "";
}

}  // namespace host
