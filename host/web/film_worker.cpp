/*
 * Copies the worker's recording into the program's memory, has FilmOf run the program over it, and
 * hands the film or the text of the exception back through korvelFilm.
 */
#include "host/web/film_worker.h"

#include <emscripten.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "app/korvel.h"
#include "host/headless/film.h"

// The worker's side is korvelFilm, which film_worker.js sets before it loads the program.
EM_JS(void, korvel_copy_film_recording, (char* to), { HEAPU8.set(korvelFilm.recording, to); });
EM_JS(void, korvel_film_progress, (double fraction), { korvelFilm.progress(fraction); });
// slice copies the bytes out, so the worker's array outlives the vector that FilmInWorker frees on
// return.
EM_JS(void, korvel_film_made, (const uint8_t* bytes, size_t size),
      { korvelFilm.made(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, korvel_film_failed, (const char* message), { korvelFilm.failed(UTF8ToString(message)); });

namespace host {

void FilmInWorker(int size) {
  try {
    // The size must match the worker's recording: the copy writes that whole array and never looks
    // at this length.
    std::string recording(size_t(size), '\0');
    korvel_copy_film_recording(recording.data());
    // Starts below 0 so that 0 percent is told too; after 0.374 has sent 37, 0.379 sends nothing.
    double told = -1;  // the percent told last
    const std::vector<uint8_t> film = FilmOf(recording, 1, app::KorvelMain, [&told](double fraction) {
      const double percent = std::floor(fraction * 100);
      if (percent > told) korvel_film_progress(told = percent);
    });
    korvel_film_made(film.data(), film.size());
  } catch (const std::exception& e) {
    korvel_film_failed(e.what());
  }
}

}  // namespace host
