// korvel-scale-shot SHOT.png WIDTH HEIGHT: a screen shot scaled to WIDTH x HEIGHT as the web
// page and the window scale the screen (host::Scaler, the picture filling the whole size),
// written to standard output as RGBA bytes, row after row. The browser test compares the
// page's canvas with it.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/scaler.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvel-scale-shot: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: korvel-scale-shot SHOT.png WIDTH HEIGHT");
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  if (width <= 0 || height <= 0) return Fail("the size must be positive");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) return Fail(std::string(argv[1]) + ": " + image.message);
  image.format = PNG_FORMAT_RGBA;  // the bytes of a canvas's image data
  std::vector<host::Pixel32> shot(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, shot.data(), 0, nullptr))
    return Fail(std::string(argv[1]) + ": " + image.message);

  std::vector<host::Pixel32> scaled(size_t(width) * size_t(height));
  host::Scaler scaler;
  scaler.Fit(host::Size{int(image.width), int(image.height)}, host::Rect{0, 0, width, height});
  scaler.Draw(shot.data(), int(image.width), {scaler.Whole()}, scaled.data(), width);
  if (std::fwrite(scaled.data(), sizeof(host::Pixel32), scaled.size(), stdout) != scaled.size() ||
      std::fflush(stdout) != 0)
    return Fail("cannot write the picture");
  return 0;
}
