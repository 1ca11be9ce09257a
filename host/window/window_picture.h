#pragma once
// The program's screen as the window shows it: scaled into a canvas of the window's size at
// a VGA monitor's 4:3 aspect, black around it; of a frame only what changed is drawn, unless
// the window changed. Each presenter (presenter.h) hands it the canvas it sends.
#include <SDL.h>

#include <vector>

#include "host/frame.h"
#include "host/geometry.h"
#include "host/scaler.h"
#include "pc/pc.h"

namespace host {

// Where a frame is drawn: `allocated` pixels, of which `shown` are on the screen.
struct Canvas {
  Pixel32* pixels;
  int pitch;  // in pixels
  Size allocated, shown;
  ChannelOrder order;
};

class WindowPicture {
 public:
  explicit WindowPicture(bool wholeMultiples = false) : wholeMultiples_(wholeMultiples) {}

  // Draws what changed of `pc`'s screen, or all of it after the window changed, into
  // `canvas`; the window is black while no program runs. rects() then holds what it drew.
  void Draw(const Canvas& canvas, pc::Pc* pc);
  // The rectangles of the window the last frame drew.
  const std::vector<SDL_Rect>& rects() const { return rects_; }

  // The next frame draws the whole window: it was exposed or resized, or a frame could not
  // be drawn.
  void DrawWholeNext() { wholeNext_ = true; }
  // The window now has `size` pixels on the screen, before a frame is drawn at that size.
  void Resized(Size size) { size_ = size; }
  // The window's size in pixels as the picture was last drawn for it.
  Size size() const { return size_; }
  // Where a mode of `mode` pixels stands in the window.
  Rect Area(Size mode) const { return PictureArea(size_, mode, wholeMultiples_); }
  bool wholeMultiples() const { return wholeMultiples_; }

 private:
  bool wholeMultiples_;
  bool wholeNext_ = true;  // the next frame draws the whole window
  Size size_;              // the size the window was last drawn for
  Size surfaceSize_;       // and the size of its canvas then
  ComposedScreen screen_;
  Scaler scaler_;
  std::vector<Rect> areas_;      // what the frame being drawn changed, in the picture
  std::vector<SDL_Rect> rects_;  // and in the window
};

}  // namespace host
