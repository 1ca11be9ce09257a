#include "screen/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pc/ring.h"
#include "screen/errors.h"
#include "screen/lines.h"
#include "screen/service_state.h"

namespace screen {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;  // the largest angle an arc accepts, as a single
constexpr float kHalfSqrt2 = 0.70710677f;

// The size of an ellipse in whole pixels: the radius, the length of one octant of the
// circumference and the factor that shrinks one of the two half-axes.
struct ArcShape {
  int radius;
  int octantLength;
  int aspectFraction;  // 256 * the shorter half-axis / the longer one, rounded
  bool shrinkAcross;   // the horizontal half-axis is the shorter one

  // v * aspectFraction / 256, halves rounded up; v is never negative.
  int Shrink(int v) const { return (v * aspectFraction + 128) / 256; }
  int Across(int v) const { return shrinkAcross ? Shrink(v) : v; }
  int Down(int v) const { return shrinkAcross ? v : Shrink(v); }
};

ArcShape ShapeOf(float radius, float aspect) {
  const int r = RoundToInteger(radius);
  const float shorterOverLonger = std::min(aspect, 1.0f / aspect);
  return {r, int(std::nearbyint(float(r) * kHalfSqrt2)), int(std::nearbyint(256.0f * shorterOverLonger)),
          aspect > 1.0f};
}

// The arc position of an angle: 0 at the rightmost point, counting counter-clockwise up to
// 8 octant lengths. Within each octant the sine or cosine of the angle, whichever runs along
// the traced coordinate, places the point.
int PositionOf(float angle, const ArcShape& shape) {
  const float t = std::fabs(angle);
  const int k = int(std::floor(t * 4.0f / kPi));
  const int m = (k + 1) & ~1;
  const bool bySine = k == 0 || k == 3 || k == 4 || k == 7 || k == 8;
  const float g = std::fabs(bySine ? std::sin(t) : std::cos(t));
  const float base = float(m * shape.octantLength), offset = g * float(shape.radius);
  return int(std::nearbyint(k % 2 == 0 ? base + offset : base - offset));
}

// Which positions an arc sets, and where a negative angle adds a line from the centre.
struct ArcRange {
  bool whole = true;
  int start = 0, end = 65535;
  int startSpoke = -1, endSpoke = -1;

  bool Contains(int p) const {
    if (whole) return true;
    return end >= start ? (p >= start && p <= end) : (p <= end || p >= start);
  }
  bool IsSpoke(int p) const { return p == startSpoke || p == endSpoke; }
};

ArcRange RangeOf(std::optional<float> startAngle, std::optional<float> endAngle, const ArcShape& shape) {
  ArcRange range;
  if (!startAngle && !endAngle) return range;
  range.whole = false;
  if (startAngle) {
    range.start = PositionOf(*startAngle, shape);
    if (*startAngle < 0) range.startSpoke = range.start;
  }
  if (endAngle) {
    range.end = PositionOf(*endAngle, shape);
    if (*endAngle < 0) range.endSpoke = range.end;
  }
  return range;
}

// The eight points that one traced (u, w) of the first octant gives: the horizontal offset
// taken from w or u, the signs of the offsets, and the position as a multiple of the octant
// length plus or minus u.
struct OctantPoint {
  bool acrossFromW;
  int8_t signAcross, signDown;
  int8_t octants, signU;
};
constexpr std::array<OctantPoint, 8> kOctantPoints{{
    {true, 1, -1, 0, 1},
    {false, 1, -1, 2, -1},
    {false, -1, -1, 2, 1},
    {true, -1, -1, 4, -1},
    {true, -1, 1, 4, 1},
    {false, -1, 1, 6, -1},
    {false, 1, 1, 6, 1},
    {true, 1, 1, 8, -1},
}};

void SetArcPoints(int cx, int cy, int u, int w, const ArcShape& shape, const ArcRange& range, uint8_t colour) {
  pc::Video& video = pc::Current().video;
  for (const OctantPoint& o : kOctantPoints) {
    const int position = o.octants * shape.octantLength + o.signU * u;
    if (!range.Contains(position)) continue;
    const int x = cx + o.signAcross * shape.Across(o.acrossFromW ? w : u);
    const int y = cy + o.signDown * shape.Down(o.acrossFromW ? u : w);
    if (range.IsSpoke(position)) {
      TraceLine(cx, cy, x, y, colour);
    } else if (video.Contains(x, y)) {
      video.Set(x, y, colour);
    }
  }
}

// The midpoint trace of one octant of the circle of radius r, from (0, r) to the diagonal.
void TraceArc(int cx, int cy, const ArcShape& shape, const ArcRange& range, uint8_t colour) {
  int u = 0, w = shape.radius, d = 1 - shape.radius;
  for (;;) {
    SetArcPoints(cx, cy, u, w, shape, range, colour);
    if (u >= w) return;
    if (d < 0) {
      d += 2 * u + 3;
    } else {
      d += 2 * (u - w) + 5;
      --w;
    }
    ++u;
  }
}

void CheckAngle(std::optional<float> angle) {
  if (angle && !(std::fabs(*angle) <= kTwoPi)) Fail(Error::IllegalFunctionCall);
}

// The pending work of a fill, kept outside the fill so that its storage is made only once.
pc::Ring<SpanRecord, kPaintQueueCapacity> paintQueue;

class AreaFill {
 public:
  AreaFill(uint8_t fill, uint8_t border, size_t queueCapacity)
      : video_(pc::Current().video), fill_(fill), border_(border) {
    paintQueue.Reset(queueCapacity);
  }

