#include "host/window/window_shots.h"

#include <ctime>
#include <iostream>
#include <stdexcept>

#include "host/printable.h"
#include "host/window/desktop_shot.h"

namespace host {

void WindowShots::Take(const pc::Pc& pc, WindowTitle& title) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string file;
  try {
    file = WriteNewShot(pc.video, PicturesFolder(), local).string();
  } catch (const std::runtime_error& e) {
    std::cerr << "korvel: " << Printable(e.what()) << std::endl;
    title.Note("no screen shot: " + Printable(e.what()));
    return;
  }
  std::cout << "korvel: screen shot " << Printable(file) << std::endl;
  title.Note("screen shot " + Printable(file));
  // Outside the try: a watcher that fails (a recording that cannot be written) ends the run.
  if (watcher_) watcher_(pc.clock.Now(), file);
}

}  // namespace host
