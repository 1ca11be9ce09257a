#include "screen/lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "screen/errors.h"
#include "screen/service_state.h"

namespace screen {

namespace {

void Plot(pc::Video& video, int x, int y, uint8_t colour) {
  if (video.Contains(x, y)) video.Set(x, y, colour);
}

// Whether the segment lies wholly beyond one edge of the screen.
bool WhollyOffScreen(const pc::Video& video, int x1, int y1, int x2, int y2) {
  return (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= video.width() && x2 >= video.width()) ||
         (y1 >= video.height() && y2 >= video.height());
}

}  // namespace

uint8_t DrawingColour(int16_t colour) {
  const DisplayState& d = Display();
  if (colour < -1) Fail(Error::IllegalFunctionCall);
  if (colour == -1) return uint8_t(d.textColour);
  // 300 gives 15 in the 16-colour mode and 44 in the 256-colour mode.
  return d.maxColour == 15 ? uint8_t(std::min<int>(colour, 15)) : uint8_t(colour & 0xff);
}

// A line's minor coordinate as it goes along its major axis: start + direction x
// floor((4 k minor + 3 major) / (4 major)) at step k, counted up step by step without a
// division for each pixel. minor <= major, major > 0: it moves at most one a step.
class MinorAxis {
 public:
  MinorAxis(int start, int direction, int64_t minor, int64_t major)
      : at_(start), direction_(direction), add_(4 * minor), limit_(4 * major), rest_(3 * major) {}
  int at() const { return at_; }
  void Next() {
    rest_ += add_;
    if (rest_ >= limit_) rest_ -= limit_, at_ += direction_;
  }

 private:
  int at_, direction_;
  int64_t add_, limit_, rest_;
};

// The line steps to its next row (or column) once the ideal line is a quarter of a pixel
// past the current one: a step of floor(k * minor / major + 3/4), in exact integers.
void TraceLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  pc::Video& video = pc::Current().video;
  if (WhollyOffScreen(video, x1, y1, x2, y2)) return;
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
  const int64_t dx = x2 - x1, ady = std::abs(y2 - y1);
  const int s = y2 < y1 ? -1 : 1;
  if (ady < dx) {
    video.SetPoints(
        dx + 1,
        [x = x1, row = MinorAxis(y1, s, ady, dx)]() mutable {
          const std::pair<int, int> at{x++, row.at()};
          row.Next();
          return at;
        },
        colour);
  } else if (ady == 0) {
    Plot(video, x1, y1, colour);
  } else {
    video.SetPoints(
        ady + 1,
        [y = y1, s, column = MinorAxis(x1, 1, dx, ady)]() mutable {
          const std::pair<int, int> at{column.at(), y};
          y += s;
          column.Next();
          return at;
        },
        colour);
  }
}

void DrawLine(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour) {
  ChargeService();
  const uint8_t c = DrawingColour(colour.value);
  TraceLine(x1.value, y1.value, x2.value, y2.value, c);
  LeavePen({x2.value, y2.value}, c);
}

void DrawBox(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour) {
  ChargeService();
  const uint8_t c = DrawingColour(colour.value);
  const int ax = x1.value, ay = y1.value, bx = x2.value, by = y2.value;
  TraceLine(ax, by, bx, by, c);
  TraceLine(ax, ay, bx, ay, c);
  TraceLine(bx, ay, bx, by, c);
  TraceLine(ax, ay, ax, by, c);
  LeavePen({x2.value, y2.value}, c);
}

void FillBox(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour) {
  ChargeService();
  const uint8_t c = DrawingColour(colour.value);
  // Ahead of the early return, so that a box wholly off the screen still moves the pen.
  LeavePen({x2.value, y2.value}, c);
  pc::Video& video = pc::Current().video;
  const int left = std::max<int>(std::min(x1.value, x2.value), 0);
  const int right = std::min<int>(std::max(x1.value, x2.value), video.width() - 1);
  const int top = std::max<int>(std::min(y1.value, y2.value), 0);
  const int bottom = std::min<int>(std::max(y1.value, y2.value), video.height() - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) video.FillRun(y, left, right, c);
}

}  // namespace screen
