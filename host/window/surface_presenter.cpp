/*
 * Draws each frame on SDL's window surface, or in canvas_ when OrderOf finds no channel order for
 * the surface's format. Send makes the same test of the format to know whether the rectangles must
 * first be converted from the canvas, then hands them to SDL. The surface is asked for anew on
 * each call, since SDL replaces it when the window is resized.
 */
#include "host/window/surface_presenter.h"

#include <algorithm>
#include <cstdint>

#include "host/window/system_window_size.h"

namespace host {

namespace {

// The scaler writes 32-bit pixels with the channels in either order.
std::optional<ChannelOrder> OrderOf(Uint32 format) {
  switch (format) {
    // SDL's RGB888 and BGR888 are 32 bits a pixel too, the top byte unused.
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
      return ChannelOrder::Argb;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888:
      return ChannelOrder::Abgr;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool SurfacePresenter::Present(WindowPicture& picture, pc::Pc* pc) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const std::optional<ChannelOrder> order = OrderOf(surface->format->format);
  if (!order) canvas_.resize(size_t(surface->w) * size_t(surface->h));
  // The pitch is in pixels: a surface row of 5120 bytes gives 1280, and a canvas row has no
  // padding.
  picture.Draw({order ? static_cast<Pixel32*>(surface->pixels) : canvas_.data(),
                order ? surface->pitch / int(sizeof(Pixel32)) : surface->w, Size{surface->w, surface->h},
                DrawingSize(*surface), order.value_or(ChannelOrder::Argb)},
               pc);
  return Send(*surface, picture.rects());
}

std::optional<Size> SurfacePresenter::WindowSize() {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) return DrawingSize(*surface);
  return std::nullopt;
}

Point SurfacePresenter::PixelAt(Point point) {
  Size points;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface ? PixelAtPoint(point, points, {surface->w, surface->h}) : point;
}

// The surface may be larger than the window (see SystemWindowSize): only what is on the
// screen is drawn for.
Size SurfacePresenter::DrawingSize(const SDL_Surface& surface) const {
  const Size system = SystemWindowSize(window_).value_or(Size{surface.w, surface.h});
  // A 1920x1080 surface over a window still at 1280x960 gives 1280x960.
  return {std::min(surface.w, system.width), std::min(surface.h, system.height)};
}

bool SurfacePresenter::Send(SDL_Surface& surface, const std::vector<SDL_Rect>& rects) {
  if (rects.empty()) return true;
  if (!OrderOf(surface.format->format)) {
    for (const SDL_Rect& r : rects) {
      const int pitch = surface.w * int(sizeof(Pixel32));
      const Pixel32* from = canvas_.data() + ptrdiff_t(r.y) * surface.w + r.x;
      // Offsets here count the surface's own pixel size: at 2 bytes a pixel, x = 10 starts 20
      // bytes into the row.
      auto* to =
          static_cast<uint8_t*>(surface.pixels) + ptrdiff_t(r.y) * surface.pitch + r.x * surface.format->BytesPerPixel;
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, pitch, surface.format->format, to, surface.pitch);
    }
  }
  return SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) == 0;
}

}  // namespace host
