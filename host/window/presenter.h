#pragma once
// How a frame reaches the window: drawn by the window's picture into a canvas of the
// presenter's, and sent. Where a presenter fails for good (no memory for korvel's image, a
// compositor that refuses its buffers), the window's own surface takes its place.
#include <functional>
#include <memory>
#include <optional>

#include "host/geometry.h"
#include "host/picture_map.h"
#include "host/window/window_picture.h"
#include "pc/pc.h"

namespace host {

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  virtual ~Presenter() = default;

  // Draws `pc`'s screen through `picture` (black without a program) and sends it to the
  // window; false when the frame could not be drawn.
  virtual bool Present(WindowPicture& picture, pc::Pc* pc) = 0;
  // Whether it can show no more frames, for good.
  virtual bool failed() const { return false; }
  // The size in pixels of the window it draws for, as it is now; nothing when it cannot say.
  virtual std::optional<Size> WindowSize() = 0;
  // The pixel it draws at a point of the window's coordinates, which on a high-density
  // screen are fewer.
  virtual Point PixelAt(Point point) { return point; }
};

// Presents a frame of `pc`'s screen through `presenter`; where that fails for good, the one
// `fallback` makes takes its place from then on and presents the frame. A frame that could not
// be drawn counts as shown, so that the program is not held up; the next frame then draws the
// whole window.
void PresentFrame(std::unique_ptr<Presenter>& presenter, const std::function<std::unique_ptr<Presenter>()>& fallback,
                  WindowPicture& picture, pc::Pc* pc);

}  // namespace host
