#include "host/window/wayland_presenter.h"

// Apart from the host, as the X headers are: SDL_syswm.h brings in the window systems' own.
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace host {

namespace {

// A frame waits this long for the compositor to have shown the last one (its frame
// callback), and then goes anyway: a window the compositor does not show gets none.
constexpr int kFrameWaitMs = 20;
// And at most this long for a buffer that the compositor has finished reading.
constexpr int kBufferWaitMs = 100;
// More rectangles than this owed to a buffer are one: the whole window.
constexpr size_t kMostOwed = 64;

struct Buffer {
  wl_buffer* buffer = nullptr;
  Pixel32* pixels = nullptr;
  size_t bytes = 0;
  Size size;
  bool busy = false;           // the compositor may read it still
  bool whole = true;           // it holds nothing of the picture yet
  std::vector<SDL_Rect> owed;  // drawn into the other buffer since this one was last drawn
};

}  // namespace

struct WaylandPresenter::Wayland {
  SDL_Window* window = nullptr;
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_surface* surface = nullptr;  // SDL's surface, its new objects' events on `queue`
  wl_shm* shm = nullptr;
  wl_callback* frame = nullptr;  // the last frame's callback, until the compositor answers
  std::array<Buffer, 2> buffers;
  int last = -1;  // the buffer last sent

  ~Wayland() {
    if (frame) wl_callback_destroy(frame);
    for (Buffer& b : buffers) Drop(b);
    if (shm) wl_shm_destroy(shm);
    if (surface) wl_proxy_wrapper_destroy(surface);
    if (queue) wl_event_queue_destroy(queue);
  }

  static void Drop(Buffer& b) {
    if (b.buffer) wl_buffer_destroy(b.buffer);
    if (b.pixels) munmap(b.pixels, b.bytes);
    b = Buffer{};
  }

  // Takes what the compositor sent on korvel's queue, waiting up to `ms` for it; false when
  // the connection broke.
  bool Dispatch(int ms) {
    while (wl_display_prepare_read_queue(display, queue) != 0)
      if (wl_display_dispatch_queue_pending(display, queue) < 0) return false;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return false;
    }
    pollfd connection{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
    if (poll(&connection, 1, ms) > 0) {
      if (wl_display_read_events(display) < 0) return false;
    } else {
      wl_display_cancel_read(display);
    }
    return wl_display_dispatch_queue_pending(display, queue) >= 0;
  }

  // Waits up to `ms` while `waiting` holds; false when the connection broke.
  template <typename Waiting>
  bool WaitWhile(int ms, Waiting waiting) {
    const Uint64 end = SDL_GetTicks64() + Uint64(ms);
    while (waiting()) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= end) return true;
      if (!Dispatch(int(end - now))) return false;
    }
    return true;
  }

  // A buffer of `size` in shared memory; false when none can be made.
  bool Make(Buffer& b, Size size) {
    Drop(b);
    const int stride = size.width * int(sizeof(Pixel32));
    const size_t bytes = size_t(stride) * size_t(size.height);
    const int fd = memfd_create("korvel-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory =
        ftruncate(fd, off_t(bytes)) == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (memory == MAP_FAILED) {
      close(fd);
      return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    b.pixels = static_cast<Pixel32*>(memory);
    b.bytes = bytes;
    b.size = size;
    static const wl_buffer_listener kReleased{
        .release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
    wl_buffer_add_listener(b.buffer, &kReleased, &b);
    return true;
  }

  // The buffer to draw the next frame into: one the compositor has finished with, the one not
  // sent last where both are. Nothing when none frees in time.
  Buffer* Free() {
    const auto free = [this]() -> Buffer* {
      for (const int i : {last == 0 ? 1 : 0, last == 0 ? 0 : 1})
        if (!buffers[size_t(i)].busy) return &buffers[size_t(i)];
      return nullptr;
    };
    if (!free() && !WaitWhile(kBufferWaitMs, [&] { return free() == nullptr; })) return nullptr;
    return free();
  }

  // Brings `b` up to the last frame: what was drawn into the other buffer since `b` was.
  void CatchUp(Buffer& b, const Buffer& from) {
    for (const SDL_Rect& r : b.owed)
      for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(b.pixels + ptrdiff_t(y) * b.size.width + r.x, from.pixels + ptrdiff_t(y) * from.size.width + r.x,
                    size_t(r.w) * sizeof(Pixel32));
    b.owed.clear();
  }

  void Send(Buffer& b, const std::vector<SDL_Rect>& rects) {
    wl_surface_attach(surface, b.buffer, 0, 0);
    const bool inBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= 4;
    for (const SDL_Rect& r : rects)
      (inBuffer ? wl_surface_damage_buffer : wl_surface_damage)(surface, r.x, r.y, r.w, r.h);
    static const wl_callback_listener kShown{.done = [](void* data, wl_callback* callback, uint32_t) {
      wl_callback_destroy(callback);
      static_cast<Wayland*>(data)->frame = nullptr;
    }};
    // A callback the frame went without is no longer awaited: were it left, its answer could
    // come after korvel's queue had gone, to a queue that no longer is.
    if (frame) wl_callback_destroy(frame);
    frame = wl_surface_frame(surface);
    wl_callback_add_listener(frame, &kShown, this);
    wl_surface_commit(surface);
    wl_display_flush(display);
    b.busy = true;
  }
};

std::unique_ptr<WaylandPresenter> WaylandPresenter::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  auto w = std::make_unique<Wayland>();
  w->window = window;
  w->display = info.info.wl.display;
  w->queue = wl_display_create_queue(w->display);
  w->surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(w->surface), w->queue);
  auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(w->display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), w->queue);
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_wrapper_destroy(display);
  static const wl_registry_listener kGlobals{
      .global =
          [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
            auto* wayland = static_cast<Wayland*>(data);
            if (std::strcmp(interface, wl_shm_interface.name) == 0 && !wayland->shm)
              wayland->shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
          },
      .global_remove = [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &kGlobals, w.get());
  const bool answered = wl_display_roundtrip_queue(w->display, w->queue) >= 0;
  wl_registry_destroy(registry);
  if (!answered || !w->shm) return nullptr;
  return std::unique_ptr<WaylandPresenter>(new WaylandPresenter(std::move(w)));
}

