#pragma once
// What a live host plays in place of its viewer's input: commands that reach the PC at their
// machine times, up to an end. A script's feed (host/script) is one; the host core knows it
// only as this.
#include <functional>

#include "host/core.h"
#include "pc/video.h"

namespace host {

class Playback {
 public:
  using Deliverer = std::function<void(const Input&)>;

  Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;
  virtual ~Playback() = default;

  // The run starts: the first command is read.
  virtual void Start() = 0;
  // Applies every command due by machine time `now`, in order: its input goes to the PC
  // through `deliver`, a shot takes `screen`.
  virtual void ApplyDue(pc::Cycles now, const pc::Video& screen, const Deliverer& deliver) = 0;
  // The machine time of the next command, or the end once none is left.
  virtual pc::Cycles NextAt() const = 0;
  // Every command has been applied and machine time has reached the end.
  virtual bool Over(pc::Cycles now) const = 0;
};

}  // namespace host
