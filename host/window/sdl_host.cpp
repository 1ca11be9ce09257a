#include "host/window/sdl_host.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "host/keys.h"
#include "host/picture_map.h"
#include "host/printable.h"
#include "host/window/surface_presenter.h"
#include "host/window/video_start.h"
#include "host/window/wall_clock.h"
#include "host/window/window_icon.h"
#include "host/window/window_open.h"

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

}  // namespace

SdlHost::~SdlHost() {
  presenter_.reset();
  events_.Close();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Open(const WindowSettings& settings) {
  StartVideo();
  const bool mayShare = ChooseSurfaceBacking();
  picture_ = WindowPicture(settings.wholeMultiples);
  const Rect place = WindowPlacement::Opening(settings);
  SDL_ClearError();
  window_ = SDL_CreateWindow(kTitle, place.x, place.y, place.width, place.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) throw std::runtime_error(WindowFailure("the video driver made no window"));
  placement_.Opened(window_, place);
  title_.Show(window_);
  presenter_ = OpenPresenter(window_, mayShare);
  events_.Open(window_);
  SetWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, std::min(kSmallestWindowWidth, place.width),
                           std::min(kSmallestWindowHeight, place.height));
  if (const std::optional<double> interval = RefreshInterval(window_)) frames_.SetInterval(*interval);
  // Shown only now: a renderer behind the surface may make SDL create the window afresh,
  // which would otherwise flash a first window on the screen and take it away again.
  SDL_ShowWindow(window_);
  if (settings.fullScreen) placement_.SetFullScreen(true);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Present(WallNow());
}

WindowSettings SdlHost::settings() const {
  return {.width = placement_.windowed().width,
          .height = placement_.windowed().height,
          .fullScreen = placement_.FullScreen(),
          .wholeMultiples = picture_.wholeMultiples()};
}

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

void SdlHost::Play(ScriptFeed& feed, const std::string& name, bool exitAtEnd) {
  PlayScript(&feed);
  playName_ = Printable(name);  // shown in the title as the terminal shows it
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
  title_.Set(std::string(kTitle) + " - " + playName_ + ", " + state);
}

// Every wait of the host's is here; one long enough lets the bell close its idle output.
void SdlHost::SleepUntil(double wall, double until) {
  if (title_.noteEnds() > 0) until = std::min(until, title_.noteEnds());  // a note goes on time, held or paused too
  if (bell_.Settle(wall, until - wall)) wall = WallNow();                 // the close took part of the wait
  Sleep(TimeoutMs(until - wall));
  TakeInput();
}

void SdlHost::Bell(pc::Cycles) { bell_.Ring(); }

void SdlHost::DisplayChanged(pc::Cycles, const char*) { frames_.Redraw(); }

double SdlHost::WallNow() { return WallSeconds(); }

void SdlHost::TakeInput() {
  events_.Take();
  FeedPicks();
  nextInputCheck_ = WallNow() + kInputInterval;
  title_.RestoreWhenDue();
  placement_.Settle();
}

void SdlHost::Sleep(int ms) { events_.Wait(ms); }