WaylandPresenter::WaylandPresenter(std::unique_ptr<Wayland> wayland) : w_(std::move(wayland)) {}

WaylandPresenter::~WaylandPresenter() = default;

bool WaylandPresenter::Present(WindowPicture& picture, pc::Pc* pc) {
  const std::optional<Size> size = WindowSize();
  if (!size || !w_->Dispatch(0) || !w_->WaitWhile(kFrameWaitMs, [this] { return w_->frame != nullptr; })) {
    failed_ = true;
    return false;
  }
  Buffer* b = w_->Free();
  if (!b) return false;  // the compositor holds both: the next frame draws the whole window
  if (b->size != *size && !w_->Make(*b, *size)) {
    failed_ = true;
    return false;
  }
  Buffer& other = w_->buffers[b == &w_->buffers[0] ? 1 : 0];
  if (b->whole || other.size != b->size) {
    picture.DrawWholeNext();
    b->owed.clear();
  } else {
    w_->CatchUp(*b, other);
  }
  picture.Draw({b->pixels, b->size.width, b->size, b->size, ChannelOrder::Argb}, pc);
  const std::vector<SDL_Rect>& rects = picture.rects();
  b->whole = false;
  if (rects.empty()) return true;
  if (other.owed.size() + rects.size() > kMostOwed)
    other.whole = true;
  else
    other.owed.insert(other.owed.end(), rects.begin(), rects.end());
  w_->Send(*b, rects);
  w_->last = b == &w_->buffers[0] ? 0 : 1;
  return true;
}

std::optional<Size> WaylandPresenter::WindowSize() {
  Size pixels;
  SDL_GetWindowSizeInPixels(w_->window, &pixels.width, &pixels.height);
  if (pixels.width <= 0 || pixels.height <= 0) return std::nullopt;
  return pixels;
}

Point WaylandPresenter::PixelAt(Point point) {
  Size points;
  SDL_GetWindowSize(w_->window, &points.width, &points.height);
  const std::optional<Size> pixels = WindowSize();
  return pixels ? PixelAtPoint(point, points, *pixels) : point;
}

}  // namespace host
