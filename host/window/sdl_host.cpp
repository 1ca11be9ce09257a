#include "host/window/sdl_host.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "host/keys.h"
#include "host/printable.h"
#include "host/window/desktop_shot.h"
#include "host/window/opening_place.h"
#include "host/window/system_window_size.h"
#include "host/window/window_icon.h"

namespace host {

namespace {

// Machine time between two calls of the program into the host: soon enough that no key or
// click waits noticeably, cheap because the host sleeps only when it has to (below).
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 250;
// While its screen does not change, the program may run this far ahead of the wall clock
// before the host sleeps for it to catch up: a waiting screen wakes the host about as often
// as it shows frames, and a few times more.
constexpr double kRunAhead = 0.1;
// While the program is busy and never ahead, input is looked at this often.
constexpr double kInputInterval = 0.004;
// SDL reads the X server's events at least this often (see SdlHost::Sleep).
constexpr double kPumpInterval = 0.1;

// The offscreen and dummy drivers show nothing; SDL falls back to them when there is no
// display, so they are taken only when the user asked for them.
bool ShowsNothing(const char* driver) {
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || std::strstr(asked, driver) == nullptr;
}

// Whether a Wayland display could be reached. Without XDG_RUNTIME_DIR (or a socket named by
// an absolute path or handed over) it cannot, and libwayland, asked all the same, says so on
// standard error.
bool WaylandReachable() {
  if (SDL_getenv("WAYLAND_SOCKET")) return true;
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  return (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// The display the environment names though none could be reached, for the message saying
// so: a display that is not running, or that refuses korvel, is not a machine without one.
std::string UnreachedDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = SDL_getenv(name); value && *value)
      return std::string(": ") + name + "=" + value + " cannot be reached";
  return "";
}

// Starts SDL's video with the first of its drivers that starts, in SDL's own order, leaving
// out Wayland's where no Wayland display can be reached. A driver the user names is SDL's to
// take.
bool StartVideo() {
  if (SDL_getenv("SDL_VIDEODRIVER") || WaylandReachable()) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (std::strcmp(driver, "wayland") == 0) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

// Where the window opens: at the size remembered, within the desktop's usable area and
// centred in it, or else all of it on that area (OpeningPlace); at that size or the picture's
// in the middle of the screen when the desktop does not say what its area is.
Rect OpeningWindow(const WindowSettings& settings) {
  const bool remembered = settings.width > 0 && settings.height > 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, remembered ? settings.width : kPictureSize.width,
            remembered ? settings.height : kPictureSize.height};
  if (!remembered) return OpeningPlace({usable.x, usable.y, usable.w, usable.h}, kPictureSize);
  const int width = std::min(settings.width, usable.w), height = std::min(settings.height, usable.h);
  return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

// How the window surface reaches the screen. On X without a graphics driver korvel's own
// shared image (SharedImage) is the cheapest way, and cheap with one, as only changed
// rectangles go to the server; SDL's surface is drawn through the same kind of image where
// korvel's cannot be had. Elsewhere (Wayland) SDL puts a texture of the best renderer behind
// the surface. A renderer the user names in SDL_RENDER_DRIVER is the one behind the surface.
// True where the frames may go through korvel's shared image.
bool ChooseSurfaceBacking() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (asked && *asked && std::strcmp(asked, "software") != 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, asked);
    return false;
  }
  if (x11 || (asked && *asked)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return x11;
}

// The scaler writes 32-bit pixels with the channels in either order.
std::optional<ChannelOrder> OrderOf(Uint32 format) {
  switch (format) {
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

SdlHost::~SdlHost() {
  shared_.reset();
  xWait_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Open(const WindowSettings& settings) {
  const std::string headless = "; use korvel-replay to run KORVEL without a display";
  if (!StartVideo())
    throw std::runtime_error(std::string("no display to open a window on (") + SDL_GetError() + ")" + headless);
  if (ShowsNothing(SDL_GetCurrentVideoDriver()))
    throw std::runtime_error("no display to open a window on" + UnreachedDisplay() + headless);
  const bool mayShare = ChooseSurfaceBacking();
  wholeMultiples_ = settings.wholeMultiples;
  const Rect place = OpeningWindow(settings);
  windowed_ = {place.width, place.height};
  window_ = SDL_CreateWindow(kTitle, place.x, place.y, place.width, place.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ && mayShare) shared_ = SharedImage::Open(window_);
  if (window_) xWait_ = XEventWait::Open(window_);
  if (!window_ || (!shared_ && !SDL_GetWindowSurface(window_)))
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SetWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, std::min(kSmallestWindowWidth, place.width),
                           std::min(kSmallestWindowHeight, place.height));
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0)
    frames_.SetInterval(1.0 / mode.refresh_rate);
  // Shown only now: a renderer behind the surface may make SDL create the window afresh,
  // which would otherwise flash a first window on the screen and take it away again.
  SDL_ShowWindow(window_);
  if (settings.fullScreen) SetFullScreen(true);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Present(WallNow());
}

WindowSettings SdlHost::settings() const {
  return {.width = windowed_.width,
          .height = windowed_.height,
          .fullScreen = FullScreen(),
          .wholeMultiples = wholeMultiples_};
}

// Where no window manager answers the request, the window takes the place itself: the
// screen's, or the one it had before.
void SdlHost::SetFullScreen(bool full) {
  SDL_Rect windowed{};
  SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Rect screen{};
  if (full && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    if (PlaceWithoutWindowManager(window_, screen)) windowedPlace_ = windowed;
  } else if (!full && windowedPlace_) {
    PlaceWithoutWindowManager(window_, *windowedPlace_);
    windowedPlace_.reset();
  }
}

bool SdlHost::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// Sleeps only when it must: until a changed screen's frame is due, or until the wall clock
// catches up with a program that has run kRunAhead ahead of it. Input ends any sleep and
// goes straight to the program, whose answer is then shown without waiting for the wall
// clock to catch up with its machine time. A played script that is behind its pace runs on
// until its next frame is due, so that it keeps the speed asked of it.
void SdlHost::KeepPace(pc::Cycles now) {
  double due = DueAt(now);
  inputNow_ = false;
  if (WallNow() >= nextInputCheck_) TakeInput();
  while (true) {
    if (std::exchange(replan_, false)) due = DueAt(now);
    const double wall = WallNow();
    if (frames_.Changed(machine())) {
      const double frameAt = std::max(frames_.NextAt(machine()), answerDue_ || playClock().paused() ? wall : due);
      if (wall >= frameAt) {
        Present(wall);
        continue;
      }
      if (script() && due < frameAt) break;
      SleepUntil(wall, frameAt);
    } else if (inputNow_ || due - wall <= kRunAhead) {
      break;
    } else {
      SleepUntil(wall, due);
    }
  }
}

pc::Cycles SdlHost::ServiceInterval() const { return kServiceInterval; }

void SdlHost::Play(ScriptFeed& feed, std::string name, bool exitAtEnd) {
  PlayScript(&feed);
  playName_ = std::move(name);
  exitAtEnd_ = exitAtEnd;
  ShowPlayState(playClock().State());
}

void SdlHost::Started(pc::Pc& pc) {
  frames_.Redraw();
  LiveHost::Started(pc);
}

// Machine time stands still; the window is drawn afresh whenever it needs to be. Closing the
// window ends the wait (HandleEvent throws pc::HostStop).
void SdlHost::HoldScreen(const std::string& why) {
  ShowPlayState(why);
  while (true) {
    if (frames_.Changed(machine())) Present(WallNow());
    SleepUntil(WallNow(), std::numeric_limits<double>::infinity());
  }
}

void SdlHost::ShowPlayState(const std::string& state) {
  SetTitle(std::string(kTitle) + " - " + playName_ + ", " + state);
}

void SdlHost::SetTitle(std::string title) {
  title_ = std::move(title);
  if (titleNoteEnds_ == 0) SDL_SetWindowTitle(window_, title_.c_str());
}

// Every wait of the host's is here; one long enough lets the bell close its idle output.
void SdlHost::SleepUntil(double wall, double until) {
  if (titleNoteEnds_ > 0) until = std::min(until, titleNoteEnds_);  // a note goes on time, held or paused too
  if (bell_.Settle(wall, until - wall)) wall = WallNow();           // the close took part of the wait
  Sleep(TimeoutMs(until - wall));
  TakeInput();
}

void SdlHost::Bell(pc::Cycles) { bell_.Ring(); }

void SdlHost::DisplayChanged(pc::Cycles, const char*) { frames_.Redraw(); }

double SdlHost::WallNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// The host's event wait has SDL read the X server's events when there are any: right after
// one, the events SDL has queued are all there are, and they are taken without asking the
// server again.
void SdlHost::TakeInput() {
  if (!std::exchange(waited_, false)) PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(event);
  nextInputCheck_ = WallNow() + kInputInterval;
  RestoreTitleWhenDue();
}

void SdlHost::NoteInTitle(const std::string& what) {
  SDL_SetWindowTitle(window_, (title_ + ": " + what).c_str());
  titleNoteEnds_ = WallNow() + kNoteSeconds;
}

void SdlHost::RestoreTitleWhenDue() {
  if (titleNoteEnds_ == 0 || WallNow() < titleNoteEnds_) return;
  SDL_SetWindowTitle(window_, title_.c_str());
  titleNoteEnds_ = 0;
}

// The host sleeps in a wait for events, which an event ends at once. On X it waits on SDL's
// connection (XEventWait), and SDL reads it only once it has something, or every
// kPumpInterval for SDL's own timed work (a focus change it holds back for a moment, the
// screen saver it keeps off); events SDL has queued end the wait before it begins.
void SdlHost::Sleep(int ms) {
  ms = std::max(1, ms);
  if (!xWait_) {
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, ms);
    waited_ = true;
    if (woken) HandleEvent(event);
    return;
  }
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (xWait_->Wait(ms) || WallNow() >= nextPump_) PumpEvents();
  waited_ = true;
}

void SdlHost::PumpEvents() {
  SDL_PumpEvents();
  nextPump_ = WallNow() + kPumpInterval;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!script()) inputNow_ = answerDue_ = true;
      break;
    default:
      break;
  }
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      throw pc::HostStop{0};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        frames_.Redraw();
        wholeNext_ = true;
        // At once: pointer events that come before the next frame are placed by it.
        if (shared_)
          size_ = shared_->WindowSize();
        else if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
          size_ = DrawingSize(*surface);
        if (!FullScreen()) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      // The key that typed the text was counted when it went down.
      if (!script())
        for (const pc::KeyEvent& typed : keyboard_.Text(event.text.text)) Type(typed);
      break;
    case SDL_MOUSEMOTION:
      if (!script()) MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (script()) break;
      MovePointer(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)
        SetButton(event.button.button == SDL_BUTTON_LEFT ? 0 : 1, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const KeyDownAction action = keyboard_.KeyDown(key.keysym);
  if (action.toggleFullScreen || action.takeShot) {
    if (key.repeat) return;
    if (action.takeShot) TakeShot();
    if (action.toggleFullScreen) SetFullScreen(!FullScreen());
    return;
  }
  if (!script()) {
    PressKey(action.event);
  } else if (const auto control = PlayControlOf(key.keysym); control && !key.repeat && !held()) {
    Control(*control);
    replan_ = true;
    ShowPlayState(playClock().State());
  }
}

void SdlHost::TakeShot() {
  if (!machine()) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string file;
  try {
    file = WriteNewShot(machine()->video, PicturesFolder(), local).string();
  } catch (const std::runtime_error& e) {
    std::cerr << "korvel: " << Printable(e.what()) << std::endl;
    NoteInTitle("no screen shot: " + Printable(e.what()));
    return;
  }
  std::cout << "korvel: screen shot " << Printable(file) << std::endl;
  NoteInTitle("screen shot " + Printable(file));
  // Outside the try: a watcher that fails (a recording that cannot be written) ends the run.
  if (shotWatcher_) shotWatcher_(machine()->clock.Now(), file);
}

// From the window to the mode's pixels. Positions over the black around the picture are held
// at its edge.
void SdlHost::MovePointer(int x, int y) {
  if (!machine()) return;
  const Size mode{machine()->video.width(), machine()->video.height()};
  const Rect picture = PictureArea(size_, mode, wholeMultiples_);
  if (picture.empty()) return;
  // Window coordinates, which on a high-density screen are fewer than the surface's pixels
  // (never on X, where the shared image is used).
  Point pixel{x, y};
  if (SDL_Surface* surface = shared_ ? nullptr : SDL_GetWindowSurface(window_)) {
    Size points;
    SDL_GetWindowSize(window_, &points.width, &points.height);
    pixel = PixelAtPoint(pixel, points, {surface->w, surface->h});
  }
  const Point at = ModePixelAt(pixel, picture, mode);
  MoveMouse(at.x, at.y);
}

// The surface may be larger than the window (see SystemWindowSize): only what is on the
// screen is drawn for.
Size SdlHost::DrawingSize(const SDL_Surface& surface) const {
  const Size system = SystemWindowSize(window_).value_or(Size{surface.w, surface.h});
  return {std::min(surface.w, system.width), std::min(surface.h, system.height)};
}

// A frame that cannot be drawn (the window has no surface for the moment) counts as shown,
// so that the program is not held up; the next frame then draws the whole window. Where the
// server refuses the shared image, the window's surface takes its place from then on.
void SdlHost::Present(double wall) {
  answerDue_ = false;
  pc::Pc* pc = machine();
  rects_.clear();
  if (shared_ && !PresentShared(pc)) shared_.reset(), wholeNext_ = true;
  if (!shared_ && !PresentOnSurface(pc)) wholeNext_ = true;
  frames_.Presented(wall, pc);
}

bool SdlHost::PresentShared(pc::Pc* pc) {
  const std::optional<SharedImage::Frame> frame = shared_->Next();
  if (!frame) return false;
  Draw({frame->pixels, frame->pitch, frame->size, frame->size, shared_->order()}, pc);
  shared_->Send(rects_);
  return true;
}

// Where the surface's pixel format is not one the scaler writes, the frame is drawn in
// canvas_ and converted as it is sent.
bool SdlHost::PresentOnSurface(pc::Pc* pc) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const std::optional<ChannelOrder> order = OrderOf(surface->format->format);
  if (!order) canvas_.resize(size_t(surface->w) * size_t(surface->h));
  Draw({order ? static_cast<Pixel32*>(surface->pixels) : canvas_.data(),
        order ? surface->pitch / int(sizeof(Pixel32)) : surface->w, Size{surface->w, surface->h}, DrawingSize(*surface),
        order.value_or(ChannelOrder::Argb)},
       pc);
  return Send(*surface);
}

