#pragma once
// A script fed to a running machine: each command reaches the PC at the machine time the
// script gives it, read as the run goes, one command ahead of the machine. korvel-replay and
// the live hosts that play a script (the window, the page) feed it alike, so the same script
// gives the same screens in each.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/core.h"
#include "host/playback.h"
#include "host/script/script.h"
#include "pc/video.h"

namespace host {

class ScriptFeed final : public Playback {
 public:
  // What a shot command does with the screen.
  using ShotTaker = std::function<void(const pc::Video&, const std::string& file)>;

  ScriptFeed(ScriptReader& script, ShotTaker shoot) : script_(script), shoot_(std::move(shoot)) {}

  // The run starts: the first command is read.
  void Start() override { next_ = script_.Next(); }

  // The next command, if it is due by machine time `now`; Advance() reads the one after it.
  const ScriptCommand* Due(pc::Cycles now) const { return next_ && next_->at <= now ? &*next_ : nullptr; }
  void Advance() { next_ = script_.Next(); }

  // The machine time of the next command, or the script's end once none is left.
  pc::Cycles NextAt() const override { return next_ ? next_->at : script_.now(); }
  // Every command has been applied and machine time has reached the script's end.
  bool Over(pc::Cycles now) const override { return !next_ && now >= script_.now(); }

  // Applies `command`: its input goes to the PC through `deliver`, a shot takes `screen`.
  // Throws std::runtime_error naming the script line when a shot cannot be written.
  void Apply(const ScriptCommand& command, const pc::Video& screen, const Deliverer& deliver);
  // Applies every command due by machine time `now`, in script order.
  void ApplyDue(pc::Cycles now, const pc::Video& screen, const Deliverer& deliver) override;

  // The lines of commands that the run did not reach, read to the script's end: none when
  // the script ran out first, the rest when the program ended before it.
  struct Unreached {
    uint64_t firstLine = 0;
    uint64_t lines = 0;
    uint64_t shots = 0;
  };
  Unreached ReadUnreached();
  // What a run that left `unreached` undone says about it, naming the first line.
  std::string UnreachedMessage(const Unreached& unreached) const;

  const ScriptReader& script() const { return script_; }

 private:
  ScriptReader& script_;
  ShotTaker shoot_;
  std::optional<ScriptCommand> next_;  // the next command to apply
};

// The exit status of a scripted run: the run's own (ExitStatus), but 2 when it ended well with
// shots of the script not taken, because the program had ended before them.
int ScriptRunStatus(const pc::RunResult& result, const ScriptFeed::Unreached& unreached);

}  // namespace host
