#pragma once
// Files that the hosts write on the user's behalf (recordings, animations). They are opened
// only as regular files: a path that names a device, a FIFO or a symbolic link is refused
// rather than written into, and opening never blocks.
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

// Throws std::runtime_error unless `path` names nothing yet or a regular file (not a link):
// for a file that will be put in place by a rename.
void CheckReplaceable(const std::string& path);

}  // namespace host
