#include "host/window/window_picture.h"

#include <algorithm>
#include <utility>

namespace host {

// Of the program's screen only the parts that changed are scaled and sent.
void WindowPicture::Draw(const Canvas& canvas, pc::Pc* pc) {
  rects_.clear();
  Pixel32* out = canvas.pixels;
  const int pitch = canvas.pitch;
  // SDL may hand out a surface of a new size before its event about the size arrives.
  bool whole = std::exchange(wholeNext_, false) || canvas.allocated != surfaceSize_;
  if (whole) size_ = canvas.shown, surfaceSize_ = canvas.allocated;
  const Size source = pc ? Size{pc->video.width(), pc->video.height()} : Size{};
  const Rect picture = Area(source);
  if (whole || !pc || picture != scaler_.picture() || source != Size{screen_.width(), screen_.height()}) {
    // The black around the picture is drawn only when the picture moved.
    for (int y = 0; y < size_.height; ++y) std::fill_n(out + ptrdiff_t(y) * pitch, size_.width, Pixel32(0xFF000000u));
    scaler_.Fit(source, picture);
    rects_.push_back({0, 0, size_.width, size_.height});
    whole = true;
  }
  if (!pc) return;
  const std::vector<Rect>& changed = screen_.Update(pc->video, pc->mouse, canvas.order, whole);
  areas_.clear();
  if (whole)
    areas_.push_back(scaler_.Whole());
  else
    for (const Rect& r : changed) areas_.push_back(scaler_.Showing(r));
  scaler_.Draw(screen_.pixels(), screen_.width(), areas_, out, pitch);
  if (whole) return;
  // The picture between the areas is already drawn: joined areas send some of it again, for
  // fewer requests to the X server.
  JoinCheaply(areas_);
  for (const Rect& a : areas_) rects_.push_back({picture.x + a.x, picture.y + a.y, a.width, a.height});
}

}  // namespace host
