#include "host/window/shared_image.h"

// Apart from the host: the X headers define names (None, Status) that clash with its own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

namespace host {

struct SharedImage::X {
  Display* display = nullptr;  // korvel's own connection, apart from SDL's
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  int completion = 0;  // the completion event's type
  Size windowSize;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool inFlight = false;  // a frame was sent whose completion has not been read
  // What the server said: a frame completed, the window has a new size.
  void Take(const XEvent& event) {
    if (event.type == completion)
      inFlight = false;
    else if (event.type == ConfigureNotify)
      windowSize = {event.xconfigure.width, event.xconfigure.height};
  }
  ~X() {
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
};

namespace {

// The server's refusal of the segment (a display on another machine cannot share korvel's
// memory) comes as an X error, which would otherwise end the program.
bool refused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

// The pixels as the window takes them (a direct-colour visual as SDL gives it, too).
std::optional<ChannelOrder> OrderOf(const Visual& visual, int depth) {
  if ((visual.c_class != TrueColor && visual.c_class != DirectColor) || (depth != 24 && depth != 32) ||
      visual.green_mask != 0xFF00)
    return std::nullopt;
  if (visual.red_mask == 0xFF0000 && visual.blue_mask == 0xFF) return ChannelOrder::Argb;
  if (visual.red_mask == 0xFF && visual.blue_mask == 0xFF0000) return ChannelOrder::Abgr;
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<X>();
  x->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!x->display || !XShmQueryExtension(x->display)) return nullptr;
  x->window = info.info.x11.window;
  // The window's size changes come here too, read between frames without asking the server;
  // asked for before its size is read, so that no change falls between the two.
  XSelectInput(x->display, x->window, StructureNotifyMask);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
  const std::optional<ChannelOrder> order = OrderOf(*attributes.visual, attributes.depth);
  if (!order) return nullptr;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->windowSize = {attributes.width, attributes.height};
  x->completion = XShmGetEventBase(x->display) + ShmCompletion;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  return std::unique_ptr<SharedImage>(new SharedImage(std::move(x), *order));
}

SharedImage::SharedImage(std::unique_ptr<X> x, ChannelOrder order) : x_(std::move(x)), order_(order) {}

SharedImage::~SharedImage() {
  WaitForServer();
  Release();
}

// Only what is already on the connection: a read that does not wait.
void SharedImage::TakeEvents() {
  XEvent event;
  while (XEventsQueued(x_->display, QueuedAfterReading) > 0) {
    XNextEvent(x_->display, &event);
    x_->Take(event);
  }
}

// By the next frame the completion has as a rule arrived, and is read without waiting.
void SharedImage::WaitForServer() {
  TakeEvents();
  XEvent event;
  while (x_->inFlight) {
    XNextEvent(x_->display, &event);
    x_->Take(event);
  }
}

Size SharedImage::WindowSize() {
  TakeEvents();
  return x_->windowSize;
}

std::optional<SharedImage::Frame> SharedImage::Next() {
  WaitForServer();
  const Size size = x_->windowSize;
  if ((!x_->image || size != Size{x_->image->width, x_->image->height}) && !Resize(size)) return std::nullopt;
  return Frame{reinterpret_cast<Pixel32*>(x_->image->data), x_->image->bytes_per_line / int(sizeof(Pixel32)), size};
}

// A new image of `size`, its segment removed as soon as the server holds it, so that nothing
// is left behind however korvel ends.
bool SharedImage::Resize(Size size) {
  Release();
  XShmSegmentInfo& segment = x_->segment;
  x_->image = XShmCreateImage(x_->display, x_->visual, unsigned(x_->depth), ZPixmap, nullptr, &segment,
                              unsigned(std::max(1, size.width)), unsigned(std::max(1, size.height)));
  if (!x_->image) return false;
  const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (x_->image->bits_per_pixel != 32 || x_->image->byte_order != nativeOrder) return Release(), false;
  segment.shmid = shmget(IPC_PRIVATE, size_t(x_->image->bytes_per_line) * size_t(x_->image->height), IPC_CREAT | 0600);
  if (segment.shmid < 0) return Release(), false;
  segment.shmaddr = x_->image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
    segment.shmaddr = x_->image->data = nullptr;
    shmctl(segment.shmid, IPC_RMID, nullptr);
    return Release(), false;
  }
  refused = false;
  XErrorHandler before = XSetErrorHandler(NoteRefusal);
  const bool attached = XShmAttach(x_->display, &segment);
  XSync(x_->display, False);
  XSetErrorHandler(before);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached || refused) {
    shmdt(segment.shmaddr);
    segment.shmaddr = x_->image->data = nullptr;
    return Release(), false;
  }
  return true;
}

void SharedImage::Release() {
  if (!x_->image) return;
  if (x_->image->data) {
    XShmDetach(x_->display, &x_->segment);
    XSync(x_->display, False);
    shmdt(x_->segment.shmaddr);
  }
  XDestroyImage(x_->image);  // frees the image's description only: its pixels are the segment's
  x_->image = nullptr;
}

// Only the last rectangle asks for the completion event: the server handles them in order.
void SharedImage::Send(const std::vector<SDL_Rect>& rects) {
  if (!x_->image) return;
  const int width = x_->image->width, height = x_->image->height;
  const auto last = std::find_if(rects.rbegin(), rects.rend(), [&](const SDL_Rect& r) {
                      return r.w > 0 && r.h > 0 && r.x < width && r.y < height;
                    }).base();
  for (auto r = rects.begin(); r != last; ++r) {
    const int w = std::min(r->w, width - r->x), h = std::min(r->h, height - r->y);
    if (w <= 0 || h <= 0) continue;
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, r->x, r->y, r->x, r->y, unsigned(w), unsigned(h),
                 r + 1 == last ? True : False);
  }
  if (last != rects.begin()) x_->inFlight = true;
  XFlush(x_->display);
}

}  // namespace host
