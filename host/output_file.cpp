#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot write " + path + ": " + why);
}

void RefuseUnlessRegular(const std::string& path, mode_t mode) {
  if (S_ISLNK(mode)) Refuse(path, "it is a symbolic link");
  if (S_ISDIR(mode)) Refuse(path, "it is a folder");
  if (!S_ISREG(mode)) Refuse(path, "it is not a regular file (a device or a FIFO)");
}

}  // namespace

void CheckReplaceable(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) RefuseUnlessRegular(path, status.st_mode);
  else if (errno != ENOENT) Refuse(path, std::strerror(errno));
}

OutputFile OpenOutputFile(const std::string& path) {
  CheckReplaceable(path);
  // Checked again on the open file, in case the path changed in between; O_NONBLOCK keeps a
  // FIFO put there meanwhile from blocking the open, and the file is emptied only once it is
  // known to be a regular one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) Refuse(path, std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    Refuse(path, std::strerror(error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    RefuseUnlessRegular(path, status.st_mode);
  }
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    const int error = errno;
    ::close(fd);
    Refuse(path, std::strerror(error));
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    Refuse(path, std::strerror(error));
  }
  return OutputFile(file);
}

}  // namespace host
