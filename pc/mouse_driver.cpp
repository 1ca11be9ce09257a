/*
 * Keeps the cursor position, its limits, a show level and per-button records, which the host feeds
 * through MoveTo and SetButton and the program reads through its requests. Position changes go
 * through Place, which clamps to the limits, so setting new limits places the cursor again.
 * Without an installed driver, requests leave the state alone.
 */
#include "pc/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace pc {

int16_t MouseDriver::Reset(int screenWidth, int screenHeight) {
  if (!installed_) return 0;
  showLevel_ = -1;
  minX_ = 0, maxX_ = screenWidth - 1, minY_ = 0, maxY_ = screenHeight - 1;
  // Counts and places are cleared but a held button stays down, so its later release is still
  // recorded.
  for (ButtonRecord& b : buttons_) b = ButtonRecord{.down = b.down};
  Place(screenWidth / 2, screenHeight / 2);
  return kButtons;
}

void MouseDriver::Show() {
  // Surplus shows are not saved up, while hides are: after two hides from 0 the level is -2 and
  // takes two shows.
  if (!installed_ || showLevel_ == 0) return;
  ++showLevel_;
  ++cursorChanges_;
}

void MouseDriver::Hide() {
  if (!installed_) return;
  --showLevel_;
  ++cursorChanges_;
}

MouseDriver::Answer MouseDriver::Position() const {
  if (!installed_) return {};
  ++positionReads_;
  return {ButtonBits(), 0, int16_t(x_), int16_t(y_)};
}

void MouseDriver::SetPosition(int x, int y) {
  if (installed_) Place(x, y);
}

MouseDriver::Answer MouseDriver::PressData(int button) {
  if (!installed_ || button < 0 || button >= kButtons) return {};
  ButtonRecord& b = buttons_[button];
  const Answer answer{ButtonBits(), b.presses, b.pressX, b.pressY};
  b.presses = 0;
  return answer;
}

MouseDriver::Answer MouseDriver::ReleaseData(int button) {
  if (!installed_ || button < 0 || button >= kButtons) return {};
  ButtonRecord& b = buttons_[button];
  const Answer answer{ButtonBits(), b.releases, b.releaseX, b.releaseY};
  b.releases = 0;
  return answer;
}

void MouseDriver::SetHorizontalLimits(int min, int max) {
  if (!installed_) return;
  // std::clamp in Place needs min no greater than max.
  if (min > max) std::swap(min, max);
  minX_ = min, maxX_ = max;
  Place(x_, y_);
}

void MouseDriver::SetVerticalLimits(int min, int max) {
  if (!installed_) return;
  if (min > max) std::swap(min, max);
  minY_ = min, maxY_ = max;
  Place(x_, y_);
}

void MouseDriver::MoveTo(int x, int y) {
  if (installed_) Place(x, y);
}

void MouseDriver::SetButton(int button, bool down) {
  if (!installed_ || button < 0 || button >= kButtons) return;
  ButtonRecord& b = buttons_[button];
  // A repeated state is no new press or release.
  if (b.down == down) return;
  b.down = down;
  int16_t& count = down ? b.presses : b.releases;
  // Stops at 32767 instead of wrapping negative.
  if (count < INT16_MAX) ++count;
  (down ? b.pressX : b.releaseX) = int16_t(x_);
  (down ? b.pressY : b.releaseY) = int16_t(y_);
}

int16_t MouseDriver::ButtonBits() const { return int16_t((buttons_[0].down ? 1 : 0) | (buttons_[1].down ? 2 : 0)); }

void MouseDriver::Place(int x, int y) {
  const int nx = std::clamp(x, minX_, maxX_), ny = std::clamp(y, minY_, maxY_);
  if (nx == x_ && ny == y_) return;
  x_ = nx, y_ = ny;
  ++cursorChanges_;
}

}  // namespace pc
