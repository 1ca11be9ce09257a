#pragma once
// Video memory: one colour number per pixel for the current mode, and the palette as 6-bit
// levels. Every write goes through this class so that a host can tell whether the screen
// changed since it last showed it, and which rows.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace pc {

struct Levels {  // one palette entry: red, green and blue, 0 to 63
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Levels&) const = default;
};

using Palette = std::array<Levels, 256>;

// The video modes of the PC that the program meets.
enum class VideoMode : uint8_t {
  Text80x25 = 0x03,        // the start mode; shown as a blank 640x400 screen
  Graphics640x480 = 0x12,  // 16 colours
  Graphics320x200 = 0x13,  // 256 colours
};

const Palette& StandardPalette16();
const Palette& DefaultPalette256();

class Video {
 public:
  Video() { SetMode(VideoMode::Text80x25); }

  // Sets a mode: the screen becomes colour 0 and the mode's default palette is loaded.
  void SetMode(VideoMode mode);

  VideoMode mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int paletteSize() const { return mode_ == VideoMode::Graphics320x200 ? 256 : 16; }
  const Palette& palette() const { return palette_; }
  std::span<const uint8_t> pixels() const { return {pixels_.data(), pixels_.size()}; }
  // Counts every change of the pixels or the palette.
  uint64_t changes() const { return writes_; }
  // What was written since the host last forgot the changes, so that a host shows only that
  // afresh: each row's columns in tiles of kTileWidth, bit t for columns t x kTileWidth to
  // (t + 1) x kTileWidth - 1. A mode change counts as a write of every pixel.
  static constexpr int kTileWidth = 16;
  uint64_t changedTiles(int y) const { return changedTiles_[size_t(y)]; }
  void ForgetChanges() { changedTiles_.fill(0); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint8_t Get(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  // The writes below take coordinates on the screen; callers clip.
  // Set is inline: lines and arcs call it once per pixel.
  void Set(int x, int y, uint8_t colour) {
    pixels_[size_t(y) * width_ + x] = colour;
    ++writes_;
    changedTiles_[size_t(y)] |= uint64_t(1) << (x / kTileWidth);
  }
  // `count` pixels set one by one as Set does, for a line drawn pixel by pixel: `next()`
  // gives each in turn as {x, y}, and those off the screen are left out. The loop keeps the
  // memory's places at hand and counts the writes once, which lets a line cost little more
  // than its stores.
  template <typename NextPoint>
  void SetPoints(int64_t count, NextPoint next, uint8_t colour) {
    uint8_t* const pixels = pixels_.data();
    uint64_t* const tiles = changedTiles_.data();
    const unsigned width = unsigned(width_), height = unsigned(height_);
    int64_t offScreen = 0;
    for (int64_t left = count; left > 0; --left) {
      const auto [x, y] = next();
      if (unsigned(x) >= width || unsigned(y) >= height) {
        ++offScreen;
        continue;
      }
      pixels[size_t(y) * width + unsigned(x)] = colour;
      tiles[y] |= uint64_t(1) << (unsigned(x) / kTileWidth);
    }
    writes_ += uint64_t(count - offScreen);
  }
  // A character cell, eight pixels wide from x and a row for each byte of `glyph` from y:
  // `colour` where a bit is set (the high bit first), 0 elsewhere. A row that stays as it was
  // (a glyph's blank row over black, the same text printed again) marks nothing: text is
  // reprinted often, in a new colour only where its glyphs have pixels. Each row counts as a
  // write. A row goes as one 64-bit word: text output is most of what a headless run does.
  void SetCell(int x, int y, std::span<const uint8_t> glyph, uint8_t colour) {
    const uint64_t colours = uint64_t(colour) * kEveryByte;
    const uint64_t tile = uint64_t(1) << (x / kTileWidth);  // a cell never spans two tiles
    uint8_t* row = &pixels_[size_t(y) * width_ + x];
    for (const uint8_t bits : glyph) {
      const uint64_t cells = kCellMasks[bits] & colours;
      uint64_t was;
      std::memcpy(&was, row, sizeof was);
      if (cells != was) {
        std::memcpy(row, &cells, sizeof cells);
        changedTiles_[size_t(y)] |= tile;
      }
      row += width_, ++y;
    }
    writes_ += glyph.size();
  }
  void FillRun(int y, int x0, int x1, uint8_t colour);  // x0 to x1 inclusive
  void FillRows(int y0, int y1, uint8_t colour);        // whole rows y0 to y1 inclusive
  void MoveRowsUp(int y0, int y1, int by);              // rows y0..y1 go to y0-by..y1-by

 private:
  // Whole rows y0 to y1 written.
  void CountWrites(int y0, int y1) {
    writes_ += uint64_t(y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) changedTiles_[size_t(y)] = kAllTiles;
  }
  static constexpr uint64_t kAllTiles = ~uint64_t(0);
  static constexpr uint64_t kEveryByte = 0x0101010101010101u;
  // For each glyph row, its eight pixels as bytes in memory order: 0xFF where the row's bit is
  // set, its high bit the leftmost pixel.
  static constexpr std::array<uint64_t, 256> kCellMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
      for (int bit = 0; bit < 8; ++bit) {
        const int byte = std::endian::native == std::endian::little ? bit : 7 - bit;
        if (bits & (0x80 >> bit)) masks[size_t(bits)] |= uint64_t(0xFF) << (8 * byte);
      }
    return masks;
  }();

  VideoMode mode_ = VideoMode::Text80x25;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  // The writes counted (one count a write is all that the per-pixel path adds to the tile it
  // marks), and each row's changed tiles.
  uint64_t writes_ = 0;
  static constexpr int kMaxHeight = 480;
  static_assert(640 / kTileWidth <= 64, "a row's tiles fit the bits of its mask");
  std::array<uint64_t, kMaxHeight> changedTiles_{};
  Palette palette_{};
};

}  // namespace pc