// Without a program running, the window is black. Of the program's screen only the parts that
// changed are scaled and sent.
void SdlHost::Draw(const Canvas& canvas, pc::Pc* pc) {
  Pixel32* out = canvas.pixels;
  const int pitch = canvas.pitch;
  // SDL may hand out a surface of a new size before its event about the size arrives.
  bool whole = std::exchange(wholeNext_, false) || canvas.allocated != surfaceSize_;
  if (whole) size_ = canvas.shown, surfaceSize_ = canvas.allocated;
  const Size source = pc ? Size{pc->video.width(), pc->video.height()} : Size{};
  const Rect picture = PictureArea(size_, source, wholeMultiples_);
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

bool SdlHost::Send(SDL_Surface& surface) {
  if (rects_.empty()) return true;
  if (!OrderOf(surface.format->format)) {
    for (const SDL_Rect& r : rects_) {
      const int pitch = surface.w * int(sizeof(Pixel32));
      const Pixel32* from = canvas_.data() + ptrdiff_t(r.y) * surface.w + r.x;
      auto* to =
          static_cast<uint8_t*>(surface.pixels) + ptrdiff_t(r.y) * surface.pitch + r.x * surface.format->BytesPerPixel;
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, pitch, surface.format->format, to, surface.pitch);
    }
  }
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size())) == 0;
}

}  // namespace host
