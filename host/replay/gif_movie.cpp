#include "host/replay/gif_movie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

namespace host {

namespace {

constexpr int kMaxDelay = 65535;  // in steps: a longer frame is held by empty images after it
constexpr int kMaxColours = 256;

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  return int(std::fwrite(bytes, 1, size_t(length), static_cast<std::FILE*>(gif->UserData)));
}

std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "a write error";
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The columns (or rows) of the picture, first to last, that show `count` columns from
// `first` of a screen `size` wide, when the picture is `pictureSize` wide and each of its
// columns shows screen column column x size / pictureSize.
std::pair<int, int> PictureSpan(int first, int count, int size, int pictureSize) {
  return {CeilDiv(first * pictureSize, size), CeilDiv((first + count) * pictureSize, size) - 1};
}

int ColourTableSize(int colours) {
  int size = 2;
  while (size < colours) size *= 2;
  return size;
}

}  // namespace

int64_t StepAt(pc::Cycles now) { return (now * 100 + 49) / pc::kTimerHz; }

pc::Cycles StepStart(int64_t step) { return (step * pc::kTimerHz + 50) / 100; }

GifMovie::GifMovie(const std::string& file, int scale) : file_(file), scale_(scale) {
  if (scale < 1 || scale > kMaxScale)
    throw std::runtime_error("the scale of a GIF must be 1 to " + std::to_string(kMaxScale));
  out_.emplace(file_);
  int error = 0;
  gif_.reset(EGifOpen(out_->stream(), WriteToFile, &error));
  if (!gif_) throw std::runtime_error("cannot write " + file_ + ": " + GifError(error));
  EGifSetGifVersion(gif_.get(), true);
  Check(EGifPutScreenDesc(gif_.get(), kPictureSize.width * scale_, kPictureSize.height * scale_, 8, 0, nullptr),
        "screen");
  // Played over and over, as a picture on a page is.
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoopForever[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE), "loop");
  Check(EGifPutExtensionBlock(gif_.get(), sizeof kApplication, kApplication), "loop");
  Check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopForever, kLoopForever), "loop");
  Check(EGifPutExtensionTrailer(gif_.get()), "loop");
}

void GifMovie::GifCloser::operator()(::GifFileType* gif) const { EGifCloseFile(gif, nullptr); }

void GifMovie::Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error("cannot write " + file_ + " (" + what + "): " + GifError(gif_->Error));
}

// What the host sees at a call was drawn since its last call. A shot at the start of any
// step in between would have shown the same (the host is called only at the end of a piece
// of work, however long), so it is given to the first of them.
pc::Cycles GifMovie::Look(const pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles now) {
  const int64_t first = FirstUnseenStep(), last = StepAt(now);
  lastCall_ = now;
  if (last >= first && last >= nextLook_) Sample(video, mouse, std::max(first, nextLook_));
  return StepStart(std::max(nextLook_, last + 1));
}

void GifMovie::Finish(const pc::Video& video, const pc::MouseDriver& mouse, pc::Cycles end) {
  const int64_t steps = end > 0 ? StepAt(end - 1) + 1 : 0;  // the steps that began before the end
  const int64_t first = std::max(FirstUnseenStep(), nextLook_);
  if (steps > first) Sample(video, mouse, first);
  // A frame begun at the very end is never shown; a run shorter than a step shows its one frame.
  if (pending_ && (pending_->start < steps || images_ == 0))
    WriteFrame(*pending_, std::max<int64_t>(1, steps - pending_->start));
  pending_.reset();
  int error = 0;
  const int closed = EGifCloseFile(gif_.release(), &error);
  if (closed != GIF_OK) throw std::runtime_error("cannot write " + file_ + ": " + GifError(error));
  out_->Commit();
}

int64_t GifMovie::FirstUnseenStep() const { return lastCall_ < 0 ? 0 : StepAt(lastCall_) + 1; }

void GifMovie::Sample(const pc::Video& video, const pc::MouseDriver& mouse, int64_t step) {
  nextLook_ = step + 1;
  if (!looked_.Differs(video, mouse)) return;
  looked_.Take(video, mouse);
  Compose(video, mouse);
  const Rect rect = Changed();
  if (rect.empty()) return;
  if (pending_) WriteFrame(*pending_, step - pending_->start);
  pending_ = TakeFrame(step, rect);
  std::swap(shown_, current_);
  nextLook_ = step + kMinFrameSteps;
}

void GifMovie::Compose(const pc::Video& video, const pc::MouseDriver& mouse) {
  current_.size = {video.width(), video.height()};
  current_.pixels.resize(size_t(video.width()) * size_t(video.height()));
  ComposeScreen(video, mouse, ChannelOrder::Argb, current_.pixels.data(), video.width());
}

