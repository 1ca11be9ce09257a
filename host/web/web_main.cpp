// index.html: KORVEL in a web page. The page's scripts hand their keys, pointer and buttons to
// the functions below, which pass them to the page's program (page_program.h); the numbers
// they pass are those of page_contract.h, which the page reads from contract.mjs.
#include <emscripten.h>

#include "host/web/film_worker.h"
#include "host/web/page.h"
#include "host/web/page_program.h"
#include "host/web/web_host.h"

namespace {

host::WebHost& Host() {
  static host::WebHost host;
  return host;
}

host::PageProgram& Program() {
  static host::PageProgram program(Host());
  return program;
}

}  // namespace

extern "C" {

// A key going down, as the DOM names it (`key`, `code`), with kModifiers' bits. Returns 1 when
// it is a key of the PC.
EMSCRIPTEN_KEEPALIVE int korvel_key(const char* key, const char* code, int modifiers) {
  return Program().Key(key, code, modifiers) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void korvel_pointer(double fractionX, double fractionY) {
  Program().Pointer(fractionX, fractionY);
}

EMSCRIPTEN_KEEPALIVE void korvel_button(int button, int down) { Program().Button(button, down != 0); }

// The page's animation frame: time to paint what changed.
EMSCRIPTEN_KEEPALIVE void korvel_paint() { Host().PaintFrame(); }

EMSCRIPTEN_KEEPALIVE void korvel_pick(int entry) { Program().Pick(entry); }

// The canvas has `width` x `height` pixels now.
EMSCRIPTEN_KEEPALIVE void korvel_resize(int width, int height) { Host().Resize(width, height); }

// Which screen the program shows (kScreens): the page's taps and buttons follow it.
EMSCRIPTEN_KEEPALIVE int korvel_screen() { return Program().ShownScreen(); }

// A recording opened: begun, then taken in slices and checked in turns (PageProgram).
EMSCRIPTEN_KEEPALIVE int korvel_begin_opening(const char* name, int size) {
  return Program().BeginOpening(name, size) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void korvel_take_slice(int offset, int size) { Program().TakeSlice(offset, size); }
EMSCRIPTEN_KEEPALIVE void korvel_refuse_opening(const char* name, const char* reason) {
  Program().RefuseOpening(name, reason);
}
EMSCRIPTEN_KEEPALIVE int korvel_check_opened(double budgetMs) { return Program().CheckOpened(budgetMs); }
EMSCRIPTEN_KEEPALIVE double korvel_checked_fraction() { return Program().CheckedFraction(); }

// The page's own run as the files it keeps: its recording so far, and its screen.
EMSCRIPTEN_KEEPALIVE void korvel_save_recording() { Program().saves().SaveRecording(); }
EMSCRIPTEN_KEEPALIVE void korvel_save_picture() { Program().saves().SavePicture(); }
EMSCRIPTEN_KEEPALIVE void korvel_save_film() { Program().saves().SaveFilm(); }

// In the film's worker, where the program is not started: films the recording it was handed,
// `size` bytes (film_worker.h).
EMSCRIPTEN_KEEPALIVE void korvel_film(int size) { host::FilmInWorker(size); }

// One of kPlayControls.
EMSCRIPTEN_KEEPALIVE void korvel_play_control(int control) { Program().PlayControl(control); }

}  // extern "C"

// The program runs; then each recording opened plays in turn, the page saying at each end how
// it ended and waiting for the next.
int main() {
  Program().Start();
  while (true) {
    host::page::WaitForRecording();
    Program().PlayOpened();
  }
}
