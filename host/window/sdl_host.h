#pragma once
// Runs the program in a window in real time: the screen at a VGA monitor's 4:3 aspect, the
// host's keyboard and mouse as the PC's, the console bell on the sound output. One thread:
// the program calls in as machine time passes, and the host sleeps in its event wait
// whenever the program is ahead of the wall clock.
//
// The frames are scaled by the host itself (WindowPicture) and sent by a presenter: an image
// shared with the X server (or copied into korvel's requests where it has no MIT-SHM) or
// else the window's own surface; only the rectangles that changed are converted, scaled and
// sent.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "host/colour_keys.h"
#include "host/live_host.h"
#include "host/script/script_feed.h"
#include "host/window/bell.h"
#include "host/window/frame_schedule.h"
#include "host/window/presenter.h"
#include "host/window/sdl_keys.h"
#include "host/window/settings.h"
#include "host/window/window_events.h"
#include "host/window/window_picture.h"
#include "host/window/window_placement.h"
#include "host/window/window_shots.h"
#include "host/window/window_title.h"

namespace host {

class SdlHost : public LiveHost {
 public:
  static constexpr const char* kTitle = "KORVEL v1.5";

  SdlHost() = default;
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window as `settings` say; throws std::runtime_error saying why when there is
  // no display. A run then lasts until the program ends or the window is closed.
  void Open(const WindowSettings& settings);
  // The window as it is now, to be remembered for the next run: the size it has when not
  // full screen.
  WindowSettings settings() const;

  // Every screen shot the screenshot key writes is handed to `watcher` too, with the machine
  // time it shows.
  using ShotWatcher = WindowShots::Watcher;
  void WatchShots(ShotWatcher watcher) { shots_.Watch(std::move(watcher)); }

  // Plays `feed` in place of the user's keys and clicks, which no longer reach the program:
  // its commands reach the PC at their machine times, machine time keeps pace with the play
  // clock, and Space, + and - and End pause, change the speed and run to the end. `name`
  // names the script in the window's title. When the script runs out, or the program ends,
  // the window holds the last screen until it is closed, or, with `exitAtEnd`, the run ends.
  void Play(ScriptFeed& feed, const std::string& name, bool exitAtEnd);
  // Whether the viewer closed the window while the script still played (not in a hold).
  bool ClosedWhilePlaying() const { return closed_ && !held(); }

  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

 private:
  void Started(pc::Pc& pc) override;
  double WallNow() override;
  pc::Cycles ServiceInterval() const override;
  void KeepPace(pc::Cycles now) override;
  bool HoldsAtEnd() const override { return !exitAtEnd_ && !closed_; }
  // Shows the last screen, `why` saying why in the title, until the window is closed.
  void HoldScreen(const std::string& why) override;
  void TakeInput() override;
  void Sleep(int ms) override;
  void SleepUntil(double wall, double until);

  // Shows the screen as it is now (or black while no program runs).
  void Present(double wall);
  void ShowPlayState(const std::string& state);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void TypeOrPick(const pc::KeyEvent& typed);
  void FeedPicks();
  void MovePointer(int x, int y);
  void KeepCursor(double wall);
  void PutPointerOnKeptCursor(double wall);

  std::string playName_;
  bool exitAtEnd_ = false;
  bool closed_ = false;               // the window was closed: the run ends
  bool replan_ = false;               // the play clock changed: machine time is due at another wall time
  FrameSchedule frames_{1.0 / 60.0};  // one frame a display refresh, once the display's rate is known
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  WindowEvents events_{[this](const SDL_Event& event) { HandleEvent(event); }};
  WindowPicture picture_;
  WindowPlacement placement_;
  WindowTitle title_{kTitle};
  WindowShots shots_;
  bool inputNow_ = false;      // input came during this call of the program into the host
  bool answerDue_ = false;     // input came since the last frame: the program's answer is shown at once
  double nextInputCheck_ = 0;  // while the program runs, input is looked at by then
  AudioBell bell_;
  SdlKeyboard keyboard_;
  SwatchPicks picks_;  // the colour keys' picks still to reach the PC, and keys typed behind them
  // The cursor's place when full screen was last turned on or off, kept until the window has
  // its new size, or for at most a few seconds.
  static constexpr double kLongestCursorKeepSeconds = 3.0;
  std::optional<Point> cursorKept_;
  double cursorKeptUntil_ = 0;
};

}  // namespace host
