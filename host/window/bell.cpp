#include "host/window/bell.h"

#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

namespace host {

namespace {

extern "C" void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib reports every step of a failed search for a sound card on standard error, and a
// machine without sound is no fault: the bell is optional. So when SDL picks the audio driver
// itself, the library is loaded first with its reports dropped; SDL then finds it loaded.
// It stays loaded, so that the handler stays valid.
void QuietenAlsa() {
  if (SDL_getenv("SDL_AUDIODRIVER")) return;  // a driver the user names reports as it will
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Report = void (*)(const char*, int, const char*, int, const char*, ...);
  const auto setHandler = reinterpret_cast<int (*)(Report)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(IgnoreAlsaReport);
}

// A folder of korvel's own for the sound system's runtime files where the session gives none
// (XDG_RUNTIME_DIR, or PulseAudio's own PULSE_RUNTIME_PATH), named to PulseAudio's library;
// empty where the session gives one, or none could be made.
std::filesystem::path OwnSoundRuntime() {
  const char* session = SDL_getenv("XDG_RUNTIME_DIR");
  const char* pulse = SDL_getenv("PULSE_RUNTIME_PATH");
  if ((session && *session) || (pulse && *pulse)) return {};
  const char* tmpdir = SDL_getenv("TMPDIR");
  std::string folder = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/korvel-sound-XXXXXX";
  if (!::mkdtemp(folder.data())) return {};
  ::setenv("PULSE_RUNTIME_PATH", folder.c_str(), 1);
  return folder;
}

}  // namespace

void BellTone::Fill(std::span<int16_t> out) {
  const double step = bell::kPitchHz / sampleRate_;
  size_t i = 0;
  for (; i < out.size() && remaining_ > 0; ++i, --remaining_) {
    out[i] = phase_ < 0.5 ? kAmplitude : int16_t(-kAmplitude);
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  std::fill(out.begin() + ptrdiff_t(i), out.end(), int16_t(0));
}

AudioBell::~AudioBell() {
  CloseOutput(0);
  Stop();
}

bool AudioBell::Start() {
  // On its own: a failing audio driver leaves the window as it is.
  QuietenAlsa();
  runtime_ = OwnSoundRuntime();
  audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (audioStarted_ && OpenOutput()) return true;
  // At once, before ALSA's device thread has as a rule begun its first sleep: stopping then
  // takes a tenth of a millisecond, and only now and then as long as one sleep.
  Stop();
  return false;
}

void AudioBell::Stop() {
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  if (runtime_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(runtime_, error);
  ::unsetenv("PULSE_RUNTIME_PATH");
  runtime_.clear();
}

bool AudioBell::OpenOutput() {
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = Mix;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) return false;
  // SDL's audio thread, told to stop, finishes the buffer it waits on and lets two more play
  // out before it ends; closing waits for that.
  closeTakes_ = 3.0 * have.samples / have.freq;
  tone_.emplace(have.freq);
  closer_.Opened();
  return true;
}

void AudioBell::CloseOutput(double wall) {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  closedAt_ = wall;
}

void AudioBell::Ring() {
  // The first beep finds whether there is sound; a later one starts a stopped sound system.
  if (available_.value_or(true) && !audioStarted_) available_ = Start();
  if (!*available_ || (!device_ && !OpenOutput())) return;
  SDL_LockAudioDevice(device_);
  tone_->Ring();
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);  // an output opened paused: its first buffer has the tone
}

bool AudioBell::Settle(double wall, double spare) {
  if (device_) return CloseWhenDue(wall, spare);
  if (!audioStarted_ || wall - closedAt_ < kStopAfter || spare + kCloseOverrun < kStopTakes) return false;
  Stop();
  return true;
}

bool AudioBell::CloseWhenDue(double wall, double spare) {
  SDL_LockAudioDevice(device_);
  const bool sounding = tone_->Sounding();
  SDL_UnlockAudioDevice(device_);
  if (!closer_.CloseNow(wall, sounding, spare + kCloseOverrun >= closeTakes_)) return false;
  CloseOutput(wall);
  return true;
}

void AudioBell::Mix(void* self, uint8_t* stream, int bytes) {
  auto* bell = static_cast<AudioBell*>(self);
  const std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
  bell->tone_->Fill(out);
}

}  // namespace host
