#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "host/web/page.h"

namespace host {

namespace {

// Input is looked at about once per millisecond of machine time. Unlike the window, the page
// need not space these out to wake less often: kMinSleep sees to that.
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 1000;
constexpr double kFrameInterval = 1.0 / 60;  // a changed screen is painted at most this often
constexpr double kMaxBusy = 1.0 / 60;        // a program that is behind still yields this often
// The program sleeps only when it is this far ahead of the wall clock, so that a page that
// waits wakes a hundred times a second rather than at every millisecond; input ends a sleep
// at once.
constexpr double kMinSleep = 0.010;

}  // namespace

WebHost::WebHost() : LiveHost(kFrameInterval) {}

void WebHost::Started(pc::Pc& pc) {
  LiveHost::Started(pc);
  input_.clear();
  lastYield_ = WallNow();
}

// The last screen stays on the canvas.
void WebHost::Ended(pc::Pc&) { Present(WallNow()); }

// A hidden page stops the machine: the pacer then ties machine time to the wall clock afresh.
pc::Cycles WebHost::Reach(pc::Cycles now) {
  TakeInput();
  if (page::Hidden()) {
    Present(WallNow());
    page::WaitUntilVisible();
  }
  YieldIfBusy(WaitUntil(DueAt(now), kMinSleep));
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

void WebHost::Present(double wall) {
  const pc::Pc& pc = *machine();
  const int width = pc.video.width(), height = pc.video.height();
  frame_.resize(size_t(width) * size_t(height));
  ComposeScreen(pc.video, pc.mouse, ChannelOrder::Abgr, frame_.data(), width);
  page::Present(reinterpret_cast<const uint8_t*>(frame_.data()), width, height);
  frames_.Presented(wall, &pc);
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
