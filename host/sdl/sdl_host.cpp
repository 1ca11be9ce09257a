#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/keys.h"
#include "host/frame.h"
#include "host/sdl/sdl_keys.h"

namespace host {

namespace {

// Input is looked at every 4 ms of machine time: soon enough that no key or click waits
// noticeably (an event also ends the host's sleep at once), seldom enough that the host does
// not wake a thousand times a second while the program is ahead of the wall clock.
constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 250;


// The offscreen and dummy drivers show nothing; SDL falls back to them when there is no
// display, so they are taken only when the user asked for them.
bool ShowsNothing(const char* driver) {
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || std::strstr(asked, driver) == nullptr;
}

// The largest whole-number multiple of 640x480 that fits the desktop.
int OpeningScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / SdlHost::kLogicalWidth, usable.h / SdlHost::kLogicalHeight));
}

}  // namespace

SdlHost::~SdlHost() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::Open(std::string& error) {
  constexpr const char* kHeadless = "use korvel-replay to run KORVEL without a display";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + "); " + kHeadless;
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = std::string("no display to open a window on; ") + kHeadless;
    return false;
  }
  // With the software renderer the window system's own surface takes the frames; SDL would
  // otherwise put a texture of an OpenGL renderer behind it, a second renderer with its threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int scale = OpeningScale();
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth * scale,
                             kLogicalHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kLogicalWidth / 2, kLogicalHeight / 2);
  SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0)
    frames_.SetInterval(1.0 / mode.refresh_rate);
  // Shown only now: an OpenGL renderer makes SDL create the window afresh, which would
  // otherwise flash a first window on the screen and take it away again.
  SDL_ShowWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Present(WallNow());
  return true;
}

pc::Cycles SdlHost::Reach(pc::Cycles now) {
  WaitUntil(DueAt(now));
  if (!bellOpened_ && programShown_) {
    // Once the program's first frame is up, so that a slow sound system does not delay it.
    bellOpened_ = true;
    bell_.Open();
  }
  return now + kServiceInterval;
}

void SdlHost::Bell(pc::Cycles) { bell_.Ring(); }

void SdlHost::DisplayChanged(pc::Cycles, const char*) { frames_.Redraw(); }

double SdlHost::WallNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void SdlHost::TakeInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

// The host sleeps in its event wait, which an event ends at once.
void SdlHost::Sleep(int ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(1, ms))) HandleEvent(event);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw pc::HostStop{0};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        frames_.Redraw();
      break;
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MovePointer(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)
        SetButton(event.button.button == SDL_BUTTON_LEFT ? 0 : 1, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default: break;
  }
}

// Every key going down counts, its repeats too: a held key types on, as on a PC.
void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const KeyDownAction action = ActOnKeyDown(key.keysym);
  dropText_ = action.dropText;
  if (action.toggleFullScreen) {
    if (!key.repeat) {
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return;
  }
  PressKey(action.event);
}

// The key that typed the text was counted when it went down.
void SdlHost::HandleText(const char* text) {
  if (std::exchange(dropText_, false)) return;
  // A malformed text (SDL passes on what the system gave it) types nothing.
  for (const char32_t c : DecodeUtf8(text).value_or(std::u32string()))
    if (const auto event = CharacterEvent(c)) Type(*event);
}

// From the 4:3 screen to the mode's pixels. Positions in the letterbox lie outside it.
void SdlHost::MovePointer(int x, int y) {
  if (!machine()) return;
  const pc::Video& video = machine()->video;
  const int sx = std::clamp(x, 0, kLogicalWidth - 1), sy = std::clamp(y, 0, kLogicalHeight - 1);
  MoveMouse(sx * video.width() / kLogicalWidth, sy * video.height() / kLogicalHeight);
}

// A frame whose picture could not be uploaded does not count as shown: it is tried again
// at the next frame.
void SdlHost::Present(double wall) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const pc::Pc* pc = machine();
  const bool uploaded = pc && Upload(*pc);
  if (uploaded) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    programShown_ = true;
  }
  SDL_RenderPresent(renderer_);
  frames_.Presented(wall, uploaded ? pc : nullptr);
}

bool SdlHost::Upload(const pc::Pc& pc) {
  const pc::Video& video = pc.video;
  void* pixels = nullptr;
  int pitch = 0;
  if (!FitTexture(video.width(), video.height()) || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  ComposeScreen(video, pc.mouse, ChannelOrder::Argb, static_cast<Pixel32*>(pixels), pitch / int(sizeof(Pixel32)));
  SDL_UnlockTexture(texture_);
  return true;
}

// A streaming texture of the mode's size, drawn with sharp pixels. It has no alpha channel
// (the top byte of each 0xAARRGGBB pixel is ignored): an opaque copy, and in the format of
// most window surfaces, so that the software renderer scales it without a conversion.
bool SdlHost::FitTexture(int width, int height) {
  if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = width, textureHeight_ = height;
  return true;
}

}  // namespace host
