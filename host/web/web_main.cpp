// index.html: KORVEL in a web page. The page (page.js) hands its keys, pointer and buttons to
// the functions below, which queue them for the PC keyboard and mouse driver; the program runs
// until it ends, and the page then says so. A recording that the page opens is checked whole,
// then played in place of the program running: its shots write nothing, as a page has no
// files to write them to.
#include <emscripten.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/korvel.h"
#include "app/workbench_layout.h"
#include "host/geometry.h"
#include "host/script/script.h"
#include "host/script/script_feed.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

namespace {

host::WebHost& Host() {
  static host::WebHost host;
  return host;
}

// A recording opened and checked, waiting for its run.
struct Recording {
  std::string name, text;
  host::ScriptMachine machine;
};

std::optional<Recording>& Opened() {
  static std::optional<Recording> opened;
  return opened;
}

std::string EndLine(const pc::RunResult& result, bool played) {
  if (result.end == pc::RunResult::End::Failed || result.end == pc::RunResult::End::HostFailed)
    return "KORVEL stopped with an error: " + result.message;
  if (!played) return "KORVEL has ended.";
  return Host().stopped() ? "The recording was stopped." : "The recording has ended.";
}

pc::MachineConfig LiveMachine() {
  return pc::MachineConfig{.mouseInstalled = true, .startTimeOfDay = host::LocalTimeOfDay()};
}

// Plays `recording` on the machine it asks for, as korvel-replay would run it.
pc::RunResult Play(const Recording& recording) {
  host::ScriptReader reader(recording.text, recording.name);
  host::ScriptFeed feed(reader, [](const pc::Video&, const std::string&) {});
  Host().Play(&feed);
  const pc::RunResult result = Host().Run(recording.machine.Over({}), app::KorvelMain);
  Host().Play(nullptr);
  return result;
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

// The page opened a recording of `size` bytes, named `name`: checked whole, a bad one is
// refused with korvel-replay's message and changes nothing; a good one ends the run in
// progress and plays next.
EMSCRIPTEN_KEEPALIVE void korvel_open_recording(const char* name, int size) {
  Recording recording{name, std::string(size_t(size), '\0'), {}};
  host::page::CopyRecording(recording.text.data(), size);
  try {
    recording.machine = host::CheckScript(recording.text, recording.name).machine;
  } catch (const std::runtime_error& e) {
    host::page::RefuseRecording(e.what());
    return;
  }
  Opened() = std::move(recording);
  Host().StopRun();
  host::page::RecordingTaken();
}

// A control of the recording playing: 0 pause and go on, 1 faster, 2 slower, 3 stop.
EMSCRIPTEN_KEEPALIVE void korvel_play_control(int control) {
  using Control = host::PlayClock::Control;
  switch (control) {
    case 0:
      return Host().PlayControl(Control::Pause);
    case 1:
      return Host().PlayControl(Control::Faster);
    case 2:
      return Host().PlayControl(Control::Slower);
    case 3:
      return Host().StopRun();
  }
}

}  // extern "C"

// The program runs; then each recording opened plays in turn, the page saying at each end how
// it ended and waiting for the next.
int main() {
  pc::RunResult result = Host().Run(LiveMachine(), app::KorvelMain);
  bool played = false;
  while (true) {
    if (std::optional<Recording> recording = std::exchange(Opened(), std::nullopt)) {
      result = Play(*recording);
      played = true;
      continue;
    }
    host::page::ShowEnd(EndLine(result, played));
    host::page::WaitForRecording();
  }
}
