#pragma once
// Frames drawn on SDL's window surface, which SDL shows through an image of its own on X and
// a texture elsewhere. Where the surface's pixel format is not one the scaler writes, frames
// are drawn in a canvas of korvel's and converted as they are sent.
#include <SDL.h>

#include <optional>
#include <vector>

#include "host/window/presenter.h"

namespace host {

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  // False while the window has no surface, or SDL could not send the frame.
  bool Present(WindowPicture& picture, pc::Pc* pc) override;
  std::optional<Size> WindowSize() override;
  Point PixelAt(Point point) override;

 private:
  // The part of the surface that is on the screen, in pixels.
  Size DrawingSize(const SDL_Surface& surface) const;
  // Sends `rects` of the frame drawn to the window; false when it could not.
  bool Send(SDL_Surface& surface, const std::vector<SDL_Rect>& rects);

  SDL_Window* window_;
  std::vector<Pixel32> canvas_;
};

}  // namespace host
