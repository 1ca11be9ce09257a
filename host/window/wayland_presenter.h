#pragma once
// Frames handed to a Wayland compositor in buffers of memory it shares with korvel (wl_shm),
// as the shared image does on X: the scaler draws into a buffer itself, only the rectangles
// that changed are damaged, and a frame callback paces the frames at the compositor's. Two
// buffers take turns, so that korvel draws into one while the compositor may read the other;
// a buffer drawn again first takes from the other what it missed. The window itself, its
// input and its events stay SDL's; the buffers' events come on a queue of korvel's own.
#include <SDL.h>

#include <memory>
#include <optional>

#include "host/window/presenter.h"

namespace host {

class WaylandPresenter final : public Presenter {
 public:
  // Nothing where the window is not on Wayland or its compositor shares no memory.
  static std::unique_ptr<WaylandPresenter> Open(SDL_Window* window);
  ~WaylandPresenter() override;

  // False, and failed from then on, when the connection broke or no buffer could be made.
  bool Present(WindowPicture& picture, pc::Pc* pc) override;
  bool failed() const override { return failed_; }
  std::optional<Size> WindowSize() override;
  Point PixelAt(Point point) override;

 private:
  struct Wayland;
  explicit WaylandPresenter(std::unique_ptr<Wayland> wayland);

  std::unique_ptr<Wayland> w_;
  bool failed_ = false;
};

}  // namespace host
