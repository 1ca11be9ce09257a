#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/web/page.h"

namespace host {

namespace {

// Input is looked at about once per millisecond of machine time; a page that waits still
// wakes seldom, as the program runs ahead of the wall clock between its sleeps.
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 1000;
constexpr double kMaxBusy = 1.0 / 60;  // a program that is behind still yields this often
// How far the program runs ahead of the wall clock before it sleeps: while the screen stands
// still, up to kStillAhead, so that a waiting page wakes about twenty times a second; once
// it changed, up to a display frame, so that the change is painted in the frame it is due.
// Input ends a sleep at once, and the screen's answer to it is painted at once.
constexpr double kStillAhead = 0.05;
constexpr double kChangedAhead = 1.0 / 60;
constexpr double kAnswerAhead = std::numeric_limits<double>::infinity();

}  // namespace

void WebHost::Started(pc::Pc&) {
  input_.clear();
  paintedState_.Forget();
  requested_.Forget();
  answered_ = inputs_;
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
  const uint64_t inputs = inputs_;  // taken before the change, if any, was seen
  const bool changed = requested_.Differs(machine()->video, machine()->mouse);
  const bool answer = changed && inputs != answered_;
  const double wall = WaitUntil(DueAt(now), !changed ? kStillAhead : answer ? kAnswerAhead : kChangedAhead);
  if (changed) {
    RequestPaint();
    answered_ = inputs;
  }
  YieldIfBusy(wall);
  return now + kServiceInterval;
}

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

void WebHost::Queue(const PageInput& input) {
  input_.push_back(input);
  page::Wake();
}

void WebHost::TakeInput() {
  for (const PageInput& input : input_) Apply(input);
  if (!input_.empty()) ++inputs_;
  input_.clear();
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void WebHost::Apply(const PageInput& input) {
  switch (input.kind) {
    case PageInput::Kind::Key:
      PressKey(input.key.event);
      break;
    case PageInput::Kind::Pointer: {
      const int width = machine()->video.width(), height = machine()->video.height();
      MoveMouse(std::clamp(int(std::floor(input.x * width)), 0, width - 1),
                std::clamp(int(std::floor(input.y * height)), 0, height - 1));
      break;
    }
    case PageInput::Kind::Button:
      SetButton(input.button, input.down);
      break;
  }
}

void WebHost::RequestPaint() {
  page::RequestPaint();
  requested_.Take(machine()->video, machine()->mouse);
}

void WebHost::RequestPaintIfChanged() {
  if (requested_.Differs(machine()->video, machine()->mouse)) RequestPaint();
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
