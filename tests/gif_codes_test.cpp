// The compressed image data written by the movie's own LZW coder is giflib's own, byte for
// byte: a GIF written line by line with EGifPutLine equals one whose image is compressed by
// GifCodes and handed over as blocks, over colour tables of every size and images that fill
// the code table (a clear code), that widen the codes to 12 bits, or that are one pixel.
#include "host/headless/gif_codes.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

int ToMemory(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// A GIF of one image of `pixels`, width x height, over a colour table of `colours` entries;
// its data compressed by giflib, or by `codes` when given.
std::vector<uint8_t> WriteGif(int width, int height, int colours, std::vector<uint8_t> pixels, host::GifCodes* codes) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, ToMemory, &error);
  EXPECT_NE(gif, nullptr);
  std::vector<GifColorType> table(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) table[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  ColorMapObject* map = GifMakeMapObject(colours, table.data());
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, map), GIF_OK);
  if (codes) {
    std::vector<uint8_t> data;
    codes->Compress(std::countr_zero(unsigned(colours)), pixels, data);
    for (size_t block = 0; block < data.size(); block += size_t(data[block]) + 1)
      EXPECT_EQ(block == 0 ? EGifPutCode(gif, 0, &data[block]) : EGifPutCodeNext(gif, &data[block]), GIF_OK);
    EXPECT_EQ(EGifPutCodeNext(gif, nullptr), GIF_OK);
  } else {
    for (int y = 0; y < height; ++y) EXPECT_EQ(EGifPutLine(gif, &pixels[size_t(y) * size_t(width)], width), GIF_OK);
  }
  GifFreeMapObject(map);
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

TEST(GifCodes, CompressAsGiflibDoes) {
  struct Case {
    const char* what;
    int width, height, colours;
    std::function<uint8_t(int x, int y, std::mt19937& random)> pixel;
  };
  const Case cases[] = {
      {"one pixel", 1, 1, 2, [](int, int, std::mt19937&) { return uint8_t(1); }},
      {"two colours at random", 97, 31, 2, [](int, int, std::mt19937& r) { return uint8_t(r() % 2); }},
      {"four colours in runs", 640, 480, 4, [](int x, int y, std::mt19937&) { return uint8_t((x / 37 + y / 5) % 4); }},
      {"sixteen colours, mostly one (a line over a still screen)", 640, 480, 16,
       [](int x, int y, std::mt19937&) { return uint8_t(x == y * 4 / 3 ? 9 : 15); }},
      {"thirty-two colours at random", 320, 200, 32, [](int, int, std::mt19937& r) { return uint8_t(r() % 32); }},
      {"256 colours at random (many clears)", 640, 480, 256, [](int, int, std::mt19937& r) { return uint8_t(r()); }},
      {"256 colours in long runs", 1280, 960, 256, [](int x, int y, std::mt19937&) { return uint8_t((x / 300) ^ y); }},
      {"a frame of a line show: transparent but for a few lines", 640, 206, 16,
       [](int x, int y, std::mt19937&) { return uint8_t(x == y * 3 || x == 600 - y * 2 ? y % 15 : 15); }},
      {"runs that break off one short of a longer run's code", 4000, 20, 4,
       [](int x, int y, std::mt19937&) { return uint8_t(x % (y + 40) == 0 ? 1 : 3); }},
      {"one colour long enough to fill the code table", 4096, 2100, 2,
       [](int x, int y, std::mt19937& r) { return uint8_t(y == 0 && x < 300 ? r() % 2 : 0); }},
  };
  host::GifCodes codes;  // one coder for every image, as a movie keeps it
  for (const Case& c : cases) {
    std::mt19937 random(24);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) pixels.push_back(c.pixel(x, y, random));
    EXPECT_EQ(WriteGif(c.width, c.height, c.colours, pixels, &codes),
              WriteGif(c.width, c.height, c.colours, pixels, nullptr))
        << c.what;
  }
}

}  // namespace
