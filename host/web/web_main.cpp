// korvel.html: KORVEL in a web page. The page's keys and pointer over the canvas reach the
// PC keyboard and mouse driver; the program runs until it ends, and the page then says so.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/korvel.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

namespace {

constexpr const char* kCanvas = "#screen";

host::WebHost& Host() {
  static host::WebHost host;
  return host;
}

// Keys reach the program only while the canvas has the focus; the browser's own use of a
// key that the PC knows is prevented there.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->metaKey) return EM_FALSE;  // the system's and the browser's own shortcuts
  const host::DomKeyDown key =
      host::TranslateDomKey(e->key, e->code, host::Modifiers{.shift = bool(e->shiftKey), .ctrl = bool(e->ctrlKey), .alt = bool(e->altKey)});
  if (!key.pcKey) return EM_FALSE;
  Host().QueueKey(key);
  return EM_TRUE;
}

void QueuePointer(const EmscriptenMouseEvent* e) {
  double width = 0, height = 0;
  if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width <= 0 || height <= 0)
    return;
  Host().QueuePointer(double(e->targetX) / width, double(e->targetY) / height);
}

// The page's buttons 0 (left) and 2 (right) are the driver's buttons 0 and 1.
int DriverButton(unsigned short button) { return button == 0 ? 0 : button == 2 ? 1 : -1; }

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  QueuePointer(e);
  return EM_FALSE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  QueuePointer(e);
  if (const int button = DriverButton(e->button); button >= 0) Host().QueueButton(button, true);
  return EM_FALSE;  // the canvas still takes the focus
}

// Releases are taken from the whole document, so that a button let go outside the canvas
// does not stay down.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (const int button = DriverButton(e->button); button >= 0) Host().QueueButton(button, false);
  return EM_FALSE;
}

std::string EndLine(const pc::RunResult& result) {
  if (result.end == pc::RunResult::End::Failed || result.end == pc::RunResult::End::HostFailed)
    return "KORVEL stopped with an error: " + result.message;
  return "KORVEL has ended.";
}

}  // namespace

int main() {
  emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouseUp);
  const pc::RunResult result =
      Host().Run(pc::MachineConfig{.mouseInstalled = true, .startTimeOfDay = host::LocalTimeOfDay()}, app::KorvelMain);
  host::page::ShowEnd(EndLine(result));
  return host::ExitStatus(result);
}
