#pragma once
// The console bell: a short square-wave tone. A beep that comes while one sounds starts the
// tone afresh instead of queueing behind it, so a burst of beeps never piles up.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>

#include "host/bell_sound.h"

namespace host {

class BellTone {
 public:
  static constexpr int16_t kAmplitude = int16_t(bell::kLevel * 32768.0);

  explicit BellTone(int sampleRate) : sampleRate_(sampleRate) {}

  void Ring() { remaining_ = int(bell::kLengthSeconds * sampleRate_ + 0.5); }
  // The next samples of the output: the tone while it lasts, silence after it.
  void Fill(std::span<int16_t> out);
  // Whether some of the tone is still to be handed out.
  bool Sounding() const { return remaining_ > 0; }

 private:
  int sampleRate_;
  int remaining_ = 0;   // samples of the tone still to play
  double phase_ = 0.0;  // within one period, 0 to 1; kept across beeps so that a restart does not click
};

// When an open output may close: the tone has played out, and the output has stayed silent
// for kGrace seconds since, so that a burst of beeps keeps it open. Closing waits for the
// output to play out what it holds, so it is done in a wait of the host's nearly as long as
// that (see AudioBell::Settle); a screen that changes every frame never waits so long, and
// there it is done after kLatest seconds of silence, once.
class OutputCloser {
 public:
  static constexpr double kGrace = 0.5;   // seconds
  static constexpr double kLatest = 2.0;  // seconds

  // The output has just opened: its silence counts from now on.
  void Opened() { quietSince_ = kNotQuiet; }
  // Whether to close the output at wall time `wall` (in seconds), seen `sounding` the tone
  // or not; `timeToClose` when the host would wait that long anyway.
  bool CloseNow(double wall, bool sounding, bool timeToClose) {
    quietSince_ = sounding ? kNotQuiet : std::min(quietSince_, wall);
    const double quiet = wall - quietSince_;
    return quiet >= kLatest || (quiet >= kGrace && timeToClose);
  }

 private:
  static constexpr double kNotQuiet = std::numeric_limits<double>::infinity();
  double quietSince_ = kNotQuiet;  // when the output was first seen silent
};

// The bell on the computer's sound output, mixed by SDL's audio callback. The sound system is
// started by a beep: started earlier, it probes sound servers, and with ALSA it keeps a thread
// that looks for new
// devices ten times a second, in a run that may never beep. The output is open only while the
// bell sounds: an open SDL output wakes for every buffer, silent or not. Once the output has
// stayed closed for kStopAfter, the sound system stops too, in a wait of the host's as long as
// stopping may take (kStopTakes); the next beep starts it afresh, in a few milliseconds. A
// machine without an audio device at the first beep stops the sound system at once and keeps
// the bell silent from then on, and the program runs on.
class AudioBell {
 public:
  static constexpr double kCloseOverrun = 1.0 / 60.0;  // a frame
  static constexpr double kStopAfter = 10.0;           // seconds
  // Stopping waits for ALSA's device thread, which looks for a stop between sleeps of 0.1 s.
  static constexpr double kStopTakes = 0.1;

  AudioBell() = default;
  ~AudioBell();
  AudioBell(const AudioBell&) = delete;
  AudioBell& operator=(const AudioBell&) = delete;

  // Sounds the tone, starting the sound system at the first beep and opening the output
  // when it is closed.
  void Ring();
  // Closes the output once the bell has played out (see OutputCloser), when the host, at
  // wall time `wall`, is about to wait `spare` seconds, and the close would hold it up by
  // kCloseOverrun at most (or, late, however long it takes); stops the sound system once the
  // output has stayed closed for long, in a wait as long as that may take. True when it
  // closed or stopped. Only the program's thread opens and closes the output: SDL's audio
  // thread cannot close its own device.
  bool Settle(double wall, double spare);

 private:
  static void Mix(void* self, uint8_t* stream, int bytes);
  // Starts SDL's audio and opens the output; false when either fails, the sound system then
  // stopped again.
  bool Start();
  void Stop();
  bool OpenOutput();
  void CloseOutput(double wall);
  bool CloseWhenDue(double wall, double spare);

  bool audioStarted_ = false;
  // Where there is no XDG_RUNTIME_DIR, PulseAudio's library makes a folder of its own for the
  // sound system (pulse-XXXXXXXXXXXX in $TMPDIR), links it from ~/.config/pulse and leaves
  // both behind; it is given this folder instead while the sound system runs, then removed.
  std::filesystem::path runtime_;
  std::optional<bool> available_;  // an output opened at the first beep
  uint32_t device_ = 0;            // while open; paused until the first beep
  double closeTakes_ = 0;          // seconds that closing the open output waits
  double closedAt_ = 0;            // the wall time the output last closed
  std::optional<BellTone> tone_;   // made before the device plays, at the rate it plays
  OutputCloser closer_;
};

}  // namespace host
