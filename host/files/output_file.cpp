#include "host/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/files/replace_file.h"

namespace host {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot write " + path + ": " + why);
}

[[noreturn]] void CloseAndRefuse(int fd, const std::string& path, int error) {
  ::close(fd);
  Refuse(path, std::strerror(error));
}

// Opens `path` for writing without emptying it; `made` tells whether the open created it.
// O_NONBLOCK keeps a FIFO put there since the check from blocking the open.
int OpenInPlace(const std::string& path, bool& made) {
  constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  made = fd >= 0;
  // There already (or a symbolic link, which O_EXCL does not follow): opened as it is.
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags | O_CREAT, 0666);
  if (fd < 0) Refuse(path, std::strerror(errno));
  return fd;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  if (const auto problem = ReplaceFileProblem(path)) throw std::runtime_error(*problem);
  // Checked again on the open file, in case the path changed in between.
  const int fd = OpenInPlace(path, made_);
  struct stat status {};
  if (::fstat(fd, &status) != 0) CloseAndRefuse(fd, path, errno);
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    Refuse(path, "not a regular file: left as it is");
  }
  if (::fcntl(fd, F_SETFL, 0) != 0) CloseAndRefuse(fd, path, errno);
  file_.reset(::fdopen(fd, "wb"));
  if (!file_) CloseAndRefuse(fd, path, errno);
}

OutputFile::~OutputFile() {
  if (made_ && !begun_) ::unlink(path_.c_str());
}

void OutputFile::Begin() {
  if (::ftruncate(::fileno(file_.get()), 0) != 0) Refuse(path_, std::strerror(errno));
  begun_ = true;
}

}  // namespace host
