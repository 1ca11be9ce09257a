#pragma once
// Runs the program in a window in real time: the screen at a VGA monitor's 4:3 aspect, the
// host's keyboard and mouse as the PC's, the console bell on the sound output. One thread:
// the program calls in as machine time passes, and the host sleeps in its event wait
// whenever the program is ahead of the wall clock.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "host/live_host.h"
#include "host/sdl/bell.h"

namespace host {

class SdlHost : public LiveHost {
 public:
  static constexpr const char* kTitle = "KORVEL v1.5";
  static constexpr int kLogicalWidth = 640, kLogicalHeight = 480;  // the 4:3 screen every mode fills

  SdlHost() : LiveHost(1.0 / 60.0) {}
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window; false, with `error` saying why, when there is no display. A run then
  // lasts until the program ends or the window is closed.
  bool Open(std::string& error);

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

 private:
  double WallNow() override;
  void Present(double wall) override;
  void TakeInput() override;
  void Sleep(int ms) override;

  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void MovePointer(int x, int y);
  // Puts the program's screen into the texture; false when the texture cannot take it.
  bool Upload(const pc::Pc& pc);
  bool FitTexture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  AudioBell bell_;
  bool bellOpened_ = false;
  bool programShown_ = false;  // a frame of the program's screen has been presented
  bool dropText_ = false;  // the key that went down last was a chord: its text is not typed
};

}  // namespace host
