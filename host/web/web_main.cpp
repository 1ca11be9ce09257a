// index.html: KORVEL in a web page. The page (page.js) hands its keys, pointer and buttons to
// the functions below, which queue them for the PC keyboard and mouse driver; the program runs
// until it ends, and the page then says so.
#include <emscripten.h>

#include "app/korvel.h"
#include "app/workbench_layout.h"
#include "host/geometry.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

namespace {

host::WebHost& Host() {
  static host::WebHost host;
  return host;
}

std::string EndLine(const pc::RunResult& result) {
  if (result.end == pc::RunResult::End::Failed || result.end == pc::RunResult::End::HostFailed)
    return "KORVEL stopped with an error: " + result.message;
  return "KORVEL has ended.";
}

}  // namespace

extern "C" {

// A key going down, as the DOM names it (`key`, `code`); `modifiers` holds Shift (1), Ctrl (2)
// and Alt (4). Returns 1 when it is a key of the PC: the page then keeps the browser from
// acting on it.
EMSCRIPTEN_KEEPALIVE int korvel_key(const char* key, const char* code, int modifiers) {
  const host::DomKeyDown down = host::TranslateDomKey(
      key, code,
      host::Modifiers{.shift = (modifiers & 1) != 0, .ctrl = (modifiers & 2) != 0, .alt = (modifiers & 4) != 0});
  if (!down.pcKey) return 0;
  Host().QueueKey(down);
  return 1;
}

// The pointer at a fraction of the canvas's width and height.
EMSCRIPTEN_KEEPALIVE void korvel_pointer(double fractionX, double fractionY) {
  Host().QueuePointer(fractionX, fractionY);
}

// A driver button (0 left, 1 right) going down or up.
EMSCRIPTEN_KEEPALIVE void korvel_button(int button, int down) { Host().QueueButton(button, down != 0); }

// The page's animation frame: time to paint what changed.
EMSCRIPTEN_KEEPALIVE void korvel_paint() { Host().PaintFrame(); }

// A left click on colour list entry `entry` (1 to the list's length), on the workbench only.
EMSCRIPTEN_KEEPALIVE void korvel_pick(int entry) {
  if (entry >= 1 && entry <= app::kColourEntries && Host().ShownScreen() == host::Screen::Workbench)
    Host().QueuePick(entry);
}

// The canvas has `width` x `height` pixels now.
EMSCRIPTEN_KEEPALIVE void korvel_resize(int width, int height) { Host().Resize(width, height); }

// The shape of the picture, which every mode fills.
EMSCRIPTEN_KEEPALIVE int korvel_picture_width() { return host::kPictureSize.width; }
EMSCRIPTEN_KEEPALIVE int korvel_picture_height() { return host::kPictureSize.height; }

// Which screen the program shows (host::Screen): the page's taps and buttons follow it.
EMSCRIPTEN_KEEPALIVE int korvel_screen() { return int(Host().ShownScreen()); }

}  // extern "C"

int main() {
  const pc::RunResult result =
      Host().Run(pc::MachineConfig{.mouseInstalled = true, .startTimeOfDay = host::LocalTimeOfDay()}, app::KorvelMain);
  host::page::ShowEnd(EndLine(result));
  return host::ExitStatus(result);
}
