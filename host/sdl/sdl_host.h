#pragma once
// Runs the program in a window in real time: the screen at a VGA monitor's 4:3 aspect, the
// host's keyboard and mouse as the PC's, the console bell on the sound output. One thread:
// the program calls in as machine time passes, and the host sleeps in its event wait
// whenever the program is ahead of the wall clock.
#include <SDL.h>

#include <cstdint>
#include <limits>
#include <string>

#include "host/sdl/bell.h"
#include "host/frame.h"
#include "host/pacing.h"
#include "pc/pc.h"

namespace host {

class SdlHost : public pc::Host {
 public:
  static constexpr const char* kTitle = "KORVEL v1.5";
  static constexpr int kLogicalWidth = 640, kLogicalHeight = 480;  // the 4:3 screen every mode fills

  SdlHost() = default;
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window; false, with `error` saying why, when there is no display.
  bool Open(std::string& error);
  // Runs `program` on a machine of this configuration until it ends or the window closes.
  pc::RunResult Run(pc::MachineConfig config, void (*program)());

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

 private:
  static double WallNow();
  void WaitUntil(double due);
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void MovePointer(int x, int y);
  bool FrameChanged() const;
  double NextFrameAt() const;
  void PresentIfDue(double wall);
  void Present(double wall);
  bool FitTexture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  AudioBell bell_;
  bool bellOpened_ = false;
  bool programShown_ = false;  // a frame of the program's screen has been presented
  pc::Pc* pc_ = nullptr;
  Pacer pacer_;
  bool dropText_ = false;  // the key that went down last was a chord: its text is not typed

  // What the last frame showed, to present only when something changed.
  double frameInterval_ = 1.0 / 60.0;
  double lastFrame_ = -std::numeric_limits<double>::infinity();
  bool redraw_ = true;  // the window needs a frame whatever the screen does (exposed, resized)
  ShownFrame shown_;
};

}  // namespace host
