#pragma once
// Scales the composed screen up to the window with sharp, even pixels, a few rectangles at a
// time, so that a host redraws only what changed.
//
// Along each axis every source pixel gets the same whole number k of screen pixels, the
// largest that fits. What is left over (fewer pixels than the source has) is spread evenly
// over the boundaries between source pixels as single blend pixels, each the average of the
// two source pixels beside it: no source pixel is drawn a whole screen pixel wider than its
// neighbours, and none is blurred inside.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/frame.h"
#include "host/geometry.h"
#include "host/picture_map.h"

namespace host {

// The average of two opaque pixels, each channel rounded up.
inline Pixel32 Blend(Pixel32 a, Pixel32 b) { return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1); }

// What the X server spends to show a rectangle of the shared image, in the time it takes to
// copy one pixel: a fixed cost for each request and for each row, beside each pixel's.
// Xvfb at 3840x2160 took about 1.0 us a request, 38 ns a row and 0.33 ns a pixel (its CPU
// time over 100 000 requests of 1x1 and of 36x20 pixels, 10 000 of 400x100 and 3000 of
// 1000x100): a request costs as much as about 3000 pixels, a row as 115.
struct SendCost {
  long request = 3000, row = 115;
};

// Joins rectangles, in place, wherever sending their bounding box instead costs no more than
// sending the two. The pixels the box adds are sent again as they are; empty rectangles are
// dropped. Allocates nothing.
void JoinCheaply(std::vector<Rect>& rects, SendCost cost = {});

class Scaler {
 public:
  // Lays a source of this size over `picture`, a rectangle of the output.
  void Fit(Size source, Rect picture);
  const Rect& picture() const { return picture_; }

  // The part of the picture, in its own coordinates, that shows any pixel of the source
  // rectangle `source` (the blend rows and columns on its edges included).
  Rect Showing(const Rect& source) const;
  Rect Whole() const { return {0, 0, picture_.width, picture_.height}; }
  // `area` grown by the row beside its top or bottom edge where that edge is a blend row: the
  // rows it blends from, which Draw needs drawn in the same call when `out` holds nothing else.
  Rect WithBlendSources(const Rect& area) const;

  // Draws `areas` of the picture (in its own coordinates) from `source` (sourcePitch pixels a
  // row) into `out`, the first pixel of the output's row `outTop` (the output's top-left pixel
  // by default), outPitch pixels a row. Areas may meet or overlap: all of them come out as the
  // whole picture drawn afresh would show them.
  void Draw(const Pixel32* source, int sourcePitch, const std::vector<Rect>& areas, Pixel32* out, int outPitch,
            int outTop = 0);

 private:
  // One axis laid out, with what finding things on it quickly takes.
  struct Axis {
    std::vector<Span> spans;  // what each screen pixel shows
    // For each screen pixel, one past the last of the screen pixels beside it that show the same.
    std::vector<int> runEnd;
    // For each source pixel, the first screen pixel and one past the last that show any of it.
    std::vector<int> showBegin, showEnd;
    // For each source pixel, its first exact screen pixel, and whether a blend follows its k.
    std::vector<int> exactBegin;
    std::vector<uint8_t> blendAfter;
    int k = 0;  // the exact screen pixels of every source pixel
    void LayOut(int source, int screen);
    std::pair<int, int> Showing(int first, int count) const;
  };
  void StretchRuns(const Pixel32* in, int c0, int c1, Pixel32* out) const;
  void Stretch(const Pixel32* in, int c0, int c1, Pixel32* out) const;

  Rect picture_;
  Axis columns_, rows_;
};

}  // namespace host
