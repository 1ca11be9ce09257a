/*
 * Carries the host's calls over to the page's JavaScript: the korvel_ functions hold the
 * JavaScript bodies, and the functions of host::page wrap them in C++ types. Text crosses as a
 * pointer to NUL-ended UTF-8, binary data as a pointer with a size. The three functions declared
 * with EM_ASYNC_JS suspend the program until a promise settles, while the others return as soon as
 * their JavaScript has run.
 */
#include "host/web/page.h"

#include <emscripten.h>

#include "host/bell_sound.h"

// The page's side is korvelPage, which the page's modules (host/web/page/main.js) set before
// they start the program's script.
EM_JS(void, korvel_request_paint, (), { korvelPage.requestPaint(); });
// The array is a view of the program's own memory, not a copy, and spans whole rows: an area 16
// rows high in a picture 640 wide covers 16 x 640 x 4 = 40960 bytes, however narrow the area is.
// So `rgba` must point at the area's first row, not at the top of the picture.
EM_JS(void, korvel_paint_area, (const uint8_t* rgba, int width, int x, int y, int w, int h),
      { korvelPage.paint(new Uint8ClampedArray(HEAPU8.buffer, rgba, h * width * 4), width, y, x, w); });
EM_JS(void, korvel_bell, (double hz, double seconds, double level), { korvelPage.bell(hz, seconds, level); });
EM_JS(int, korvel_hidden, (), { return document.hidden ? 1 : 0; });
// getMonth counts from 0, hence the 1 added. HEAP32 is indexed in 4-byte units, so the byte
// address is shifted down by 2: address 4096 is index 1024.
EM_JS(void, korvel_local_date, (int* fields), {
  const now = new Date();
  HEAP32.set(
      [ now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(), now.getSeconds() ],
      fields >> 2);
});
// At 13:05:09.870 this gives 47109 x 100 + 87 = 4710987; the largest value, just before midnight,
// is 8639999.
EM_JS(int, korvel_time_of_day, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
         Math.floor(now.getMilliseconds() / 10);
});
// The C++ caller stays suspended here while the browser goes on handling events, so state that
// those events change may differ once the call returns.
EM_ASYNC_JS(void, korvel_wait_until_visible, (), { await korvelPage.visible(); });
EM_ASYNC_JS(void, korvel_sleep, (int ms), { await korvelPage.sleep(ms); });
EM_JS(void, korvel_wake, (), { korvelPage.wake(); });
EM_JS(void, korvel_show_readout, (int screen, const char* lines), { korvelPage.readout(screen, UTF8ToString(lines)); });
EM_JS(void, korvel_show_colour_list, (const char* entries), { korvelPage.colourList(UTF8ToString(entries)); });
EM_JS(void, korvel_show_end, (const char* line), { korvelPage.ended(UTF8ToString(line)); });
EM_JS(void, korvel_show_play_state, (const char* state), { korvelPage.playState(UTF8ToString(state)); });
EM_JS(void, korvel_refuse_recording, (const char* message), { korvelPage.refuseRecording(UTF8ToString(message)); });
// `to` needs room for all the bytes the page returns, as set copies the whole array it is given.
EM_JS(void, korvel_copy_recording, (char* to, int offset, int size),
      { HEAPU8.set(korvelPage.recordingBytes(offset, size), to); });
EM_ASYNC_JS(void, korvel_wait_for_recording, (), { await korvelPage.recordingTaken(); });
EM_JS(void, korvel_recording_taken, (), { korvelPage.takeRecording(); });
// The recording goes with its size, so a zero byte in it does not cut it short as it would the
// name. slice gives the page its own copy, which stays valid after the string is gone.
EM_JS(void, korvel_make_film, (const char* name, const char* recording, size_t size),
      { korvelPage.makeFilm(UTF8ToString(name), HEAPU8.slice(recording, recording + size)); });
EM_JS(void, korvel_download, (const char* name, const char* type, const uint8_t* bytes, size_t size),
      { korvelPage.download(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size)); });

namespace host::page {

void RequestPaint() { korvel_request_paint(); }
void Paint(const uint8_t* rgba, int width, const Rect& area) {
  korvel_paint_area(rgba, width, area.x, area.y, area.width, area.height);
}
void Bell() { korvel_bell(bell::kPitchHz, bell::kLengthSeconds, bell::kLevel); }
double WallSeconds() { return emscripten_get_now() / 1000.0; }
int LocalTimeOfDay() { return korvel_time_of_day(); }
LocalDate LocalDateNow() {
  int fields[6] = {};
  korvel_local_date(fields);
  // The order must match both the array filled in korvel_local_date and the members of LocalDate.
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}
bool Hidden() { return korvel_hidden() != 0; }
void WaitUntilVisible() { korvel_wait_until_visible(); }
void Sleep(int ms) { korvel_sleep(ms); }
void Wake() { korvel_wake(); }
// The page receives the enumerator's number, so renumbering Screen changes what the page's script
// is told.
void ShowReadout(Screen screen, const std::string& words) { korvel_show_readout(int(screen), words.c_str()); }
void ShowColourList(const std::string& entries) { korvel_show_colour_list(entries.c_str()); }
void ShowEnd(const std::string& line) { korvel_show_end(line.c_str()); }
void ShowPlayState(const std::string& state) { korvel_show_play_state(state.c_str()); }
void RefuseRecording(const std::string& message) { korvel_refuse_recording(message.c_str()); }
void CopyRecording(char* to, int offset, int size) { korvel_copy_recording(to, offset, size); }
void WaitForRecording() { korvel_wait_for_recording(); }
void RecordingTaken() { korvel_recording_taken(); }
void Download(const std::string& name, const std::string& type, const uint8_t* bytes, size_t size) {
  korvel_download(name.c_str(), type.c_str(), bytes, size);
}

void MakeFilm(const std::string& name, const std::string& recording) {
  korvel_make_film(name.c_str(), recording.data(), recording.size());
}

}  // namespace host::page
