/*
 * Each call of Reach applies the script's due commands, shows the resulting screen to the movie
 * and the readout, and returns the earliest machine time at which one of them, the watcher or the
 * script needs the next call. Ended then lets the movie and the readout finish at the clock's last
 * time.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/number_text.h"

namespace host {

HeadlessHost::HeadlessHost(ScriptReader& script, LogSink log, ShotTaker shoot)
    : feed_(script, std::move(shoot)), log_(std::move(log)) {}

pc::Cycles HeadlessHost::Reach(pc::Cycles now) {
  // Asked before any command is applied, so a stopping run takes no further input.
  if (stopping_)
    if (const std::optional<std::string> reason = stopping_()) throw std::runtime_error(*reason);
  for (const ScriptCommand* next; (next = feed_.Due(now)); feed_.Advance()) {
    // The movie must see the old screen, as of one cycle before the command, since applying it may
    // change what is shown.
    if (movie_) movie_->LookBefore(machine()->video, machine()->mouse, next->at);
    feed_.Apply(*next, machine()->video, [this](const Input& input) { Deliver(input); });
  }
  if (watcher_.reached) watcher_.reached(now);
  const pc::Cycles look = movie_ ? movie_->Look(machine()->video, machine()->mouse, now) : pc::kForever;
  const pc::Cycles read = readout_ ? readout_->Look(machine()->video, now) : pc::kForever;
  // Forever is passed on as it is, since adding it to now could overflow.
  const pc::Cycles watch = watcher_.every == pc::kForever ? pc::kForever : now + watcher_.every;
  // Thrown only after the looks above, so they have seen the last command's screen.
  if (feed_.Over(now)) throw pc::HostStop{0};  // after the last command, the script's end
  return std::min({look, read, watch, feed_.NextAt()});
}

void HeadlessHost::Ended(pc::Pc& pc) {
  if (movie_) movie_->Finish(pc.video, pc.mouse, pc.clock.Now());
  if (readout_) readout_->Finish(pc.video, pc.clock.Now());
}

void HeadlessHost::Bell(pc::Cycles now) { LogLine(now, "beep"); }

void HeadlessHost::DisplayChanged(pc::Cycles now, const char* what) { LogLine(now, what); }

void HeadlessHost::LogLine(pc::Cycles now, const std::string& what) {
  const std::string time = SixDecimalsText(pc::CyclesToSeconds(now));
  if (watcher_.beforeLogLine) watcher_.beforeLogLine();
  log_(time + ' ' + what + '\n');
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
