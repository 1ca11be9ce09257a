#pragma once
// An animated GIF of a run, as the window would have shown it: the mode's palette, the mouse
// cursor, every mode filling the 640x480 picture of a 4:3 screen, enlarged by a whole scale.
//
// The format counts time in steps of 10 ms. Every frame starts on a step and its delay is
// the number of steps until the next one, so the delays never drift from machine time and
// add up to the length of the run, rounded up to a step. A frame shows what a shot at the
// start of its step would have shown: what the host sees when it is called was drawn since
// its last call, so it is given to the first step after that call (the host is called at
// least once a step, and otherwise only at the end of a piece of work such as a counted
// wait). A frame lasts at least two steps, because web browsers play shorter frames at
// 100 ms: a change that comes one step after a frame began waits for the next step. Each
// frame holds only the rectangle that changed, the pixels in it that stayed as they were
// transparent, and goes to the file as soon as its delay is known, so memory stays flat
// however long the run.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/frame.h"
#include "host/geometry.h"
#include "host/headless/gif_codes.h"
#include "pc/clock.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace host {

// Where a movie's bytes go, in order, as they are made: a file for korvel-replay, memory for
// the page.
class GifSink {
 public:
  // The next bytes of the file; `part` says what they are ("screen", "loop", "frame delay",
  // "image") for the message when they cannot be kept, a std::runtime_error.
  virtual void Put(std::span<const uint8_t> bytes, const char* part) = 0;
  // The file is whole.
  virtual void Close() = 0;

 protected:
  ~GifSink() = default;
};

// The 10 ms steps of machine time.
int64_t StepAt(pc::Cycles now);      // the last step that began at or before `now`
pc::Cycles StepStart(int64_t step);  // the machine time at which `step` begins

class GifMovie {
 public:
  static constexpr int kMaxScale = 8;
  static constexpr int64_t kMinFrameSteps = 2;

  // Starts a movie of `scale` times the picture's size (kPictureSize) into `sink`, which is
  // closed when the movie is finished. Throws std::runtime_error for a scale out of range or
  // what the sink throws.
  GifMovie(GifSink& sink, int scale);
  GifMovie(const GifMovie&) = delete;
  GifMovie& operator=(const GifMovie&) = delete;

  // The host is called at machine time `now` and sees this screen; returns the machine time
  // at which the movie wants the next call.
  // The movie keeps the screen it composed, and takes video memory's record of what changed.
  pc::Cycles Look(pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles now);
  // Input is about to reach the PC at machine time `at`: the screen as it is was the one
  // shown until then.
  void LookBefore(pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles at) {
    if (at > 0) Look(video, mouse, at - 1);
  }
  // The run ended at machine time `end` on this screen: writes the last frame and the end of
  // the file, and closes the sink.
  void Finish(pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles end);

  int64_t images() const { return images_; }  // the images written so far
  int64_t bytes() const { return bytes_; }    // the bytes of the file written so far

 private:
  // The screen as the last frame showed it: the mode's pixels in 32 bits, the cursor drawn
  // over them.
  struct Screen {
    Size size;
    std::vector<Pixel32> pixels;
  };
  // A frame waiting for its delay: the changed rectangle of the screen, ready to write.
  struct Frame {
    int64_t start = 0;
    Size screen;
    Rect rect;
    std::vector<std::array<uint8_t, 3>> colours;  // red, green, blue; a power of two entries
    int transparent = -1;                         // the entry of the unchanged pixels, if any
    std::vector<uint8_t> pixels;                  // the rectangle's, as entries of colours
  };

  int64_t FirstUnseenStep() const;
  void Sample(pc::Video& video, const pc::MouseDriver& mouse, int64_t step);
  // Within what changed since the last look: the smallest rectangle holding every pixel that
  // differs from the screen shown.
  Rect Changed(const std::vector<Rect>& changed) const;
  void TakeShown(const Rect& rect);
  Frame TakeFrame(int64_t step, Rect rect, const std::vector<Rect>& changed) const;
  bool TakeChangedPixels(Frame& frame, const std::vector<Rect>& changed) const;
  void TakeAllPixels(Frame& frame) const;
  void WriteFrame(const Frame& frame, int64_t steps);
  void WriteImage(const Frame& frame, int delay);
  const std::vector<uint8_t>& Enlarged(const Frame& frame, int left, int right, int top, int bottom);
  void WriteHold(int delay);
  void WriteImageStart(int left, int top, int width, int height, const std::vector<std::array<uint8_t, 3>>& colours);
  void WriteImageData(int bitsPerPixel, std::span<const uint8_t> pixels);
  void WriteControl(int delay, int transparent);
  void Put(const char* part);  // the bytes in part_, which it empties

  GifSink& sink_;
  int scale_;
  std::vector<uint8_t> part_;  // the bytes of the part being written
  int64_t bytes_ = 0;
  Screen shown_;
  ComposedScreen current_;  // the screen at the last look
  ShownFrame looked_;       // what the last look composed, to skip a look at an unchanged screen
  std::optional<Frame> pending_;
  pc::Cycles lastCall_ = -1;  // the machine time of the host's last call, none yet
  int64_t nextLook_ = 0;      // the first step that the next frame may begin at
  int64_t images_ = 0;
  // Kept from one image to the next: its pixels enlarged.
  std::vector<uint8_t> image_;
  GifCodes codes_;
};

}  // namespace host
