#pragma once
// Files that a host writes in place as a run goes (recordings): each line is on disk as soon
// as it is written, so a run cut short leaves all it wrote. The same rule as for replaced
// files decides what may be written: a new file or a regular one, or the one a symbolic link
// leads to; a device, a FIFO, a socket or a folder is refused, and opening never blocks.
#include <cstdio>
#include <memory>
#include <string>

namespace host {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

// Creates `path`, or empties it when it is a regular file already. Throws
// std::runtime_error saying why when it cannot.
OutputFile OpenOutputFile(const std::string& path);

}  // namespace host
