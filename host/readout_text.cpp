/*
 * Polls the screen's words on machine time and tells changed lines once they have stopped
 * changing. Read restarts the settling time whenever the screen or a line differs from the last
 * reading. Look lets TellChanges run only after kSettle without such a change, while Finish does
 * not wait.
 */
#include "host/readout_text.h"

#include <utility>

namespace host {

namespace {

std::vector<std::string> LinesOf(const std::string& words) {
  std::vector<std::string> lines;
  // Words after the last newline are left out: "a\nb" gives only "a".
  for (size_t at = 0, end; (end = words.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(words.substr(at, end - at));
  return lines;
}

}  // namespace

pc::Cycles ReadoutText::Look(const pc::Video& video, pc::Cycles now) {
  if (now < nextLook_) return nextLook_;
  Read(video, now);
  if (now - since_ >= kSettle) TellChanges();
  nextLook_ = now + kReadInterval;
  return nextLook_;
}

void ReadoutText::Finish(const pc::Video& video, pc::Cycles now) {
  Read(video, now);
  TellChanges();
}

void ReadoutText::Read(const pc::Video& video, pc::Cycles now) {
  lastLook_ = now;
  const Screen shown = ShownScreen(video);
  std::vector<std::string> lines = LinesOf(ReadoutWords(video, shown));
  if (shown == screen_ && lines == lines_) return;
  screen_ = shown;
  lines_ = std::move(lines);
  since_ = now;
}

// Every line of a new screen; on the same screen, the lines that differ from those told at
// their place.
void ReadoutText::TellChanges() {
  if (screen_ == toldScreen_ && lines_ == toldLines_) return;
  const bool sameScreen = screen_ == toldScreen_;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (!sameScreen || i >= toldLines_.size() || toldLines_[i] != lines_[i]) tell_(lastLook_, lines_[i]);
  // A line that has gone is not told, but is forgotten here, so it is told if it returns.
  toldScreen_ = screen_;
  toldLines_ = lines_;
}

}  // namespace host
