#include "host/window/shared_image.h"

// Apart from the host: the X headers define names (None, Status) that clash with its own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace host {

namespace {

// What xcb hands out is the caller's to free.
struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

}  // namespace

// On a connection of its own through xcb, which reads from the server only when asked to and
// writes without reading back.
struct SharedImage::X {
  xcb_connection_t* connection = nullptr;  // korvel's own, apart from SDL's
  xcb_window_t window = 0;
  uint8_t depth = 0;
  int bitsPerPixel = 0, scanlinePad = 0;
  xcb_gcontext_t gc = 0;
  bool shared = false;        // the server has MIT-SHM: the image is a segment it reads itself
  uint8_t completion = 0;     // the completion event's type
  size_t largestRequest = 0;  // in bytes, for a copied image's rectangles
  Size windowSize;
  int shmid = -1;
  void* pixels = nullptr;  // the segment, while the server holds it, or `copied`'s pixels
  xcb_shm_seg_t segment = 0;
  std::vector<Pixel32> copied;    // the image where it is not shared
  std::vector<uint8_t> requests;  // a frame's requests for a copied image, written at once
  uint64_t requestCount = 0;
  Size imageSize;
  int pitch = 0;          // in bytes
  bool inFlight = false;  // a frame was sent whose completion has not been read
  bool readSinceSent = false;
  // What the server said: a frame completed, the window has a new size.
  void Take(Owned<xcb_generic_event_t> event) {
    const uint8_t type = event->response_type & 0x7F;  // without the bit that marks a sent event
    if (type == completion) {
      inFlight = false;
    } else if (type == XCB_CONFIGURE_NOTIFY) {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
      windowSize = {configure->width, configure->height};
    }
  }
  ~X() {
    if (connection) xcb_disconnect(connection);  // the server frees the GC and the segment with it
  }
};

namespace {

// The pixels as the window takes them (a direct-colour visual as SDL gives it, too).
std::optional<ChannelOrder> OrderOf(const xcb_visualtype_t& visual, int depth) {
  if ((visual._class != XCB_VISUAL_CLASS_TRUE_COLOR && visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
      (depth != 24 && depth != 32) || visual.green_mask != 0xFF00)
    return std::nullopt;
  if (visual.red_mask == 0xFF0000 && visual.blue_mask == 0xFF) return ChannelOrder::Argb;
  if (visual.red_mask == 0xFF && visual.blue_mask == 0xFF0000) return ChannelOrder::Abgr;
  return std::nullopt;
}

const xcb_visualtype_t* VisualOf(const xcb_setup_t& setup, xcb_visualid_t id) {
  for (auto screen = xcb_setup_roots_iterator(&setup); screen.rem; xcb_screen_next(&screen))
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
      for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
        if (visual.data->visual_id == id) return visual.data;
  return nullptr;
}

const xcb_format_t* PixmapFormatOf(const xcb_setup_t& setup, uint8_t depth) {
  for (auto format = xcb_setup_pixmap_formats_iterator(&setup); format.rem; xcb_format_next(&format))
    if (format.data->depth == depth) return format.data;
  return nullptr;
}

// A frame's pixels fill the socket's buffer many times over; every time it is full korvel
// sleeps until the server has read. As large a buffer as the system allows (it holds the
// size down to its limit) lets a frame of text rows go in one write.
void AllowLargerWrites(xcb_connection_t* c) {
  constexpr int kWantedBytes = 4 << 20;
  setsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_SNDBUF, &kWantedBytes, sizeof kWantedBytes);
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<X>();
  x->connection = xcb_connect(DisplayString(info.info.x11.display), nullptr);
  xcb_connection_t* c = x->connection;
  if (xcb_connection_has_error(c)) return nullptr;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  x->shared = shm && shm->present;
  x->window = info.info.x11.window;
  // The window's size changes come here too, read between frames without asking the server;
  // asked for before its size is read, so that no change falls between the two.
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, x->window, XCB_CW_EVENT_MASK, &events);
  const auto attributesAsked = xcb_get_window_attributes(c, x->window);
  const auto geometryAsked = xcb_get_geometry(c, x->window);
  const Owned<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
  if (!attributes || !geometry) return nullptr;
  const xcb_setup_t& setup = *xcb_get_setup(c);
  const xcb_visualtype_t* visual = VisualOf(setup, attributes->visual);
  const xcb_format_t* format = PixmapFormatOf(setup, geometry->depth);
  const uint8_t nativeOrder =
      std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
  if (!visual || !format || format->bits_per_pixel != 32 || setup.image_byte_order != nativeOrder) return nullptr;
  const std::optional<ChannelOrder> order = OrderOf(*visual, geometry->depth);
  if (!order) return nullptr;
  x->depth = geometry->depth;
  x->bitsPerPixel = format->bits_per_pixel;
  x->scanlinePad = format->scanline_pad;
  x->windowSize = {geometry->width, geometry->height};
  if (x->shared) x->completion = uint8_t(shm->first_event + XCB_SHM_COMPLETION);
  x->largestRequest = size_t(xcb_get_maximum_request_length(c)) * 4;  // asked once: it costs a round trip
  if (!x->shared) AllowLargerWrites(c);
  x->gc = xcb_generate_id(c);
  xcb_create_gc(c, x->gc, x->window, 0, nullptr);
  return std::unique_ptr<SharedImage>(new SharedImage(std::move(x), *order));
}

