#pragma once
// The compressed image data of a GIF: its pixels as variable-length LZW codes, in data
// sub-blocks of up to 255 bytes, each after its length. The codes are those giflib's
// EGifPutLine writes, bit for bit, so that a movie is the same file whichever writes it:
// a clear code first and whenever the code table is full (4095 codes), codes widened one bit
// once the next code to be made no longer fits, the end code, then the last bits in one
// byte. Kept from one image to the next, so that its table is allocated once.
#include <cstdint>
#include <span>
#include <vector>

namespace host {

class GifCodes {
 public:
  // Compresses `pixels`, each an entry of a colour table of 2^bitsPerPixel entries (1 to 8;
  // codes start at 2 bits as the format wants), into `out`: the data sub-blocks, without the
  // code size before them or the empty block after them. `pixels` must not be empty.
  void Compress(int bitsPerPixel, std::span<const uint8_t> pixels, std::vector<uint8_t>& out);

 private:
  static constexpr int kMaxCode = 4095;  // codes are 12 bits at most
  void Clear();
  static size_t RunFrom(std::span<const uint8_t> pixels, size_t from, uint8_t pixel, size_t most);
  // Where the code of `length` pixels of `pixel` is kept (the code table holds at most
  // kMaxCode + 1 codes, so no run is longer).
  static size_t RunSlot(int pixel, int length) { return size_t(pixel) * size_t(kMaxCode + 1) + size_t(length - 1); }
  uint16_t RunCode(int pixel, int length) const { return runCodes_[RunSlot(pixel, length)]; }
  void Put(int code);
  void PutByte(uint8_t byte);
  void Flush();

  int bits_ = 2;  // of a pixel
  int clearCode_ = 0, endCode_ = 0;
  int nextCode_ = 0, codeBits_ = 0, codeLimit_ = 0;  // the next code made, its width, 2^width
  uint32_t pending_ = 0;                             // bits not yet in a byte, low first
  int pendingBits_ = 0;
  std::vector<uint8_t>* out_ = nullptr;
  size_t blockStart_ = 0;  // where the length of the sub-block being filled is
  // The code of a string and a pixel after it, at string << bits_ | pixel, or 0 for none (no
  // code made is 0). A string's row is emptied when its code is made, the pixels' rows when
  // the table is cleared.
  std::vector<uint16_t> table_;
  // For each pixel, the longest run of it that has a code, and the codes of its runs of each
  // length: images are mostly long runs of their transparent entry, which the coder then
  // crosses a word at a time instead of a look in the table for each pixel.
  std::vector<int> runLengths_;
  std::vector<uint16_t> runCodes_;
};

}  // namespace host
