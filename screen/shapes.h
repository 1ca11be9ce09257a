#pragma once
// Ellipses and elliptic arcs, fills of areas bounded by an outline colour, and the read-back
// of one pixel.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "screen/arguments.h"

namespace screen {

// The ellipse (or the part of it between two angles in radians) centred on (x, y). With an
// aspect above 1 the vertical half-axis is the radius and the horizontal one radius / aspect;
// otherwise the horizontal one is the radius and the vertical one radius * aspect. A negative
// angle also draws the line from the centre to that end of the arc.
void DrawArc(Int16Arg x, Int16Arg y, float radius, Int16Arg colour, float aspect, std::optional<float> startAngle = {},
             std::optional<float> endAngle = {});

// Fills the area around the seed that pixels of the border colour enclose. Runs that already
// hold the fill colour in full are not followed.
void FloodFill(Int16Arg x, Int16Arg y, Int16Arg fillColour, Int16Arg borderColour);

// The colour number of the pixel, or -1 off the screen.
int16_t ReadPixel(int16_t x, int16_t y);

// One piece of pending fill work: a span of a row already filled, from which the fill goes
// on into the next row up or down.
struct SpanRecord {
  int16_t y;
  int16_t left;
  int16_t length;
  int8_t direction;  // -1 up, +1 down
};

// How many records the fill can keep pending at once; a full queue stops the program.
inline constexpr size_t kPaintQueueCapacity = 4096;

// The fill of FloodFill with the colours already resolved and the queue bounded to
// `queueCapacity` records (at most kPaintQueueCapacity). Leaves the display state alone.
void PaintArea(int x, int y, uint8_t fillColour, uint8_t borderColour, size_t queueCapacity = kPaintQueueCapacity);

}  // namespace screen