SharedImage::SharedImage(std::unique_ptr<X> x, ChannelOrder order) : x_(std::move(x)), order_(order) {}

SharedImage::~SharedImage() {
  WaitForServer();
  Release();
}

// Only what has already come, in one read that does not wait, and none when the connection
// was read since the last frame was sent: the window's size changes at most a few times a
// second, and what arrived since is read when the next frame is sent.
void SharedImage::TakeEvents() {
  xcb_connection_t* c = x_->connection;
  xcb_generic_event_t* event = x_->readSinceSent ? xcb_poll_for_queued_event(c) : xcb_poll_for_event(c);
  x_->readSinceSent = true;
  for (; event; event = xcb_poll_for_queued_event(c)) x_->Take(Owned<xcb_generic_event_t>(event));
}

// By the next frame the completion has as a rule arrived, and is read without waiting.
bool SharedImage::WaitForServer() {
  TakeEvents();
  while (x_->inFlight) {
    xcb_generic_event_t* event = xcb_wait_for_event(x_->connection);
    if (!event) return false;  // the connection broke
    x_->Take(Owned<xcb_generic_event_t>(event));
  }
  return true;
}

// Asked when SDL has seen the window change: the server told this connection at the same
// time, so what has come is read, and pointer events that follow are placed by the new size.
Size SharedImage::WindowSize() {
  x_->readSinceSent = false;
  TakeEvents();
  return x_->windowSize;
}

std::optional<SharedImage::Frame> SharedImage::Next() {
  if (!WaitForServer()) return std::nullopt;
  const Size size = x_->windowSize;
  if ((!x_->pixels || size != x_->imageSize) && !Resize(size)) return std::nullopt;
  return Frame{static_cast<Pixel32*>(x_->pixels), x_->pitch / int(sizeof(Pixel32)), size};
}

// A new image of `size`, its segment removed as soon as the server holds it, so that nothing
// is left behind however korvel ends. A server that cannot share korvel's memory (a display
// on another machine) refuses the segment, and gets copies instead.
bool SharedImage::Resize(Size size) {
  Release();
  const int width = std::max(1, size.width), height = std::max(1, size.height);
  const int pad = x_->scanlinePad;
  const int pitch = (width * x_->bitsPerPixel + pad - 1) / pad * pad / 8;
  if (!x_->shared) {
    x_->copied.assign(size_t(pitch / int(sizeof(Pixel32))) * size_t(height), Pixel32{});
    x_->pixels = x_->copied.data();
    x_->imageSize = size;
    x_->pitch = pitch;
    return true;
  }
  const int shmid = shmget(IPC_PRIVATE, size_t(pitch) * size_t(height), IPC_CREAT | 0600);
  if (shmid < 0) return false;
  void* pixels = shmat(shmid, nullptr, 0);
  if (pixels == reinterpret_cast<void*>(-1)) {
    shmctl(shmid, IPC_RMID, nullptr);
    return false;
  }
  xcb_connection_t* c = x_->connection;
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  const Owned<xcb_generic_error_t> refusal(
      xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(shmid), 0)));
  shmctl(shmid, IPC_RMID, nullptr);
  if (refusal || xcb_connection_has_error(c)) {
    shmdt(pixels);
    if (!refusal || xcb_connection_has_error(c)) return false;
    // The server cannot share korvel's memory: the image is copied from now on.
    x_->shared = false;
    AllowLargerWrites(c);
    return Resize(size);
  }
  x_->pixels = pixels;
  x_->segment = segment;
  x_->imageSize = size;
  x_->pitch = pitch;
  return true;
}

// The server lets go of the segment as it comes to the request: nothing of korvel's waits.
void SharedImage::Release() {
  if (!x_->pixels) return;
  if (x_->shared) {
    xcb_shm_detach(x_->connection, x_->segment);
    shmdt(x_->pixels);
  }
  x_->pixels = nullptr;
}

