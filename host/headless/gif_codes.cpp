#include "host/headless/gif_codes.h"

#include <algorithm>
#include <cstring>

namespace host {

void GifCodes::Compress(int bitsPerPixel, std::span<const uint8_t> pixels, std::vector<uint8_t>& out) {
  bits_ = std::max(bitsPerPixel, 2);
  clearCode_ = 1 << bits_, endCode_ = clearCode_ + 1;
  table_.resize(size_t(kMaxCode + 1) << bits_);
  runCodes_.resize(size_t(kMaxCode + 1) << bits_);
  runLengths_.resize(size_t(1) << bits_);
  out_ = &out, pending_ = 0, pendingBits_ = 0;
  blockStart_ = out.size();
  out.push_back(0);
  Clear();
  Put(clearCode_);
  uint16_t* const table = table_.data();
  uint32_t string = pixels[0];
  // While the string is one pixel repeated (a run of `run` pixels of `runPixel`), the codes of
  // its longer runs are known without a look in the table for each pixel.
  uint8_t runPixel = pixels[0];
  int run = 1;
  for (size_t i = 1; i < pixels.size();) {
    const uint8_t pixel = pixels[i];
    if (run > 0 && pixel == runPixel && run < runLengths_[pixel]) {
      const size_t more = RunFrom(pixels, i, pixel, size_t(runLengths_[pixel] - run));
      run += int(more), i += more;
      string = RunCode(pixel, run);
      continue;
    }
    ++i;
    uint16_t& entry = table[size_t(string) << bits_ | pixel];
    if (entry != 0) {
      string = entry;
      run = 0;  // the run went on to another pixel: the string is no longer one
      continue;
    }
    Put(int(string));
    if (nextCode_ >= kMaxCode) {
      Put(clearCode_);
      Clear();
    } else {
      std::fill_n(table + (ptrdiff_t(nextCode_) << bits_), size_t(1) << bits_, uint16_t(0));
      if (run > 0 && pixel == runPixel) runCodes_[RunSlot(pixel, ++runLengths_[pixel])] = uint16_t(nextCode_);
      entry = uint16_t(nextCode_++);
    }
    string = pixel, runPixel = pixel, run = 1;
  }
  Put(int(string));
  Put(endCode_);
  Flush();
}

// The pixels equal to `pixel` from `from` on, at most `most` of them: eight at a time where
// they can be.
size_t GifCodes::RunFrom(std::span<const uint8_t> pixels, size_t from, uint8_t pixel, size_t most) {
  const size_t end = std::min(pixels.size(), from + most);
  const uint64_t eight = uint64_t(pixel) * 0x0101010101010101u;
  size_t at = from;
  for (uint64_t word; at + 8 <= end; at += 8) {
    std::memcpy(&word, &pixels[at], sizeof word);
    if (word != eight) break;
  }
  while (at < end && pixels[at] == pixel) ++at;
  return at - from;
}

void GifCodes::Clear() {
  nextCode_ = endCode_ + 1;
  codeBits_ = bits_ + 1;
  codeLimit_ = 1 << codeBits_;
  std::fill_n(table_.begin(), size_t(clearCode_) << bits_, uint16_t(0));
  std::fill(runLengths_.begin(), runLengths_.end(), 1);  // a pixel alone is its own code
  for (int pixel = 0; pixel < clearCode_; ++pixel) runCodes_[RunSlot(pixel, 1)] = uint16_t(pixel);
}

// The width grows after the code that was written with it: a code made right after it may
// need the wider one.
void GifCodes::Put(int code) {
  pending_ |= uint32_t(code) << pendingBits_;
  pendingBits_ += codeBits_;
  for (; pendingBits_ >= 8; pendingBits_ -= 8, pending_ >>= 8) PutByte(uint8_t(pending_));
  if (nextCode_ >= codeLimit_) codeLimit_ = 1 << ++codeBits_;
}

void GifCodes::PutByte(uint8_t byte) {
  std::vector<uint8_t>& out = *out_;
  if (out[blockStart_] == 255) {
    blockStart_ = out.size();
    out.push_back(0);
  }
  ++out[blockStart_];
  out.push_back(byte);
}

void GifCodes::Flush() {
  if (pendingBits_ > 0) PutByte(uint8_t(pending_));
  pending_ = 0, pendingBits_ = 0;
  if (out_->at(blockStart_) == 0) out_->pop_back();  // no byte went into the last sub-block
}

}  // namespace host