  void Run(int x, int y) {
    if (!video_.Contains(x, y) || !IsOpen(x, y)) return;
    const int left = ReachLeft(x, y), right = ReachRight(x, y);
    FillRun(y, left, right);
    const SpanRecord seed{int16_t(y), int16_t(left), int16_t(right - left + 1), -1};
    Explore(seed);
    Pend({seed.y, seed.left, seed.length, +1});
    while (!paintQueue.empty()) Explore(paintQueue.Pop());
  }

 private:
  bool IsOpen(int x, int y) const { return video_.Get(x, y) != border_; }
  int ReachLeft(int x, int y) const {
    while (x > 0 && IsOpen(x - 1, y)) --x;
    return x;
  }
  int ReachRight(int x, int y) const {
    while (x + 1 < video_.width() && IsOpen(x + 1, y)) ++x;
    return x;
  }
  bool AnyToChange(int y, int x0, int x1) const {
    for (int x = x0; x <= x1; ++x)
      if (video_.Get(x, y) != fill_) return true;
    return false;
  }
  // Fills x0 to x1 of row y and tells whether any pixel changed colour.
  bool FillRun(int y, int x0, int x1) {
    if (!AnyToChange(y, x0, x1)) return false;
    video_.FillRun(y, x0, x1, fill_);
    return true;
  }
  // A full queue stops the program, as the fill's memory running out would.
  static void Pend(const SpanRecord& record) {
    if (!paintQueue.Push(record)) Fail(Error::OutOfMemory);
  }
  void Queue(int y, int left, int right, int direction) {
    Pend({int16_t(y), int16_t(left), int16_t(right - left + 1), int8_t(direction)});
  }

  // Fills the open runs of the next row under the parent span. A run that changed goes on in
  // the same direction; a part reaching two or more pixels past the parent may lead back
  // around a corner, so it also goes the other way.
  void Explore(const SpanRecord& parent) {
    const int y = parent.y + parent.direction;
    if (y < 0 || y >= video_.height()) return;
    const int parentLeft = parent.left, parentRight = parent.left + parent.length - 1;
    for (int x = parentLeft; x <= parentRight; ++x) {
      if (!IsOpen(x, y)) continue;
      int left = x, right = x;
      while (right < parentRight && IsOpen(right + 1, y)) ++right;
      x = right + 1;
      if (left == parentLeft) left = ReachLeft(left, y);
      if (right == parentRight) right = ReachRight(right, y);
      const bool leftPartTurns = left <= parentLeft - 2 && AnyToChange(y, left, parentLeft - 1);
      if (FillRun(y, left, right)) Queue(y, left, right, parent.direction);
      if (leftPartTurns) Queue(y, left, parentLeft - 1, -parent.direction);
      if (right >= parentRight + 2) Queue(y, parentRight + 1, right, -parent.direction);
    }
  }

  pc::Video& video_;
  uint8_t fill_, border_;
};

}  // namespace

void DrawArc(Int16Arg x, Int16Arg y, float radius, Int16Arg colour, float aspect, std::optional<float> startAngle,
             std::optional<float> endAngle) {
  ChargeService();
  if (!(radius >= 0.0f) || !(aspect > 0.0f)) Fail(Error::IllegalFunctionCall);
  const uint8_t c = DrawingColour(colour.value);
  CheckAngle(startAngle);
  CheckAngle(endAngle);
  const ArcShape shape = ShapeOf(radius, aspect);
  TraceArc(x.value, y.value, shape, RangeOf(startAngle, endAngle, shape), c);
  LeavePen({x.value, y.value}, c);
}

void PaintArea(int x, int y, uint8_t fillColour, uint8_t borderColour, size_t queueCapacity) {
  AreaFill(fillColour, borderColour, queueCapacity).Run(x, y);
}

void FloodFill(Int16Arg x, Int16Arg y, Int16Arg fillColour, Int16Arg borderColour) {
  ChargeService();
  const uint8_t fill = DrawingColour(fillColour.value), border = DrawingColour(borderColour.value);
  LeavePen({x.value, y.value}, fill);
  PaintArea(x.value, y.value, fill, border);
}

int16_t ReadPixel(int16_t x, int16_t y) {
  ChargeService();
  const pc::Video& video = pc::Current().video;
  return video.Contains(x, y) ? int16_t(video.Get(x, y)) : int16_t(-1);
}

}  // namespace screen