// Only the last rectangle asks for the completion event: the server handles them in order.
// A copied image's rectangles go in the same one write; the server has taken their pixels
// once it reads them, so nothing is in flight.
void SharedImage::Send(const std::vector<SDL_Rect>& rects) {
  if (!x_->pixels) return;
  if (!x_->shared) {
    SendCopies(rects);
    return;
  }
  const int width = std::max(1, x_->imageSize.width), height = std::max(1, x_->imageSize.height);
  const auto last = std::find_if(rects.rbegin(), rects.rend(), [&](const SDL_Rect& r) {
                      return r.w > 0 && r.h > 0 && r.x < width && r.y < height;
                    }).base();
  for (auto r = rects.begin(); r != last; ++r) {
    const int w = std::min(r->w, width - r->x), h = std::min(r->h, height - r->y);
    if (w <= 0 || h <= 0) continue;
    xcb_shm_put_image(x_->connection, x_->window, x_->gc, uint16_t(width), uint16_t(height), uint16_t(r->x),
                      uint16_t(r->y), uint16_t(w), uint16_t(h), int16_t(r->x), int16_t(r->y), x_->depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, r + 1 == last ? 1 : 0, x_->segment, 0);
  }
  if (last != rects.begin()) x_->inFlight = true;
  xcb_flush(x_->connection);
  x_->readSinceSent = false;
}

// The requests are korvel's own bytes, written with xcb's socket taken for the moment: xcb
// would write each request larger than its buffer apart, and the server wakes for each write.
void SharedImage::SendCopies(const std::vector<SDL_Rect>& rects) {
  const int width = std::max(1, x_->imageSize.width), height = std::max(1, x_->imageSize.height);
  x_->requests.clear();
  x_->requestCount = 0;
  for (const SDL_Rect& r : rects) {
    const int w = std::min(r.w, width - r.x), h = std::min(r.h, height - r.y);
    if (w > 0 && h > 0 && r.x >= 0 && r.y >= 0) PutRows({r.x, r.y, w, h});
  }
  x_->readSinceSent = false;
  if (x_->requestCount == 0) return;
  xcb_connection_t* c = x_->connection;
  uint64_t sent = 0;
  // Nothing is left to write when xcb takes the socket back: every frame is written whole.
  if (!xcb_take_socket(
          c, [](void*) {}, nullptr, 0, &sent))
    return;
  iovec frame{x_->requests.data(), x_->requests.size()};
  xcb_writev(c, &frame, 1, x_->requestCount);
}

// As many of the rectangle's rows a request as the server takes in one, appended to the
// frame's requests.
void SharedImage::PutRows(Rect r) {
  constexpr size_t kHeaderBytes = sizeof(xcb_put_image_request_t);
  constexpr size_t kBigLengthBytes = 4;  // BIG-REQUESTS' length, after the first four bytes
  const size_t rowBytes = size_t(r.width) * sizeof(Pixel32);
  const size_t room =
      x_->largestRequest > kHeaderBytes + kBigLengthBytes ? x_->largestRequest - kHeaderBytes - kBigLengthBytes : 0;
  const int rowsPerRequest = int(std::max<size_t>(1, room / rowBytes));
  const auto* image = static_cast<const uint8_t*>(x_->pixels);
  for (int y = r.y; y < r.y + r.height; y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, r.y + r.height - y);
    const size_t dataBytes = rowBytes * size_t(rows);  // whole 32-bit words
    const bool big = (kHeaderBytes + dataBytes) / 4 > UINT16_MAX;
    xcb_put_image_request_t header{};
    header.major_opcode = XCB_PUT_IMAGE;
    header.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    header.length = big ? 0 : uint16_t((kHeaderBytes + dataBytes) / 4);
    header.drawable = x_->window;
    header.gc = x_->gc;
    header.width = uint16_t(r.width);
    header.height = uint16_t(rows);
    header.dst_x = int16_t(r.x);
    header.dst_y = int16_t(y);
    header.depth = x_->depth;
    const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
    std::vector<uint8_t>& out = x_->requests;
    out.insert(out.end(), headerBytes, headerBytes + 4);
    if (big) {
      const auto words = uint32_t((kHeaderBytes + kBigLengthBytes + dataBytes) / 4);
      const auto* wordsBytes = reinterpret_cast<const uint8_t*>(&words);
      out.insert(out.end(), wordsBytes, wordsBytes + kBigLengthBytes);
    }
    out.insert(out.end(), headerBytes + 4, headerBytes + kHeaderBytes);
    const uint8_t* first = image + ptrdiff_t(y) * x_->pitch + ptrdiff_t(r.x) * ptrdiff_t(sizeof(Pixel32));
    for (int row = 0; row < rows; ++row) {
      const uint8_t* from = first + ptrdiff_t(row) * x_->pitch;
      out.insert(out.end(), from, from + rowBytes);
    }
    ++x_->requestCount;
  }
}

}  // namespace host
