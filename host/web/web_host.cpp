#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/web/frame.h"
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

pc::RunResult WebHost::Run(pc::MachineConfig config, void (*program)()) {
  pc::Pc pc(*this, config);
  pc_ = &pc;
  input_.clear();
  shown_.Forget();
  lastYield_ = page::WallSeconds();
  const pc::RunResult result = pc::Run(pc, program);
  Present(page::WallSeconds());
  pc_ = nullptr;
  return result;
}

// A hidden page stops the machine: the pacer then ties machine time to the wall clock afresh.
pc::Cycles WebHost::Reach(pc::Cycles now) {
  ApplyInput();
  if (page::Hidden()) {
    Present(page::WallSeconds());
    page::WaitUntilVisible();
  }
  WaitUntil(pacer_.Due(now, page::WallSeconds()));
  return now + kServiceInterval;
}

void WebHost::WaitUntil(double due) {
  while (true) {
    const double wall = page::WallSeconds();
    if (wall >= NextFrameAt()) Present(wall);
    if (wall >= due - kMinSleep) return YieldIfBusy(wall);
    page::Sleep(TimeoutMs(std::min(due, NextFrameAt()) - wall));
    lastYield_ = page::WallSeconds();
    ApplyInput();
  }
}

// Behind the wall clock the program runs on, but the page still gets its turn every frame.
void WebHost::YieldIfBusy(double wall) {
  if (wall - lastYield_ < kMaxBusy) return;
  page::Sleep(0);
  lastYield_ = page::WallSeconds();
  ApplyInput();
}

void WebHost::Queue(const Input& input) {
  input_.push_back(input);
  page::Wake();
}

void WebHost::ApplyInput() {
  for (const Input& input : input_) Apply(input);
  input_.clear();
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void WebHost::Apply(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Key:
      pc_->keyboard.KeyDown();
      if (input.key.event) pc_->keyboard.Push(*input.key.event);
      break;
    case Input::Kind::Pointer: {
      const int width = pc_->video.width(), height = pc_->video.height();
      pc_->mouse.MoveTo(std::clamp(int(std::floor(input.x * width)), 0, width - 1),
                        std::clamp(int(std::floor(input.y * height)), 0, height - 1));
      break;
    }
    case Input::Kind::Button: pc_->mouse.SetButton(input.button, input.down); break;
  }
}

bool WebHost::FrameChanged() const {
  return shown_.Differs(pc_->video, pc_->mouse);
}

double WebHost::NextFrameAt() const {
  return FrameChanged() ? lastFrame_ + kFrameInterval : std::numeric_limits<double>::infinity();
}

void WebHost::Present(double wall) {
  ComposeFrame(pc_->video, pc_->mouse, frame_);
  page::Present(reinterpret_cast<const uint8_t*>(frame_.data()), pc_->video.width(), pc_->video.height());
  shown_.Take(pc_->video, pc_->mouse);
  lastFrame_ = wall;
}

void WebHost::Bell(pc::Cycles) { page::Bell(); }

// The canvas follows the mode when the next frame is painted; nothing else depends on it.
void WebHost::DisplayChanged(pc::Cycles, const char*) {}

void WebHost::QueueKey(const DomKeyDown& key) { Queue({.kind = Input::Kind::Key, .key = key}); }

void WebHost::QueuePointer(double fractionX, double fractionY) {
  Queue({.kind = Input::Kind::Pointer, .x = fractionX, .y = fractionY});
}

void WebHost::QueueButton(int button, bool down) { Queue({.kind = Input::Kind::Button, .button = button, .down = down}); }

}  // namespace host
