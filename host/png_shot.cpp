/*
 * Writes the screen as an 8-bit palette PNG through libpng. WriteShot encodes into a file beside
 * the target and renames it into place only after a clean close, so a failed encoding leaves an
 * earlier shot as it was.
 */
#include "host/png_shot.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

void WritePng(const pc::Video& video, std::FILE* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both allocations, as info is null whenever png is.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory");
  }
  // No error handlers were given, so libpng reports a failure by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(video.width()), png_uint_32(video.height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(size_t(video.paletteSize()));
  for (size_t i = 0; i < palette.size(); ++i) {
    const pc::Levels& l = video.palette()[i];
    palette[i] = {LevelTo8Bit(l.r), LevelTo8Bit(l.g), LevelTo8Bit(l.b)};
  }
  png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < video.height(); ++y)
    png_write_row(png, const_cast<png_bytep>(video.pixels().data() + size_t(y) * video.width()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void WriteShot(const pc::Video& video, const std::string& file) {
  const std::string temporary = file + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file);
  try {
    WritePng(video, out);
  } catch (...) {
    std::fclose(out);
    std::remove(temporary.c_str());
    throw;
  }
  // Closing writes out what is still buffered, so a full disk may show only now.
  if (std::fclose(out) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + file);
  }
  std::error_code error;
  // The error_code form does not throw on failure, which leaves room to remove the temporary file
  // first.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + file + ": " + error.message());
  }
}

}  // namespace host
