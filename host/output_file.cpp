#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/replace_file.h"

namespace host {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot write " + path + ": " + why);
}

[[noreturn]] void CloseAndRefuse(int fd, const std::string& path, int error) {
  ::close(fd);
  Refuse(path, std::strerror(error));
}

}  // namespace

OutputFile OpenOutputFile(const std::string& path) {
  if (const auto problem = ReplaceFileProblem(path)) throw std::runtime_error(*problem);
  // Checked again on the open file, in case the path changed in between; O_NONBLOCK keeps a
  // FIFO put there meanwhile from blocking the open, and the file is emptied only once it is
  // known to be a regular one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) Refuse(path, std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0) CloseAndRefuse(fd, path, errno);
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    Refuse(path, "not a regular file: left as it is");
  }
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) CloseAndRefuse(fd, path, errno);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) CloseAndRefuse(fd, path, errno);
  return OutputFile(file);
}

}  // namespace host
