#pragma once
// korvel-replay's --gif movie: a file written beside FILE under a name of its own, which
// takes the place of FILE once the movie is whole (ReplacementFile); a movie left unfinished
// leaves FILE as it was.
#include <cstdint>
#include <span>
#include <string>

#include "host/files/replace_file.h"
#include "host/headless/gif_movie.h"

namespace host {

class GifFile final : public GifSink {
 public:
  // Throws std::runtime_error naming `file` when it cannot be written.
  explicit GifFile(const std::string& file) : file_(file), out_(file) {}

  // Throw std::runtime_error naming the file, the part and the system's reason.
  void Put(std::span<const uint8_t> bytes, const char* part) override;
  void Close() override;

 private:
  std::string file_;
  ReplacementFile out_;
};

}  // namespace host
