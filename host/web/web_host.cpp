#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "host/web/page.h"

namespace host {

namespace {

// Input is looked at about once per millisecond of machine time. Unlike the window, the page
// need not space these out to wake less often: kMinSleep sees to that.
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 1000;
// The page paints in its own animation frames, asked for whenever the program yields; the
// live host's frame schedule would only wake the program for nothing, so its interval is
// longer than any run.
constexpr double kFrameInterval = 1e9;
constexpr double kMaxBusy = 1.0 / 60;  // a program that is behind still yields this often
// The program sleeps only when it is this far ahead of the wall clock, so that a page that
// waits wakes about once a display frame rather than at every millisecond; input ends a
// sleep at once.
constexpr double kMinSleep = 1.0 / 60;

}  // namespace

WebHost::WebHost() : LiveHost(kFrameInterval) {}

void WebHost::Started(pc::Pc& pc) {
  LiveHost::Started(pc);
  input_.clear();
  paintedState_.Forget();
  screen_ = ComposedScreen();
  lastYield_ = WallNow();
}

// The last screen stays on the canvas.
void WebHost::Ended(pc::Pc&) { PaintFrame(); }

// A hidden page stops the machine: the pacer then ties machine time to the wall clock afresh.
pc::Cycles WebHost::Reach(pc::Cycles now) {
  TakeInput();
  if (page::Hidden()) {
    RequestPaintIfChanged();  // painted once the page shows again
    page::WaitUntilVisible();
  }
  YieldIfBusy(WaitUntil(DueAt(now), kMinSleep));
  return now + kServiceInterval;
}

double WebHost::WallNow() { return page::WallSeconds(); }

// Every yield lets the page paint what the program drew since the last one.
void WebHost::Sleep(int ms) {
  RequestPaintIfChanged();
  page::Sleep(ms);
  lastYield_ = WallNow();
}

// Behind the wall clock the program runs on, but the page still gets its turn every frame.
void WebHost::YieldIfBusy(double wall) {
  if (wall - lastYield_ < kMaxBusy) return;
  Sleep(0);
  TakeInput();
}

void WebHost::Queue(const PageInput& input) {
  input_.push_back(input);
  page::Wake();
}

void WebHost::TakeInput() {
  for (const PageInput& input : input_) Apply(input);
  input_.clear();
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void WebHost::Apply(const PageInput& input) {
  switch (input.kind) {
    case PageInput::Kind::Key: PressKey(input.key.event); break;
    case PageInput::Kind::Pointer: {
      const int width = machine()->video.width(), height = machine()->video.height();
      MoveMouse(std::clamp(int(std::floor(input.x * width)), 0, width - 1),
                std::clamp(int(std::floor(input.y * height)), 0, height - 1));
      break;
    }
    case PageInput::Kind::Button: SetButton(input.button, input.down); break;
  }
}

// A frame falls due: the page paints it at its next animation frame, with the screen as it
// is then.
void WebHost::Present(double wall) {
  page::RequestPaint();
  frames_.Presented(wall, machine());
}

void WebHost::RequestPaintIfChanged() {
  if (machine() && paintedState_.Differs(machine()->video, machine()->mouse)) page::RequestPaint();
}

// Brings the composed screen up to date and hands the page the bands of rows that changed
// (the title's two pulsing lines are two bands, not the whole picture between them).
void WebHost::PaintFrame() {
  pc::Pc* pc = machine();
  if (!pc || !paintedState_.Differs(pc->video, pc->mouse)) return;
  const std::vector<ComposedScreen::Band>& bands = screen_.Update(pc->video, pc->mouse, ChannelOrder::Abgr, false);
  paintedState_.Take(pc->video, pc->mouse);
  const auto* rgba = reinterpret_cast<const uint8_t*>(screen_.pixels());
  for (const auto& [first, last] : bands) page::Paint(rgba, screen_.width(), screen_.height(), first, last + 1);
}

void WebHost::Bell(pc::Cycles) { page::Bell(); }

// The canvas follows the mode when the next frame is painted; nothing else depends on it.
void WebHost::DisplayChanged(pc::Cycles, const char*) {}

void WebHost::QueueKey(const DomKeyDown& key) { Queue({.kind = PageInput::Kind::Key, .key = key}); }

void WebHost::QueuePointer(double fractionX, double fractionY) {
  Queue({.kind = PageInput::Kind::Pointer, .x = fractionX, .y = fractionY});
}

void WebHost::QueueButton(int button, bool down) {
  Queue({.kind = PageInput::Kind::Button, .button = button, .down = down});
}

}  // namespace host
