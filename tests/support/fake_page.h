#pragma once
// The page's side of host/web/page.h for a native run of the page's program: a clock that
// moves only while the program sleeps, an animation frame every 1/60 s that paints when a
// paint was asked for, and the page's own actions, each run in the first turn of the page in
// which its condition holds, once the one before it has run.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/screen_reading.h"
#include "host/web/web_host.h"

namespace test {

class FakePage {
 public:
  // The page of `host`, whose PaintFrame its animation frames call; one at a time.
  explicit FakePage(host::WebHost& host);
  ~FakePage();
  FakePage(const FakePage&) = delete;
  FakePage& operator=(const FakePage&) = delete;
  static FakePage& Current();

  // `action` runs once `ready` holds; a page that has run out of actions, or waited longer
  // than a minute for one, stops the run.
  void When(std::function<bool()> ready, std::function<void()> action);
  // `action` runs `seconds` after the action before it.
  void After(double seconds, std::function<void()> action);
  bool gaveUp() const { return gaveUp_; }

  double now() const { return now_; }
  // The program's look at the wall clock: on a slow page (a phone, a loaded machine) the
  // clock has moved on `slowness` seconds at each, while the program ran.
  double WallSeconds() {
    now_ += slowness;
    nextFrame_ = std::max(nextFrame_, now_);
    return now_;
  }
  double slowness = 0.0;
  void Sleep(int ms);
  void Wake() { woken_ = true; }
  void RequestPaint() { paintWanted_ = true; }

  // What the program told the page.
  std::vector<std::pair<host::Screen, std::string>> readouts;
  std::vector<std::string> colourLists, playStates, ends, refusals;
  int recordingsTaken = 0;
  std::string recording;  // the bytes of the recording the page opened last
  struct Download {
    std::string name, type, bytes;
  };
  std::vector<Download> downloads;

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  void Turn();

  host::WebHost& host_;
  std::vector<Step> steps_;
  size_t next_ = 0;          // the step to run next
  double lastStepAt_ = 0.0;  // wall seconds
  double now_ = 0.0, nextFrame_ = 0.0;
  bool woken_ = false, paintWanted_ = false, gaveUp_ = false;
};

}  // namespace test
