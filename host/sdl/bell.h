#pragma once
// The console bell: a short square-wave tone. A beep that comes while one sounds starts the
// tone afresh instead of queueing behind it, so a burst of beeps never piles up.
#include <cstdint>
#include <optional>
#include <span>

#include "host/bell_tone.h"

namespace host {

class BellTone {
 public:
  static constexpr int16_t kAmplitude = int16_t(bell::kLevel * 32768.0);

  explicit BellTone(int sampleRate) : sampleRate_(sampleRate) {}

  void Ring() { remaining_ = int(bell::kLengthSeconds * sampleRate_ + 0.5); }
  // The next samples of the output: the tone while it lasts, silence after it.
  void Fill(std::span<int16_t> out);

 private:
  int sampleRate_;
  int remaining_ = 0;   // samples of the tone still to play
  double phase_ = 0.0;  // within one period, 0 to 1; kept across beeps so that a restart does not click
};

// The bell on the computer's sound output, mixed by SDL's audio callback. Without an audio
// device it stays silent and the program runs on.
class AudioBell {
 public:
  AudioBell() = default;
  ~AudioBell();
  AudioBell(const AudioBell&) = delete;
  AudioBell& operator=(const AudioBell&) = delete;

  // Opens the audio output; false, with the bell silent, when there is none.
  bool Open();
  void Ring();

 private:
  static void Mix(void* self, uint8_t* stream, int bytes);

  bool audioStarted_ = false;
  uint32_t device_ = 0;
  std::optional<BellTone> tone_;  // made before the device plays, at the rate it plays
};

}  // namespace host
