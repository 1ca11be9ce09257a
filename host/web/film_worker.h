#pragma once
// The page's Save film, in a worker of its own (host/web/page/film_worker.js): a second copy
// of the program's script, never started, whose memory the page's run does not share. The
// worker holds the recording; the film is korvel-replay's (host/headless/film.h).

namespace host {

// Films the worker's recording of `size` bytes and hands the worker the GIF, or the reason it
// could not be made; tells it how far it has come meanwhile, a percent at a time.
void FilmInWorker(int size);

}  // namespace host
