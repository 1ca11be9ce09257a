#include "tests/support/fake_page.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "host/core.h"
#include "host/web/page.h"

namespace test {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kLongestWait = 60.0;  // seconds the page waits for an action's condition

FakePage* current = nullptr;

}  // namespace

FakePage::FakePage(host::WebHost& host) : host_(host) { current = this; }
FakePage::~FakePage() { current = nullptr; }
FakePage& FakePage::Current() { return *current; }

void FakePage::When(std::function<bool()> ready, std::function<void()> action) {
  steps_.push_back({std::move(ready), std::move(action)});
}

void FakePage::After(double seconds, std::function<void()> action) {
  When([this, seconds] { return now_ >= lastStepAt_ + seconds; }, std::move(action));
}

// The program yields until woken, the time is up or it has had one turn of the page (0 ms).
void FakePage::Sleep(int ms) {
  woken_ = false;
  const double until = now_ + ms / 1000.0;
  Turn();
  while (!woken_ && now_ < until) {
    now_ = std::min(until, nextFrame_);
    if (now_ == nextFrame_) {
      nextFrame_ += kFrame;
      if (std::exchange(paintWanted_, false)) host_.PaintFrame();
    }
    Turn();
  }
}

void FakePage::Turn() {
  while (next_ < steps_.size() && steps_[next_].ready()) {
    lastStepAt_ = now_;
    steps_[next_++].action();
  }
  if (next_ == steps_.size() || now_ - lastStepAt_ > kLongestWait) {
    gaveUp_ = gaveUp_ || next_ < steps_.size();
    host_.StopRun();
  }
}

}  // namespace test

// The page's side, as FakePage::Current() plays it.
namespace host::page {

void RequestPaint() { test::FakePage::Current().RequestPaint(); }
void Paint(const uint8_t*, int, const Rect&) {}
void Bell() {}
double WallSeconds() { return test::FakePage::Current().WallSeconds(); }
int LocalTimeOfDay() { return host::LocalTimeOfDay(); }
LocalDate LocalDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
bool Hidden() { return false; }
void WaitUntilVisible() {}
void Sleep(int ms) { test::FakePage::Current().Sleep(ms); }
void Wake() { test::FakePage::Current().Wake(); }
void ShowReadout(Screen screen, const std::string& words) {
  test::FakePage::Current().readouts.emplace_back(screen, words);
}
void ShowColourList(const std::string& entries) { test::FakePage::Current().colourLists.push_back(entries); }
void ShowEnd(const std::string& line) { test::FakePage::Current().ends.push_back(line); }
void ShowPlayState(const std::string& state) { test::FakePage::Current().playStates.push_back(state); }
void RefuseRecording(const std::string& message) { test::FakePage::Current().refusals.push_back(message); }
void CopyRecording(char* to, int offset, int size) {
  std::memcpy(to, test::FakePage::Current().recording.data() + offset, size_t(size));
}
// The test calls PageProgram::PlayOpened itself, once a recording has been taken.
void WaitForRecording() {}
void RecordingTaken() { ++test::FakePage::Current().recordingsTaken; }
void Download(const std::string& name, const std::string& type, const uint8_t* bytes, size_t size) {
  test::FakePage::Current().downloads.push_back({name, type, std::string(reinterpret_cast<const char*>(bytes), size)});
}
// The film is made by the page's worker: here the recording it was handed, as a download.
void MakeFilm(const std::string& name, const std::string& recording) {
  test::FakePage::Current().downloads.push_back({name, "film of", recording});
}

}  // namespace host::page
