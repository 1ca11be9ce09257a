/*
 * Forwards the program's mouse calls to the current machine's driver. Driver() charges the clock
 * before handing the driver over, and that may let the host deliver input, so an answer includes
 * what arrived by then.
 */
#include "mouse/mouse.h"

#include "pc/pc.h"

namespace mouse {

namespace {

// Every request to the driver costs machine time.
pc::MouseDriver& Driver() {
  pc::Pc& pc = pc::Current();
  pc.Charge(pc::Work::MouseRequest);
  return pc.mouse;
}

}  // namespace

void Reset(int16_t& buttons) {
  const pc::Video& video = pc::Current().video;
  buttons = Driver().Reset(video.width(), video.height());
}

void ShowCursor() { Driver().Show(); }

void HideCursor() { Driver().Hide(); }

void GetPosition(int16_t& x, int16_t& y) {
  const auto answer = Driver().Position();
  x = answer.x;
  y = answer.y;
}

void SetLimits(int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
  Driver().SetHorizontalLimits(minX, maxX);
  Driver().SetVerticalLimits(minY, maxY);
}

void GetPressCounts(int16_t& left, int16_t& right) {
  // Two requests, each charged: a right press arriving between them still counts.
  left = Driver().PressData(0).count;
  right = Driver().PressData(1).count;
}

}  // namespace mouse
