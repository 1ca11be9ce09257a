#pragma once
// The screenshot key: the screen as a new PNG file in the pictures folder, said on standard
// output and in the window's title, and handed to whatever watches the shots (a recording).
#include <functional>
#include <string>

#include "host/window/window_title.h"
#include "pc/pc.h"

namespace host {

class WindowShots {
 public:
  using Watcher = std::function<void(pc::Cycles now, const std::string& file)>;

  // Every shot written is handed to `watcher` too, with the machine time it shows.
  void Watch(Watcher watcher) { watcher_ = std::move(watcher); }
  // Writes `pc`'s screen as a new PNG file and says where in `title` for a moment;
  // a failure is reported on standard error (and in the title), and the program runs on.
  void Take(const pc::Pc& pc, WindowTitle& title);

 private:
  Watcher watcher_;
};

}  // namespace host
