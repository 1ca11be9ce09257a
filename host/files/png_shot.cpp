#include "host/files/png_shot.h"

#include <png.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "host/files/replace_file.h"

namespace host {

namespace {

// libpng's memory comes from operator new (with the program's new-handler, if it has one), and
// running short of it is an error of libpng's own: no exception may pass through libpng.
png_voidp Allocate(png_structp, png_alloc_size_t size) { return ::operator new(size, std::nothrow); }
void Release(png_structp, png_voidp memory) { ::operator delete(memory); }

void Append(png_structp png, png_bytep data, size_t size) {
  auto& bytes = *static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes.insert(bytes.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}
void NoFlush(png_structp) {}

}  // namespace

// A screen is a few hundred kilobytes at most.
std::vector<unsigned char> EncodePng(const pc::Video& video) {
  png_structp png =
      png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr, Allocate, Release);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory");
  }
  std::vector<unsigned char> bytes;
  std::vector<png_color> palette(size_t(video.paletteSize()));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &bytes, Append, NoFlush);
  png_set_IHDR(png, info, png_uint_32(video.width()), png_uint_32(video.height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
  return bytes;
}

void WriteShot(const pc::Video& video, const std::string& file) { ReplaceFile(file, EncodePng(video)); }

}  // namespace host
