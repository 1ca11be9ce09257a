/*
 * Passes a movie's parts to a replacement file, committed in Close.
 */
#include "host/replay/gif_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace host {

void GifFile::Put(std::span<const uint8_t> bytes, const char* part) {
  // Cleared so that no stale error is reported; EIO stands in for none.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_.stream()) != bytes.size())
    throw std::runtime_error("cannot write " + file_ + " (" + part + "): " + std::strerror(errno ? errno : EIO));
}

void GifFile::Close() { out_.Commit(); }

}  // namespace host
