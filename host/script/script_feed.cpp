/*
 * Passes a script's commands to the machine as their times come, keeping one command read ahead in
 * next_. Start() must fill it first; then the loop asks Due(), applies the command and advances,
 * until nothing is due. After the run ReadUnreached() drains what is left, and its counts feed the
 * message and the exit status.
 */
#include "host/script/script_feed.h"

namespace host {

namespace {

// "1 shot", "2 shots".
std::string Counted(uint64_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

void ScriptFeed::Apply(const ScriptCommand& c, const pc::Video& screen, const Deliverer& deliver) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Key:
      // The keys go down, a chord's modifiers first, and the last one gives the event.
      for (int i = 0; i < c.keyDowns; ++i) deliver({.kind = Input::Kind::KeyDown});
      if (c.event) deliver({.kind = Input::Kind::Typed, .event = *c.event});
      break;
    case Kind::Move:
      deliver({.kind = Input::Kind::Move, .x = c.x, .y = c.y});
      break;
    case Kind::Press:
    case Kind::Release:
      deliver({.kind = Input::Kind::Button, .button = c.button, .down = c.kind == Kind::Press});
      break;
    case Kind::Shot:
      try {
        shoot_(screen, c.file);
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(script_.AtLine(c.line, e.what()));
      }
      break;
  }
}

void ScriptFeed::ApplyDue(pc::Cycles now, const pc::Video& screen, const Deliverer& deliver) {
  // `next` points into next_, which Advance() overwrites, so the feed moves on after Apply has
  // returned.
  for (const ScriptCommand* next; (next = Due(now)); Advance()) Apply(*next, screen, deliver);
}

ScriptFeed::Unreached ScriptFeed::ReadUnreached() {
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

std::string ScriptFeed::UnreachedMessage(const Unreached& unreached) const {
  // Makes sense when at least one line was left; otherwise the first line is 0.
  return script_.AtLine(unreached.firstLine, "the program had ended before this line; not run from here on: " +
                                                 Counted(unreached.lines, "line") + " of commands, " +
                                                 Counted(unreached.shots, "shot"));
}

int ScriptRunStatus(const pc::RunResult& result, const ScriptFeed::Unreached& unreached) {
  const int status = ExitStatus(result);
  return unreached.shots > 0 && status == 0 ? 2 : status;
}

}  // namespace host