// The smallest rectangle that holds every pixel that differs from the screen shown; all of
// it when the mode's size changed.
Rect GifMovie::Changed() const {
  const int w = current_.size.width, h = current_.size.height;
  if (shown_.size != current_.size) return {0, 0, w, h};
  int left = w, top = h, right = -1, bottom = -1;  // inclusive
  for (int y = 0; y < h; ++y) {
    const Pixel32* now = &current_.pixels[size_t(y) * size_t(w)];
    const Pixel32* was = &shown_.pixels[size_t(y) * size_t(w)];
    if (std::equal(now, now + w, was)) continue;
    int first = 0, last = w - 1;
    while (now[first] == was[first]) ++first;
    while (now[last] == was[last]) --last;
    left = std::min(left, first), top = std::min(top, y), right = std::max(right, last), bottom = y;
  }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// The changed rectangle's pixels as indices into a colour table of the frame's own; the
// pixels that did not change take the entry after the colours, transparent, unless the
// colours fill the whole table.
GifMovie::Frame GifMovie::TakeFrame(int64_t step, Rect rect) const {
  constexpr uint8_t kUnchanged = kMaxColours - 1;  // while the colours are counted
  Frame frame{.start = step, .screen = current_.size, .rect = rect, .colours = {}, .transparent = -1, .pixels = {}};
  const bool sameSize = shown_.size == current_.size;
  const int width = rect.width;
  frame.pixels.resize(size_t(width) * size_t(rect.height));
  std::unordered_map<Pixel32, uint8_t> index;
  Pixel32 last = 0;  // the colour looked up last, and its index: runs of one colour are common
  uint8_t lastIndex = 0;
  bool anyUnchanged = false;
  // Returns false when the colours do not fit the table.
  const auto fill = [&](bool markUnchanged) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const size_t start = size_t(y) * size_t(current_.size.width) + size_t(rect.x);
      const Pixel32* now = &current_.pixels[start];
      const Pixel32* was = sameSize ? &shown_.pixels[start] : nullptr;
      uint8_t* out = &frame.pixels[size_t(y - rect.y) * size_t(width)];
      for (int x = 0; x < width; ++x) {
        const Pixel32 p = now[x];
        if (markUnchanged && was && was[x] == p) {
          out[x] = kUnchanged;
          anyUnchanged = true;
          continue;
        }
        if (p != last || frame.colours.empty()) {
          const auto [entry, added] = index.try_emplace(p, uint8_t(frame.colours.size()));
          if (added) {
            if (frame.colours.size() == size_t(kMaxColours)) return false;
            frame.colours.push_back({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
          }
          last = p, lastIndex = entry->second;
        }
        out[x] = lastIndex;
      }
    }
    return true;
  };
  const bool fits = fill(true);
  if (fits && anyUnchanged && frame.colours.size() <= size_t(kUnchanged)) {
    frame.transparent = int(frame.colours.size());
    std::replace(frame.pixels.begin(), frame.pixels.end(), kUnchanged, uint8_t(frame.transparent));
  } else if (!fits || anyUnchanged) {
    index.clear(), frame.colours.clear();
    if (!fill(false)) throw std::runtime_error("a frame of more than 256 colours");
  }
  frame.colours.resize(size_t(ColourTableSize(int(frame.colours.size()) + (frame.transparent >= 0 ? 1 : 0))));
  return frame;
}

void GifMovie::WriteFrame(const Frame& frame, int64_t steps) {
  WriteImage(frame, int(std::min<int64_t>(steps, kMaxDelay)));
  for (steps -= kMaxDelay; steps > 0; steps -= kMaxDelay) WriteHold(int(std::min<int64_t>(steps, kMaxDelay)));
}

void GifMovie::WriteControl(int delay, int transparent) {
  const GraphicsControlBlock control{
      .DisposalMode = DISPOSE_DO_NOT, .UserInputFlag = false, .DelayTime = delay, .TransparentColor = transparent};
  GifByteType bytes[4];
  EGifGCBToExtension(&control, bytes);
  Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, sizeof bytes, bytes), "frame delay");
}

void GifMovie::WriteImage(const Frame& frame, int delay) {
  const Rect& rect = frame.rect;
  const auto [left, right] = PictureSpan(rect.x, rect.width, frame.screen.width, kPictureSize.width);
  const auto [top, bottom] = PictureSpan(rect.y, rect.height, frame.screen.height, kPictureSize.height);
  const int width = (right - left + 1) * scale_, height = (bottom - top + 1) * scale_;
  WriteControl(delay, frame.transparent >= 0 ? frame.transparent : NO_TRANSPARENT_COLOR);
  std::vector<GifColorType> colours;
  for (const auto& [r, g, b] : frame.colours) colours.push_back({r, g, b});
  WriteImageStart(left * scale_, top * scale_, width, height, colours);

  // Each pixel of a line: the rectangle's column it shows.
  std::vector<int> columns;
  for (int column = left; column <= right; ++column)
    columns.insert(columns.end(), size_t(scale_), column * frame.screen.width / kPictureSize.width - rect.x);
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int row = top; row <= bottom; ++row) {
    const uint8_t* in =
        &frame.pixels[size_t(row * frame.screen.height / kPictureSize.height - rect.y) * size_t(rect.width)];
    for (size_t x = 0; x < line.size(); ++x) line[x] = in[columns[x]];
    for (int copy = 0; copy < scale_; ++copy) Check(EGifPutLine(gif_.get(), line.data(), width), "image");
  }
  ++images_;
}

// The image's place and its own colour table; its rows follow.
void GifMovie::WriteImageStart(int left, int top, int width, int height, const std::vector<GifColorType>& colours) {
  ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
  if (!map) throw std::runtime_error("out of memory");
  const int described = EGifPutImageDesc(gif_.get(), left, top, width, height, false, map);
  GifFreeMapObject(map);
  Check(described, "image");
}

// One transparent pixel: the picture stays as it is for `delay` more steps.
void GifMovie::WriteHold(int delay) {
  WriteControl(delay, 1);
  WriteImageStart(0, 0, 1, 1, std::vector<GifColorType>(2));
  GifPixelType pixel = 1;
  Check(EGifPutLine(gif_.get(), &pixel, 1), "image");
  ++images_;
}

}  // namespace host
