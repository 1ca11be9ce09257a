/*
 * Turns pixels into LZW codes, packs the codes into bytes and the bytes into length-prefixed
 * sub-blocks. Compress drives it all: Put takes each code at the current width, PutByte keeps the
 * length of the open sub-block up to date, and Flush writes the leftover bits.
 */
#include "host/replay/gif_codes.h"

#include <algorithm>

namespace host {

void GifCodes::Compress(int bitsPerPixel, std::span<const uint8_t> pixels, std::vector<uint8_t>& out) {
  bits_ = std::max(bitsPerPixel, 2);
  clearCode_ = 1 << bits_, endCode_ = clearCode_ + 1;
  table_.resize(size_t(kMaxCode + 1) << bits_);
  out_ = &out, pending_ = 0, pendingBits_ = 0;
  blockStart_ = out.size();
  out.push_back(0);
  Clear();
  Put(clearCode_);
  uint16_t* const table = table_.data();
  uint32_t string = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const uint8_t pixel = pixels[i];
    uint16_t& entry = table[size_t(string) << bits_ | pixel];
    if (entry != 0) {
      string = entry;
      continue;
    }
    Put(int(string));
    string = pixel;
    if (nextCode_ >= kMaxCode) {
      // Written before Clear resets the width, because a reader still expects the old one.
      Put(clearCode_);
      Clear();
    } else {
      // The row may hold entries from before the last clear. `entry` lies in an earlier row, so it
      // is untouched.
      std::fill_n(table + (ptrdiff_t(nextCode_) << bits_), size_t(1) << bits_, uint16_t(0));
      entry = uint16_t(nextCode_++);
    }
  }
  Put(int(string));
  Put(endCode_);
  Flush();
}

void GifCodes::Clear() {
  nextCode_ = endCode_ + 1;
  codeBits_ = bits_ + 1;
  codeLimit_ = 1 << codeBits_;
  std::fill_n(table_.begin(), size_t(clearCode_) << bits_, uint16_t(0));
}

// The width grows after the code that was written with it: a code made right after it may
// need the wider one.
void GifCodes::Put(int code) {
  pending_ |= uint32_t(code) << pendingBits_;
  pendingBits_ += codeBits_;
  for (; pendingBits_ >= 8; pendingBits_ -= 8, pending_ >>= 8) PutByte(uint8_t(pending_));
  // With 2-bit pixels codes start at 6 and 3 bits: the third code after a clear finds nextCode_ at
  // 8, and the next one takes 4 bits.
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
