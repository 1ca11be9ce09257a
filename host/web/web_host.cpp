#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "host/web/page.h"

namespace host {

namespace {

// Input is looked at about once per millisecond of machine time; a page that waits still
// wakes seldom, as the program runs ahead of the wall clock between its sleeps.
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 1000;
// A put of a canvas area costs about as much as putting this many more pixels.
constexpr SendCost kCanvasPutCost{.request = 30000, .row = 0};
// The most pixels of the canvas drawn and put at a time: a whole picture goes in a few puts.
constexpr int kBandPixels = 1 << 18;
constexpr double kMaxBusy = 1.0 / 60;  // a program that is behind still yields this often
// A press behind a move waits this long for the program to see the move, in machine time: on
// a slow or busy page the wall clock runs on while the program does not.
constexpr pc::Cycles kPressWait = pc::kTimerHz / 10;
// How far the program runs ahead of the wall clock before it sleeps: while the screen stands
// still, up to kStillAhead, so that a waiting page wakes about twenty times a second; once
// it changed, up to a display frame, so that the change is painted in the frame it is due.
// Input ends a sleep at once, and the screen's answer to it is painted at once.
constexpr double kStillAhead = 0.05;
constexpr double kChangedAhead = 1.0 / 60;
constexpr double kAnswerAhead = std::numeric_limits<double>::infinity();

// Whether pixel rows first to last lie within the message line's text row.
bool WithinMessageLine(int first, int last) {
  const auto [top, bottom] = MessageLineRows();
  return first >= top && last <= bottom;
}

}  // namespace

void WebHost::Play(ScriptFeed* feed) {
  PlayScript(feed);
  if (script()) page::ShowPlayState(playClock().State());
}

void WebHost::PlayControl(PlayClock::Control control) {
  if (!script()) return;
  Control(control);
  page::ShowPlayState(playClock().State());
  page::Wake();  // a wait for the machine time due moves with the play clock
}

void WebHost::StopRun() {
  if (!machine()) return;
  stopAsked_ = true;
  page::Wake();
}

void WebHost::Started(pc::Pc& pc) {
  stopAsked_ = stopped_ = false;
  LiveHost::Started(pc);
  input_.clear();
  moved_.reset();
  released_.reset();
  paintedState_.Forget();
  requested_.Forget();
  answered_ = inputs_;
  screen_ = ComposedScreen();
  lastYield_ = WallNow();
}

// The last screen stays on the canvas.
void WebHost::Ended(pc::Pc&) { PaintFrame(); }

// A hidden page stops the machine: the pacer then ties machine time to the wall clock afresh.
void WebHost::KeepPace(pc::Cycles now) {
  TakeInput();
  if (page::Hidden()) {
    RequestPaintIfChanged();  // painted once the page shows again
    page::WaitUntilVisible();
  }
  const uint64_t inputs = inputs_;  // taken before the change, if any, was seen
  const bool changed = requested_.Differs(machine()->video, machine()->mouse);
  const bool answer = changed && inputs != answered_;
  if (changed && playClock().paused()) RequestPaint();  // the screen as the pause found it
  const double wall = WaitUntil(now, !changed ? kStillAhead : answer ? kAnswerAhead : kChangedAhead);
  if (changed) {
    RequestPaint();
    answered_ = inputs;
  }
  YieldIfBusy(wall);
}

pc::Cycles WebHost::ServiceInterval() const { return kServiceInterval; }

double WebHost::WallNow() { return page::WallSeconds(); }

void WebHost::Sleep(int ms) {
  page::Sleep(ms);
  lastYield_ = WallNow();
}

// Behind the wall clock the program runs on, but the page still gets its turn every frame.
void WebHost::YieldIfBusy(double wall) {
  if (wall - lastYield_ < kMaxBusy) return;
  Sleep(0);
  TakeInput();
}

// While a script plays, the page's input does not reach the program.
void WebHost::Queue(const PageInput& input) {
  if (script()) return;
  input_.push_back(input);
  page::Wake();
}

// A run asked to stop ends here, in every wait too.
void WebHost::TakeInput() {
  if (std::exchange(stopAsked_, false)) {
    stopped_ = true;
    throw pc::HostStop{0};
  }
  size_t taken = 0;
  for (; taken < input_.size() && !InputWaits(input_[taken]); ++taken) Apply(input_[taken]);
  if (taken > 0) ++inputs_;
  input_.erase(input_.begin(), input_.begin() + ptrdiff_t(taken));
}

// A press right behind a move (a tap, a colour button) waits until the program has asked for
// the cursor's place, or kPressWait of the program's time has passed: the workbench reads the
// place, then the presses, and a move and a press that both came between the two would pick
// what lies under the old place. So too a pick right behind a click (colour keys typed in a row) waits for the
// program to read the place that the click was at, else the click would pick the next colour.
bool WebHost::InputWaits(const PageInput& input) {
  const bool press = input.kind == PageInput::Kind::Button && input.down;
  std::optional<std::pair<uint64_t, pc::Cycles>>& since = press ? moved_ : released_;
  if ((!press && input.kind != PageInput::Kind::Pick) || !since) return false;
  if (machine()->mouse.positionReads() == since->first && machine()->clock.Now() - since->second < kPressWait)
    return true;
  since.reset();
  return false;
}

void WebHost::MoveTo(int x, int y) {
  MoveMouse(x, y);
  moved_.emplace(machine()->mouse.positionReads(), machine()->clock.Now());
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void WebHost::Apply(const PageInput& input) {
  switch (input.kind) {
    case PageInput::Kind::Key:
      PressKey(input.key.event);
      break;
    case PageInput::Kind::Pointer: {
      const Point at = ModePixelAtFraction(input.x, input.y, {machine()->video.width(), machine()->video.height()});
      MoveTo(at.x, at.y);
      break;
    }
    case PageInput::Kind::Button:
      SetButton(input.button, input.down);
      if (!input.down) released_.emplace(machine()->mouse.positionReads(), machine()->clock.Now());
      break;
    case PageInput::Kind::Pick: {  // the click that follows it is queued behind it
      const Point point = SwatchPickPoint(input.entry);
      MoveTo(point.x, point.y);
      break;
    }
  }
}

void WebHost::RequestPaint() {
  page::RequestPaint();
  requested_.Take(machine()->video, machine()->mouse);
}

void WebHost::RequestPaintIfChanged() {
  if (requested_.Differs(machine()->video, machine()->mouse)) RequestPaint();
}

// Brings the composed screen up to date and paints what changed on the page (the title's two
// pulsing lines are two rectangles, not the whole picture between them). A new mode's size lays
// the picture out afresh; its update then holds the whole screen.
void WebHost::PaintFrame() {
  pc::Pc* pc = machine();
  if (!pc || !paintedState_.Differs(pc->video, pc->mouse)) return;
  const std::vector<Rect>& changed = screen_.Update(pc->video, pc->mouse, ChannelOrder::Abgr, false);
  paintedState_.Take(pc->video, pc->mouse);
  if (laidOut_ != std::pair{screen_.width(), screen_.height()}) LayOutPicture();
  bool words = false;  // a change beyond the moving message line
  areas_.clear();
  for (const Rect& r : changed) {
    areas_.push_back(scaler_.Showing(r));
    words = words || !WithinMessageLine(r.y, r.y + r.height - 1);
  }
  PaintAreas();
  readout_.Changed(changed);
  if (words) UpdateReadout(pc->video);
}

void WebHost::UpdateReadout(const pc::Video& video) {
  const Readout::Changes changes = readout_.UpdateChanged(video);
  if (changes.colours) page::ShowColourList(readout_.colours());
  if (changes.words) page::ShowReadout(readout_.screen(), readout_.words());
}

void WebHost::Resize(int width, int height) {
  canvasWidth_ = std::max(width, 0);
  canvasHeight_ = std::max(height, 0);
  LayOutPicture();
  areas_.clear();
  if (screen_.height() > 0) areas_.push_back(scaler_.Whole());
  PaintAreas();
}

void WebHost::LayOutPicture() {
  laidOut_ = {screen_.width(), screen_.height()};
  scaler_.Fit(Size{screen_.width(), screen_.height()}, Rect{0, 0, canvasWidth_, canvasHeight_});
}

// A frame's changes come as many small areas (each letter of the title's pulsing lines), and
// the browser's cost of a put is by call more than by pixel: areas near each other go as one,
// the pixels between them drawn again as they are. Each goes in bands drawn afresh from the
// composed screen into one small buffer: nothing keeps the whole canvas, whose first paint
// would otherwise first touch megabytes of fresh memory.
void WebHost::PaintAreas() {
  JoinCheaply(areas_, kCanvasPutCost);
  const int bandRows = std::max(1, kBandPixels / std::max(canvasWidth_, 1));
  for (const Rect& a : areas_)
    for (int top = a.y; top < a.y + a.height; top += bandRows)
      PaintBand({a.x, top, a.width, std::min(bandRows, a.y + a.height - top)});
}

void WebHost::PaintBand(const Rect& band) {
  const Rect drawn = scaler_.WithBlendSources(band);
  band_.resize(size_t(drawn.height) * size_t(canvasWidth_));
  bandArea_.assign(1, drawn);
  scaler_.Draw(screen_.pixels(), screen_.width(), bandArea_, band_.data(), canvasWidth_, drawn.y);
  const Pixel32* rows = band_.data() + size_t(band.y - drawn.y) * size_t(canvasWidth_);
  page::Paint(reinterpret_cast<const uint8_t*>(rows), canvasWidth_, band);
}

void WebHost::Bell(pc::Cycles) { page::Bell(); }

// The canvas follows the mode when the next frame is painted; nothing else depends on it.
void WebHost::DisplayChanged(pc::Cycles, const char*) {}

void WebHost::QueuePick(int entry) {
  Queue({.kind = PageInput::Kind::Pick, .entry = entry});
  QueueButton(0, true);
  QueueButton(0, false);
}

void WebHost::QueueKey(const DomKeyDown& key) { Queue({.kind = PageInput::Kind::Key, .key = key}); }

void WebHost::QueuePointer(double fractionX, double fractionY) {
  Queue({.kind = PageInput::Kind::Pointer, .x = fractionX, .y = fractionY});
}

void WebHost::QueueButton(int button, bool down) {
  Queue({.kind = PageInput::Kind::Button, .button = button, .down = down});
}

}  // namespace host