void SdlHost::HandleEvent(const SDL_Event& event) {
  if (IsUserInput(event) && !script()) inputNow_ = answerDue_ = true;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      throw pc::HostStop{0};
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      // The key that typed the text was counted when it went down.
      if (!script())
        for (const pc::KeyEvent& typed : keyboard_.Text(event.text.text)) TypeOrPick(typed);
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

// On the workbench a colour key picks its colour as a click on its swatch would; any other
// key, and every key on another screen, is typed, behind the picks still to come.
void SdlHost::TypeOrPick(const pc::KeyEvent& typed) {
  const std::optional<int> entry = ColourEntryOfKey(char32_t(typed.character));
  if (entry && machine() && ShownScreen(machine()->video) == Screen::Workbench)
    picks_.Ask(*entry);
  else if (!picks_.TypeBehind(typed))
    Type(typed);
}

// The picks' steps reach the PC as the window's own moves and clicks would; picks left when
// the workbench has gone are dropped, and the keys typed behind them typed at once.
void SdlHost::FeedPicks() {
  if (!machine() || picks_.empty()) return;  // the common case: no screen to read
  if (ShownScreen(machine()->video) != Screen::Workbench) {
    for (const pc::KeyEvent& typed : picks_.Clear()) Type(typed);
    return;
  }
  while (true) {
    const SwatchPicks::Step step = picks_.Next(machine()->mouse.positionReads());
    if (step.typed) {
      Type(*step.typed);
      continue;
    }
    if (step.move) MoveMouse(step.move->x, step.move->y);
    if (step.click) {
      SetButton(0, true);
      SetButton(0, false);
    }
    return;
  }
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const KeyDownAction action = keyboard_.KeyDown(key.keysym);
  if (action.toggleFullScreen || action.takeShot) {
    if (key.repeat) return;
    if (action.takeShot && machine()) shots_.Take(*machine(), title_);
    if (action.toggleFullScreen) {
      KeepCursor(WallNow());
      placement_.SetFullScreen(!placement_.FullScreen());
    }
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

// At once: pointer events that come before the next frame are placed by the window's new size.
void SdlHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.event != SDL_WINDOWEVENT_EXPOSED && event.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  frames_.Redraw();
  picture_.DrawWholeNext();
  if (const std::optional<Size> size = presenter_->WindowSize()) picture_.Resized(*size);
  placement_.Resized();
}

// Turning full screen on or off, SDL puts the pointer back at its place in the window, which
// the new picture shows at another spot of the program's screen (or not: SDL's move and the
// window manager's answer race), and the cursor would follow it. The cursor's place is kept
// instead, and the pointer put over it once the window has its new size and a frame shows it.
// Where the pointer cannot be put anywhere (Wayland), the cursor follows it instead.
void SdlHost::KeepCursor(double wall) {
  if (cursorKept_ || !machine() || script() || !machine()->mouse.installed() || SDL_GetMouseFocus() != window_ ||
      !PointerCanBeMoved())
    return;
  cursorKept_ = Point{machine()->mouse.x(), machine()->mouse.y()};
  cursorKeptUntil_ = wall + kLongestCursorKeepSeconds;
}

void SdlHost::PutPointerOnKeptCursor(double wall) {
  if (!cursorKept_ || !placement_.Settled()) return;
  Size points;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  const Point corner = presenter_->PixelAt({points.width, points.height});
  const Size pixels{corner.x, corner.y};
  if (pixels != picture_.size() && wall < cursorKeptUntil_) return;  // the new size is still to come
  const Point kept = *std::exchange(cursorKept_, std::nullopt);
  if (!machine() || pixels != picture_.size()) return;
  const Size mode{machine()->video.width(), machine()->video.height()};
  const Rect picture = picture_.Area(mode);
  if (picture.empty()) return;
  MoveMouse(kept.x, kept.y);
  const Point point = PixelAtPoint(WindowPixelOf(kept, picture, mode), pixels, points);  // in the window's points
  SDL_WarpMouseInWindow(window_, point.x, point.y);
}

// From the window to the mode's pixels. Positions over the black around the picture are held
// at its edge.
void SdlHost::MovePointer(int x, int y) {
  if (!machine()) return;
  const Size mode{machine()->video.width(), machine()->video.height()};
  const Rect picture = picture_.Area(mode);
  if (picture.empty()) return;
  const Point at = ModePixelAt(presenter_->PixelAt({x, y}), picture, mode);
  MoveMouse(at.x, at.y);
}

// Where the server refuses the shared image, the window's surface takes its place.
void SdlHost::Present(double wall) {
  answerDue_ = false;
  PresentFrame(
      presenter_, [this] { return std::make_unique<SurfacePresenter>(window_); }, picture_, machine());
  PutPointerOnKeptCursor(wall);
  frames_.Presented(wall, machine());
}

}  // namespace host
