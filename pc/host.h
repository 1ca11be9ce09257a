#pragma once
// What the PC calls out to as machine time passes: a window, a headless runner, a web page.
// The program runs straight through on one thread; the PC hands control to its host only
// from these calls, so a headless host sees exactly the same run every time.
#include "pc/cycles.h"

namespace pc {

class Host {
 public:
  virtual ~Host() = default;
  // Machine time has reached `now`: deliver the input that is due by then, show the screen,
  // keep pace with the wall clock. Returns the machine time at which it wants to be called
  // again. May throw HostStop to end the run.
  virtual Cycles Reach(Cycles now) = 0;
  virtual void Bell(Cycles now) = 0;
  // The video mode or the text grid changed; `what` describes it for a log.
  virtual void DisplayChanged(Cycles now, const char* what) = 0;
};

}  // namespace pc
