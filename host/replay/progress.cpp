/*
 * Words how far a run has come and keeps that on one terminal line, redrawn in place. Reached
 * draws only once wall time has come to next_. Erase clears the line to make room for other
 * output, and the next Reached that is due brings it back.
 */
#include "host/replay/progress.h"

#include <algorithm>

#include "host/headless/gif_movie.h"

namespace host {

std::string ProgressLine(pc::Cycles done, pc::Cycles total, const GifMovie* movie) {
  // Rounded down, so 100 shows only once the total is reached: 1834.2 s of 3600 s gives 50. A
  // total of 0 counts as done.
  const int percent = total > 0 ? int(std::min<pc::Cycles>(100, done * 100 / total)) : 100;
  char line[128];
  int length = std::snprintf(line, sizeof line, "machine time %.1f s of %.1f s (%d%%)", pc::CyclesToSeconds(done),
                             pc::CyclesToSeconds(total), percent);
  if (movie)
    std::snprintf(line + length, sizeof line - size_t(length), ", %lld frames, %.1f MB",
                  static_cast<long long>(movie->images()), double(movie->bytes()) / 1e6);
  return line;
}

Progress::Progress(std::FILE* terminal, pc::Cycles total, Clock::time_point start)
    : terminal_(terminal), total_(total), next_(start + kQuietFor) {}

void Progress::Reached(pc::Cycles now, const GifMovie* movie, Clock::time_point wall) {
  if (wall < next_) return;
  next_ = wall + kRedrawEvery;
  // Back to the line's start, the line, and the rest of the old one cleared.
  std::fprintf(terminal_, "\rkorvel-replay: %s\033[K", ProgressLine(now, total_, movie).c_str());
  std::fflush(terminal_);
  shown_ = true;
}

void Progress::Erase() {
  if (!shown_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  shown_ = false;
}

}  // namespace host
