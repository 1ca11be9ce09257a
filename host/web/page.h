#pragma once
// What the program's host asks of the web page around it (host/web/page.js).
#include <cstdint>
#include <string>

#include "host/geometry.h"
#include "host/screen_reading.h"

namespace host::page {

// Asks for the program's PaintFrame in the page's next animation frame (once, however often
// it is asked before then).
void RequestPaint();
// Paints the rectangle `area` of the canvas from `rgba`, the pixels of its rows (RGBA, `width`
// a row, from the canvas's left edge); the rest of the canvas keeps what it shows.
void Paint(const uint8_t* rgba, int width, const Rect& area);
// Sounds the bell, once the page has had a user gesture; silent before.
void Bell();
// The page's monotonic clock, in seconds.
double WallSeconds();
// The local time of day, in hundredths of a second since midnight (host::LocalTimeOfDay's
// value), by the page's own date: the C++ library's system clock would bring in printf.
int LocalTimeOfDay();
// The local date and time, by the page's own date: the C library's localtime and strftime
// would bring the time zone's and strftime's code into korvel.js.
struct LocalDate {
  int year, month, day, hour, minute, second;  // month and day from 1
};
LocalDate LocalDateNow();
bool Hidden();
// Yields to the browser until the page is visible again.
void WaitUntilVisible();
// Yields to the browser for `ms` milliseconds (0: for one turn of its event loop), or until
// Wake is called, whichever comes first.
void Sleep(int ms);
// Ends a Sleep early: input has come.
void Wake();
// The readout beside the picture: which screen it shows and its words, each line ended by a
// line feed (Readout::words).
void ShowReadout(Screen screen, const std::string& words);
// The colour buttons, one for each entry of the workbench's colour list (Readout::colours).
void ShowColourList(const std::string& entries);
// Says in one line that the program has ended and offers to start it again.
void ShowEnd(const std::string& line);
// Says how the recording plays: "playing at 2x", "paused".
void ShowPlayState(const std::string& state);
// Says why a recording opened does not play (its bad line, as korvel-replay names it).
void RefuseRecording(const std::string& message);
// The bytes of the recording being opened from `offset` on, `size` of them, copied to `to`:
// the slice of the file that the page has in hand.
void CopyRecording(char* to, int offset, int size);
// Yields to the browser until a recording has been opened and taken.
void WaitForRecording();
// A recording has been taken: WaitForRecording returns.
void RecordingTaken();
// Downloads `size` bytes from `bytes` as a file named `name`, of MIME type `type`.
void Download(const std::string& name, const std::string& type, const uint8_t* bytes, size_t size);
// Films `recording` away from the page (its worker runs korvel_film) and downloads the GIF as
// `name`, with a progress bar meanwhile; the page goes on as it was.
void MakeFilm(const std::string& name, const std::string& recording);

}  // namespace host::page
