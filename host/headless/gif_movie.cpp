#include "host/headless/gif_movie.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/picture_map.h"

namespace host {

namespace {

constexpr int kMaxDelay = 65535;  // in steps: a longer frame is held by empty images after it
constexpr int kMaxColours = 256;

// The blocks of the file, as the GIF89a format lays them out.
constexpr uint8_t kExtension = 0x21, kImage = 0x2c, kTrailer = 0x3b;
constexpr uint8_t kApplicationLabel = 0xff, kGraphicControlLabel = 0xf9;
constexpr uint8_t kColourTableFollows = 0x80;
// 8 bits a primary; no global colour table, its unused size field at its most (7), as films
// have always had it.
constexpr uint8_t kScreenFlags = 0x77;
constexpr uint8_t kKeepFrame = 1 << 2;  // disposal: the next image is laid over this one
constexpr uint8_t kHasTransparent = 1;
constexpr uint8_t kNoTransparent = 0xff;

void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

// The entries of a frame's colours: a few hundred at most, looked up at every change of
// colour along a row. Opaque pixels are never 0, which marks a free slot.
class ColourIndex {
 public:
  // The entry of `p`, made `next` when it has none yet; true when it was made.
  std::pair<uint8_t, bool> Find(Pixel32 p, uint8_t next) {
    size_t slot = (p * 2654435761u) >> (32 - kSlotBits);
    while (keys_[slot] != 0 && keys_[slot] != p) slot = (slot + 1) & (kSlots - 1);
    if (keys_[slot] == p) return {entries_[slot], false};
    keys_[slot] = p, entries_[slot] = next;
    return {next, true};
  }

 private:
  static constexpr int kSlotBits = 10, kSlots = 1 << kSlotBits;  // a table of 256 colours and one more fits
  std::array<Pixel32, kSlots> keys_{};
  std::array<uint8_t, kSlots> entries_{};
};

// A frame's colours as its pixels come: each new one takes the next entry, up to `most` of
// them.
class FrameColours {
 public:
  FrameColours(std::vector<std::array<uint8_t, 3>>& colours, size_t most) : colours_(colours), most_(most) {}
  // The entry of `p`, or none when it would be one more than `most`.
  std::optional<uint8_t> EntryOf(Pixel32 p) {
    if (p == last_ && !colours_.empty()) return lastEntry_;  // runs of one colour are common
    const auto [entry, added] = index_.Find(p, uint8_t(colours_.size()));
    if (added) {
      if (colours_.size() == most_) return std::nullopt;
      colours_.push_back({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
    last_ = p, lastEntry_ = entry;
    return entry;
  }

 private:
  std::vector<std::array<uint8_t, 3>>& colours_;
  size_t most_;
  ColourIndex index_;
  Pixel32 last_ = 0;  // the colour looked up last, and its entry
  uint8_t lastEntry_ = 0;
};

int ColourTableSize(int colours) {
  int size = 2;
  while (size < colours) size *= 2;
  return size;
}

// The rows of the changed rectangles within `rect`, each as its row and its columns from
// first to before end, in the order of the rows and, within a row, of the columns.
std::vector<std::array<int, 3>> RowSpans(const std::vector<Rect>& changed, const Rect& rect) {
  std::vector<std::array<int, 3>> spans;
  for (const Rect& c : changed) {
    const int first = std::max(c.x, rect.x), end = std::min(c.x + c.width, rect.x + rect.width);
    if (first >= end) continue;
    for (int y = std::max(c.y, rect.y); y < std::min(c.y + c.height, rect.y + rect.height); ++y)
      spans.push_back({y, first, end});
  }
  std::sort(spans.begin(), spans.end());
  return spans;
}

}  // namespace

int64_t StepAt(pc::Cycles now) { return (now * 100 + 49) / pc::kTimerHz; }

pc::Cycles StepStart(int64_t step) { return (step * pc::kTimerHz + 50) / 100; }

GifMovie::GifMovie(GifSink& sink, int scale) : sink_(sink), scale_(scale) {
  if (scale < 1 || scale > kMaxScale)
    throw std::runtime_error("the scale of a GIF must be 1 to " + std::to_string(kMaxScale));
  part_ = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(part_, kPictureSize.width * scale_);
  PutWord(part_, kPictureSize.height * scale_);
  part_.insert(part_.end(), {kScreenFlags, 0, 0});  // no background entry, square pixels
  Put("screen");
  // Played over and over, as a picture on a page is.
  part_ = {kExtension, kApplicationLabel, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  Put("loop");
}

void GifMovie::Put(const char* part) {
  sink_.Put(part_, part);
  bytes_ += int64_t(part_.size());
  part_.clear();
}

// What the host sees at a call was drawn since its last call. A shot at the start of any
// step in between would have shown the same (the host is called only at the end of a piece
// of work, however long), so it is given to the first of them.
pc::Cycles GifMovie::Look(pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles now) {
  const int64_t first = FirstUnseenStep(), last = StepAt(now);
  lastCall_ = now;
  if (last >= first && last >= nextLook_) Sample(video, mouse, std::max(first, nextLook_));
  return StepStart(std::max(nextLook_, last + 1));
}

void GifMovie::Finish(pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles end) {
  const int64_t steps = end > 0 ? StepAt(end - 1) + 1 : 0;  // the steps that began before the end
  const int64_t first = std::max(FirstUnseenStep(), nextLook_);
  if (steps > first) Sample(video, mouse, first);
  // A frame begun at the very end is never shown; a run shorter than a step shows its one frame.
  if (pending_ && (pending_->start < steps || images_ == 0))
    WriteFrame(*pending_, std::max<int64_t>(1, steps - pending_->start));
  pending_.reset();
  part_ = {kTrailer};
  Put("end");
  sink_.Close();
}

int64_t GifMovie::FirstUnseenStep() const { return lastCall_ < 0 ? 0 : StepAt(lastCall_) + 1; }

void GifMovie::Sample(pc::Video& video, const pc::MouseDriver& mouse, int64_t step) {
  nextLook_ = step + 1;
  if (!looked_.Differs(video, mouse)) return;
  looked_.Take(video, mouse);
  const std::vector<Rect>& changed = current_.Update(video, mouse, ChannelOrder::Argb, false);
  const Rect rect = Changed(changed);
  if (rect.empty()) return;
  if (pending_) WriteFrame(*pending_, step - pending_->start);
  pending_ = TakeFrame(step, rect, changed);
  TakeShown(rect);
  nextLook_ = step + kMinFrameSteps;
}

// All of the screen when the mode's size changed. What did not change since the last look is
// as shown: every look that found a change took what it found as shown.
Rect GifMovie::Changed(const std::vector<Rect>& changed) const {
  const int w = current_.width(), h = current_.height();
  if (shown_.size != Size{w, h}) return {0, 0, w, h};
  int left = w, top = h, right = -1, bottom = -1;  // inclusive
  for (const Rect& c : changed) {
    for (int y = c.y; y < c.y + c.height; ++y) {
      const Pixel32* now = current_.pixels() + size_t(y) * size_t(w);
      const Pixel32* was = &shown_.pixels[size_t(y) * size_t(w)];
      int first = c.x, last = c.x + c.width - 1;
      while (first <= last && now[first] == was[first]) ++first;
      if (first > last) continue;
      while (now[last] == was[last]) --last;
      left = std::min(left, first), top = std::min(top, y), right = std::max(right, last), bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// The screen shown becomes the screen composed: all of it after a change of size, else the
// changed rectangle, outside which the two are the same.
void GifMovie::TakeShown(const Rect& rect) {
  const Size size{current_.width(), current_.height()};
  if (shown_.size != size) {
    shown_.size = size;
    shown_.pixels.assign(current_.pixels(), current_.pixels() + size_t(size.width) * size_t(size.height));
    return;
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const size_t from = size_t(y) * size_t(size.width) + size_t(rect.x);
    std::copy_n(current_.pixels() + from, rect.width, shown_.pixels.begin() + ptrdiff_t(from));
  }
}

// The changed rectangle's pixels as indices into a colour table of the frame's own, in the
// order the rows first show them; the pixels that did not change take the entry after the
// colours, transparent, unless the colours fill the whole table.
GifMovie::Frame GifMovie::TakeFrame(int64_t step, Rect rect, const std::vector<Rect>& changed) const {
  Frame frame{.start = step,
              .screen = {current_.width(), current_.height()},
              .rect = rect,
              .colours = {},
              .transparent = -1,
              .pixels = {}};
  if (shown_.size != frame.screen || !TakeChangedPixels(frame, changed)) TakeAllPixels(frame);
  frame.colours.resize(size_t(ColourTableSize(int(frame.colours.size()) + (frame.transparent >= 0 ? 1 : 0))));
  return frame;
}

// The pixels that differ from the screen shown lie in the rectangles that changed: only those
// are compared and looked up, the rest of the frame is transparent. False when every pixel
// changed or the colours leave no entry for the transparent ones.
bool GifMovie::TakeChangedPixels(Frame& frame, const std::vector<Rect>& changed) const {
  const Rect& rect = frame.rect;
  const size_t width = size_t(frame.screen.width);
  FrameColours colours(frame.colours, kMaxColours - 1);
  std::vector<std::pair<size_t, uint8_t>> changes;  // the place in the frame's pixels, the entry
  for (const auto& [y, first, end] : RowSpans(changed, rect)) {
    const Pixel32* now = current_.pixels() + size_t(y) * width;
    const Pixel32* was = &shown_.pixels[size_t(y) * width];
    for (int x = first; x < end; ++x) {
      if (was[x] == now[x]) continue;
      const std::optional<uint8_t> entry = colours.EntryOf(now[x]);
      if (!entry) return false;
      changes.emplace_back(size_t(y - rect.y) * size_t(rect.width) + size_t(x - rect.x), *entry);
    }
  }
  if (changes.size() == size_t(rect.width) * size_t(rect.height)) return false;
  frame.transparent = int(frame.colours.size());
  frame.pixels.assign(size_t(rect.width) * size_t(rect.height), uint8_t(frame.transparent));
  for (const auto& [place, entry] : changes) frame.pixels[place] = entry;
  return true;
}

// Every pixel of the rectangle, looked up: for a new size of the screen, or a frame that needs
// every entry of the table for its colours.
void GifMovie::TakeAllPixels(Frame& frame) const {
  const Rect& rect = frame.rect;
  frame.colours.clear(), frame.transparent = -1;
  frame.pixels.resize(size_t(rect.width) * size_t(rect.height));
  FrameColours colours(frame.colours, kMaxColours);
  uint8_t* out = frame.pixels.data();
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Pixel32* now = current_.pixels() + size_t(y) * size_t(frame.screen.width);
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::optional<uint8_t> entry = colours.EntryOf(now[x]);
      if (!entry) throw std::runtime_error("a frame of more than 256 colours");
      *out++ = *entry;
    }
  }
}

void GifMovie::WriteFrame(const Frame& frame, int64_t steps) {
  WriteImage(frame, int(std::min<int64_t>(steps, kMaxDelay)));
  for (steps -= kMaxDelay; steps > 0; steps -= kMaxDelay) WriteHold(int(std::min<int64_t>(steps, kMaxDelay)));
}

void GifMovie::WriteControl(int delay, int transparent) {
  part_ = {kExtension, kGraphicControlLabel, 4, uint8_t(kKeepFrame | (transparent >= 0 ? kHasTransparent : 0))};
  PutWord(part_, delay);
  part_.insert(part_.end(), {transparent >= 0 ? uint8_t(transparent) : kNoTransparent, 0});
  Put("frame delay");
}

void GifMovie::WriteImage(const Frame& frame, int delay) {
  const Rect& rect = frame.rect;
  const auto [left, right] = PictureSpan(rect.x, rect.width, frame.screen.width, kPictureSize.width);
  const auto [top, bottom] = PictureSpan(rect.y, rect.height, frame.screen.height, kPictureSize.height);
  const int width = (right - left + 1) * scale_, height = (bottom - top + 1) * scale_;
  WriteControl(delay, frame.transparent);
  WriteImageStart(left * scale_, top * scale_, width, height, frame.colours);
  WriteImageData(std::countr_zero(frame.colours.size()),
                 frame.screen == kPictureSize && scale_ == 1 ? frame.pixels  // the rectangle as it is
                                                             : Enlarged(frame, left, right, top, bottom));
  ++images_;
}

// The frame's rectangle as the picture's columns left to right and rows top to bottom show it,
// each of them `scale_` pixels.
const std::vector<uint8_t>& GifMovie::Enlarged(const Frame& frame, int left, int right, int top, int bottom) {
  const Rect& rect = frame.rect;
  const int width = (right - left + 1) * scale_, height = (bottom - top + 1) * scale_;
  // Each pixel of a line: the rectangle's column it shows.
  std::vector<int> columns;
  for (int column = left; column <= right; ++column)
    columns.insert(columns.end(), size_t(scale_), ModePixelOf(column, frame.screen.width, kPictureSize.width) - rect.x);
  image_.resize(size_t(width) * size_t(height));
  uint8_t* line = image_.data();
  for (int row = top; row <= bottom; ++row) {
    const uint8_t* in =
        &frame.pixels[size_t(ModePixelOf(row, frame.screen.height, kPictureSize.height) - rect.y) * size_t(rect.width)];
    for (int x = 0; x < width; ++x) line[x] = in[columns[size_t(x)]];
    for (int copy = 1; copy < scale_; ++copy) std::copy_n(line, width, line + ptrdiff_t(copy) * width);
    line += ptrdiff_t(scale_) * width;
  }
  return image_;
}

// The image's place and its own colour table; its rows follow.
void GifMovie::WriteImageStart(int left, int top, int width, int height,
                               const std::vector<std::array<uint8_t, 3>>& colours) {
  part_ = {kImage};
  for (const int value : {left, top, width, height}) PutWord(part_, value);
  part_.push_back(uint8_t(kColourTableFollows | (std::countr_zero(colours.size()) - 1)));
  for (const auto& colour : colours) part_.insert(part_.end(), colour.begin(), colour.end());
}

// The pixels compressed: the code size, the data sub-blocks and the empty block that ends
// them, after the image's start in part_.
void GifMovie::WriteImageData(int bitsPerPixel, std::span<const uint8_t> pixels) {
  part_.push_back(uint8_t(std::max(bitsPerPixel, 2)));
  codes_.Compress(bitsPerPixel, pixels, part_);
  part_.push_back(0);
  Put("image");
}

// One transparent pixel: the picture stays as it is for `delay` more steps.
void GifMovie::WriteHold(int delay) {
  WriteControl(delay, 1);
  WriteImageStart(0, 0, 1, 1, std::vector<std::array<uint8_t, 3>>(2));
  const uint8_t pixel = 1;
  WriteImageData(1, {&pixel, 1});
  ++images_;
}

}  // namespace host
